#include "Platform/Serialization/Csv.h"

namespace {
std::string Where(std::string_view file, int line, int column) {
    return std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}
} // namespace

bool Csv::Parse(std::string_view text, std::string_view fileName, std::vector<CsvRow>& rows,
                std::string& error) {
    rows.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        CsvRow row;
        int column = 1;
        bool rowDone = false;
        while (!rowDone) {
            CsvCell cell;
            cell.line = line;
            cell.column = column;
            if (i < text.size() && text[i] == '"') {
                int openLine = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        error = Where(fileName, openLine, column) + "quoted field is never closed";
                        return false;
                    }
                    char c = text[i++];
                    if (c == '"') {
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
                while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    if (text[i] == '"') {
                        error = Where(fileName, line, column) +
                                "a quote inside an unquoted field (quote the whole field)";
                        return false;
                    }
                    cell.text += text[i++];
                }
            }
            row.push_back(std::move(cell));
            if (i < text.size() && text[i] == ',') {
                ++i;
                ++column;
                continue;
            }
            // End of the row: a line break or the end of the text.
            if (i < text.size() && text[i] == '\r') ++i;
            if (i < text.size() && text[i] == '\n') ++i;
            ++line;
            rowDone = true;
        }
        bool blank = row.size() == 1 && row[0].text.empty();
        if (!blank) rows.push_back(std::move(row));
    }
    return true;
}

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
