// The rich-text tag parser. Runs once per text change, so it may allocate.

#include "Platform/UI/RichText.h"

#include <charconv>

namespace {
// Splits tagged text into runs that each carry one line number, size and optional color, or name a
// sprite. Parse scans once, collecting plain characters until a line break or a valid tag ends the
// run. Opening tags push onto these two stacks and closing tags pop them, so the innermost value
// applies and the outer one returns afterwards. The small parsers below decide whether a tag's
// value is valid; a tag they refuse stays in the text as written.
struct Style {
    std::vector<Color> colors;
    std::vector<int> sizes;
};

bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    uint32_t v = 0;
    for (char ch : hex) {
        int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                           : -1;
        if (d < 0) return false;
        // Eight digits just fill 32 bits. In ff800080 the top 24 bits are the color ff8000 and the
        // low byte, 128, gives alpha 128 / 255, about 0.5.
        v = v * 16 + static_cast<uint32_t>(d);
    }
    if (hex.size() == 6)
        out = Color::FromRgb(v);
    else
        out = Color::FromRgb(v >> 8, static_cast<float>(v & 0xff) / 255.0f);
    return true;
}

bool ParseSize(std::string_view s, int& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number from 1 to 1000: "12px" stops early and is refused, as is a
    // value too big for int.
    if (ec != std::errc() || p != s.data() + s.size() || v <= 0 || v > 1000) return false;
    out = v;
    return true;
}

// name="y", name=y or ="y" after "sprite".
bool ParseSpriteName(std::string_view rest, std::string& out) {
    if (rest.starts_with(" name="))
        rest.remove_prefix(6);
    else if (rest.starts_with("="))
        rest.remove_prefix(1);
    else
        return false;
    // The length check keeps a lone quote from being treated as a pair; the next line then refuses
    // it.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    if (rest.empty() || rest.find_first_of("\"<> ") != std::string_view::npos) return false;
    out.assign(rest);
    return true;
}
} // namespace

void RichText::Parse(std::string_view text, bool rich, std::vector<RichTextRun>& out) {
    out.clear();
    Style style;
    int line = 0;
    std::string current;
    // Ends the current run with the style in force, so it must be called before a tag changes that
    // style. Size 0 means no size tag is open.
    auto flush = [&] {
        if (current.empty()) return;
        RichTextRun run;
        run.text = std::move(current);
        // A moved-from string has unspecified contents, so it is cleared before reuse.
        current.clear();
        run.hasColor = !style.colors.empty();
        if (run.hasColor) run.color = style.colors.back();
        run.size = style.sizes.empty() ? 0 : style.sizes.back();
        run.line = line;
        out.push_back(std::move(run));
    };

    for (size_t i = 0; i < text.size();) {
        char ch = text[i];
        if (ch == '\n') {
            flush();
            ++line;
            ++i;
            continue;
        }
        if (rich && ch == '<') {
            size_t close = text.find('>', i + 1);
            size_t nextOpen = text.find('<', i + 1);
            // A '<' counts as a tag start only if its '>' comes before another '<'. In "a < b
            // <size=20>" the first one stays text.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                Color c;
                int size = 0;
                std::string sprite;
                bool ok = true;
                if (tag.starts_with("color=#") && ParseHexColor(tag.substr(7), c)) {
                    flush();
                    style.colors.push_back(c);
                } else if (tag == "/color" && !style.colors.empty()) {
                    flush();
                    style.colors.pop_back();
                } else if (tag.starts_with("size=") && ParseSize(tag.substr(5), size)) {
                    flush();
                    style.sizes.push_back(size);
                } else if (tag == "/size" && !style.sizes.empty()) {
                    flush();
                    style.sizes.pop_back();
                } else if (tag.starts_with("sprite") && ParseSpriteName(tag.substr(6), sprite)) {
                    flush();
                    RichTextRun run;
                    run.sprite = std::move(sprite);
                    run.size = style.sizes.empty() ? 0 : style.sizes.back();
                    run.line = line;
                    out.push_back(std::move(run));
                } else {
                    ok = false;
                }
                if (ok) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // After a refused tag only the '<' is taken, and scanning goes on right behind it.
        current.push_back(ch);
        ++i;
    }
    // Text after the last tag or line break has nothing else to end it.
    flush();
}
