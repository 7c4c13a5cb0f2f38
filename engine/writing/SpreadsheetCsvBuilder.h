#pragma once

#include <string>
#include <string_view>

#include "TextFileBuilder.h"

namespace korvinta {

class PartsTable;
struct EngineOptions;

// The table as RFC 4180 CSV, which spreadsheets open without asking how: a UTF-8 byte-order mark,
// a separator between cells (none after the last), a cell quoted when it holds the separator, a
// double quote, CR or LF, and CR LF after every row.
class SpreadsheetCsvBuilder {
public:
    // The first character of the separator text; ";" for a TAB, an empty text, or a character
    // that CSV cannot separate with (a double quote, CR, LF).
    static std::string Separator(const EngineOptions& options);
    static TextFileBuilder Build(const PartsTable& table, std::string_view separator);
};

}  // namespace korvinta
