// A strict CSV reader for the designers' table sources: UTF-8 (a leading byte-order mark is
// skipped), comma-separated, fields optionally in double quotes, where a quoted field may
// hold commas, line breaks and doubled quotes. Each cell keeps its line and column so that
// later checks can name them. Blank lines are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CsvCell {
    std::string text;
    int line = 0;   // 1-based line where the cell starts
    int column = 0; // 1-based column (in cells) of the cell
};

using CsvRow = std::vector<CsvCell>;

class Csv {
public:
    // Bounds on one source file (docs/formats.md lists them).
    static constexpr size_t kMaxCellBytes = 64 * 1024;
    static constexpr size_t kMaxColumns = 256;
    static constexpr size_t kMaxRows = 100001; // the header and a table's most records

    // Splits `text` into rows. False (with "<fileName>:<line>:<column>: ..." in `error`) when a
    // quote is left open, a quoted field is followed by something other than a separator,
    // the text holds a NUL byte or is not UTF-8, or a bound above is passed.
    [[nodiscard]] static bool Parse(std::string_view text, std::string_view fileName,
                                    std::vector<CsvRow>& rows, std::string& error);
    // The field as it must be written: quoted when it holds a comma, a quote or a line break.
    [[nodiscard]] static std::string Quote(std::string_view field);
};
