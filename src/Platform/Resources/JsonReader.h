// Reads JSON text into the JSON library's document type, faster than its own reader (a
// template's text is read once per process, at the first boot): the same document for every
// text the library accepts, and a refusal for every text it refuses.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

class JsonReader {
public:
    // False (with `out` left null) when `text` is not one JSON value, optionally after a UTF-8
    // byte order mark and with white space around it.
    [[nodiscard]] static bool Parse(std::string_view text, nlohmann::json& out);
    // How Parse's reading of `text` differs from the library's (its refusal, or a value or
    // the kind of a number), empty when it does not: for tests and fuzzing.
    [[nodiscard]] static std::string Difference(std::string_view text);
};
