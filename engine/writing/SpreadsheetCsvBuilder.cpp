/*
 * Picks a CSV separator from the options and writes a parts table as CSV bytes, row by row,
 * quoting only the cells that need it.
 */
#include "SpreadsheetCsvBuilder.h"

#include <algorithm>

#include "EngineOptions.h"
#include "PartsTable.h"

namespace korvinta {
namespace {

// The bytes of the UTF-8 sequence a lead byte starts.
std::size_t SequenceLength(unsigned char lead) {
    // A lead byte of 0xF0 and up starts four bytes, 0xE0 three and 0xC0 two; any other byte,
    // continuation bytes included, counts as one.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string SpreadsheetCsvBuilder::Separator(const EngineOptions& options) {
    const std::string& text = options.separator;
    if (options.tabSeparator || text.empty() || text[0] == '"' || text[0] == '\r' ||
        text[0] == '\n') {
        return ";";
    }
    // Keeps the first UTF-8 character only, cut short if the text ends inside it: "§ x" gives the
    // two bytes of «§».
    return text.substr(0, std::min(text.size(), SequenceLength(text[0])));
}

TextFileBuilder SpreadsheetCsvBuilder::Build(const PartsTable& table, std::string_view separator) {
    TextFileBuilder file;
    file.Append("\xEF\xBB\xBF");
    for (int row = 0; row < table.RowCount(); ++row) {
        for (int column = 0; column < table.ColumnCount(); ++column) {
            if (column > 0) file.Append(separator);
            const std::string& cell = table.Cell(column, row);
            // Inside quotes each double quote is doubled, so a"b is written as "a""b".
            if (cell.find(separator) == std::string::npos &&
                cell.find_first_of("\"\r\n") == std::string::npos) {
                file.Append(cell);
                continue;
            }
            std::string quoted = "\"";
            for (const char c : cell) {
                quoted += c;
                if (c == '"') quoted += '"';
            }
            file.Append(quoted + "\"");
        }
        file.EndLine();
    }
    return file;
}

}  // namespace korvinta
