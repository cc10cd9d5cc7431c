// Writing and reading the table checksum list; CRC-32 as the store file uses.
#include "Platform/Serialization/TableChecksums.h"

#include "Platform/Core/Crc32.h"

#include <charconv>
#include <cstdio>

// The checksum is padded to eight digits because Parse insists on that width: 0xabc is written as
// 00000abc. The tail needs at most 32 bytes, with a 20-digit size and the terminator. `record`
// must hold no space or line break, as Parse splits there.
std::string TableChecksums::Line(std::string_view record, std::span<const uint8_t> bytes) {
    char tail[40];
    std::snprintf(tail, sizeof tail, " %08x %zu\n", Crc32(bytes.data(), bytes.size()), bytes.size());
    return std::string(record) + tail;
}

bool TableChecksums::Parse(std::string_view text, Map& out, std::string& error) {
    out.clear();
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const size_t eol = text.find('\n');
        // Without a line break `eol` is npos and the rest of the text is taken, so the last line
        // may lack one.
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (line.empty()) continue;
        const size_t a = line.find(' ');
        const size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
        Entry e;
        const char* end = line.data() + line.size();
        bool ok = b != std::string_view::npos && a > 0;
        if (ok) {
            auto crc = std::from_chars(line.data() + a + 1, line.data() + b, e.crc, 16);
            auto size = std::from_chars(line.data() + b + 1, end, e.size);
            // A distance of 9 is the space plus exactly eight digits.
            ok = crc.ec == std::errc() && crc.ptr == line.data() + b && b - a == 9 &&
                 size.ec == std::errc() && size.ptr == end;
        }
        // The insertion is tried only for a well-formed line, so `ok` still being true inside
        // means a duplicate.
        if (!ok || !out.emplace(std::string(line.substr(0, a)), e).second) {
            error = "line " + std::to_string(lineNo) +
                    (ok ? ": the asset is listed twice" : ": not \"<Record> <crc> <size>\"");
            out.clear();
            return false;
        }
    }
    return true;
}

bool TableChecksums::Matches(const Entry& entry, std::span<const uint8_t> bytes) {
    return entry.size == bytes.size() && entry.crc == Crc32(bytes.data(), bytes.size());
}
