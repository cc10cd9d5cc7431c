/*
 * Turns CSV text into rows of cells, and quotes single fields for writing. Parse first checks the
 * bytes of the whole text, then walks it once with a byte offset and a line counter, building one
 * cell at a time and moving finished cells into a row and finished rows into the result. The first
 * problem stops the walk with a message that names the place. The scan can compare single bytes
 * with commas, quotes and line breaks because no byte of a multi-byte UTF-8 character has an ASCII
 * value.
 */
#include "Platform/Serialization/Csv.h"

#include <cstdint>

namespace {
std::string Where(std::string_view file, int line, int column) {
    return std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// Offset of the first byte that is a NUL or breaks UTF-8 (overlong forms, surrogates and
// code points past U+10FFFF included), or npos.
size_t FirstBadByte(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c == 0) return i;
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        // The lead byte gives the length and the top bits of the code point. C0 and C1 could only
        // start overlong forms and bytes above F4 only values past U+10FFFF, so they fall through
        // to the rejection along with stray continuation bytes.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return i;
        }
        // A sequence cut off by the end of the text is rejected here, which also keeps the loop
        // below inside the buffer.
        if (n - i < len) return i;
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return i;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            cp = cp << 6 | (p[i + k] & 0x3F);
        }
        // Catches what the lead byte alone can't: E0 80 80 decodes to 0, which is overlong, and ED
        // A0 80 to the surrogate 0xD800. Two-byte forms need no check, since a lead of C2 or more
        // gives at least 0x80.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return std::string_view::npos;
}

// 1-based line and column (in bytes) of `offset`, for the byte checks.
void LineColumn(std::string_view text, size_t offset, int& line, int& column) {
    line = 1;
    size_t start = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            start = i + 1;
        }
    column = static_cast<int>(offset - start) + 1;
}
} // namespace

// On failure `rows` may still hold the rows finished before the error, so callers should use it
// only when this returns true.
bool Csv::Parse(std::string_view text, std::string_view fileName, std::vector<CsvRow>& rows,
                std::string& error) {
    rows.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (const size_t bad = FirstBadByte(text); bad != std::string_view::npos) {
        int l, c;
        LineColumn(text, bad, l, c);
        error = std::string(fileName) + ":" + std::to_string(l) + ":" + std::to_string(c) + ": " +
                (text[bad] == '\0' ? "a NUL byte" : "bytes that are not UTF-8") + " (byte " +
                std::to_string(bad) + ")";
        return false;
    }
    size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        CsvRow row;
        // Counts cells, not bytes, unlike the column that LineColumn gives for the byte check.
        int column = 1;
        bool rowDone = false;
        while (!rowDone) {
            CsvCell cell;
            cell.line = line;
            cell.column = column;
            // The offset may already be at the end here: after the comma in "a," the loop comes
            // round once more and adds an empty second cell.
            if (i < text.size() && text[i] == '"') {
                // An unclosed quote runs to the end of the text, moving `line` along with it, so
                // the error needs the line where the quote opened.
                int openLine = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        error = Where(fileName, openLine, column) + "quoted field is never closed";
                        return false;
                    }
                    char c = text[i++];
                    if (c == '"') {
                        // A doubled quote stands for one: "a""b" in quotes reads as a"b. A single
                        // one ends the field.
                        if (i < text.size() && text[i] == '"') {
                            cell.text += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n') ++line;
                    if (c == '\r' && i < text.size() && text[i] == '\n')
                        continue; // CRLF inside quotes reads as LF
                    cell.text += c;
                }
                if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    error = Where(fileName, line, column) + "unexpected text after a closing quote";
                    return false;
                }
            } else {
                // Spaces are kept as they stand, around the field as well as inside it.
                while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    if (text[i] == '"') {
                        error = Where(fileName, line, column) +
                                "a quote inside an unquoted field (quote the whole field)";
                        return false;
                    }
                    cell.text += text[i++];
                }
            }
            // Measured on the decoded text, without the outer quotes and with doubled quotes
            // counted once.
            if (cell.text.size() > kMaxCellBytes) {
                error = Where(fileName, cell.line, column) + "a cell of " + std::to_string(cell.text.size()) +
                        " bytes, more than the " + std::to_string(kMaxCellBytes) + " allowed";
                return false;
            }
            row.push_back(std::move(cell));
            if (row.size() > kMaxColumns) {
                error =
                    Where(fileName, line, column) + "more than " + std::to_string(kMaxColumns) + " columns";
                return false;
            }
            if (i < text.size() && text[i] == ',') {
                ++i;
                ++column;
                continue;
            }
            // End of the row: a line break or the end of the text.
            if (i < text.size() && text[i] == '\r') ++i;
            // With the check above, CR, LF and CRLF each end one row and count as one line.
            if (i < text.size() && text[i] == '\n') ++i;
            ++line;
            rowDone = true;
        }
        // A line holding just a pair of quotes also counts as blank, while a lone comma makes two
        // empty cells and is kept.
        bool blank = row.size() == 1 && row[0].text.empty();
        if (!blank) rows.push_back(std::move(row));
        // Tested after blank lines are dropped, so they don't use up the limit.
        if (rows.size() > kMaxRows) {
            error = Where(fileName, line, 1) + "more than " + std::to_string(kMaxRows) + " rows";
            return false;
        }
    }
    return true;
}

// Parse reads the result back as the same text, except that CRLF inside it becomes LF. For
// example, a"b is written as "a""b".
std::string Csv::Quote(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}
