// Splits label text into styled runs: newlines, <color=#RRGGBB[AA]>..</color>,
// <size=N>..</size> and inline <sprite name="y">. Anything that is not a well-formed tag,
// a closing tag with nothing open included, stays in the text as written.
#pragma once

#include "Platform/Core/Color.h"

#include <string>
#include <string_view>
#include <vector>

struct RichTextRun {
    std::string text;   // UTF-8; empty for a sprite
    std::string sprite; // inline sprite name, else empty
    bool hasColor = false;
    Color color;  // when hasColor
    int size = 0; // font size from a size tag; 0 means the label's own
    int line = 0;
    bool operator==(const RichTextRun&) const = default;
};

class RichText {
public:
    // Replaces `out` with the runs of `text`; with `rich` false only newlines split it.
    static void Parse(std::string_view text, bool rich, std::vector<RichTextRun>& out);
};
