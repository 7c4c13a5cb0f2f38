#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvinta {

class PartsTable;

// The table as an Excel workbook of one worksheet: the header row bold, frozen and under an
// autofilter, columns as wide as their texts (up to a limit), quantities that are plain decimal
// integers as numbers and every other cell as text, exactly as held.
class XlsxWorkbook {
public:
    // The design file's name without its extension, from the base name ("D:\boards\amp."): cut
    // to 31 characters, the characters []:*?/\ (and an apostrophe at either end) made "_".
    static std::string SheetName(std::string_view base);
    // Quantities written as numbers: decimal digits without a leading zero, 15 at most.
    static bool IsPlainInteger(std::string_view text);
    // Writes the workbook as the new file `file`; `path` names it in error texts. Throws
    // EngineError, also for a table beyond a worksheet's limits.
    static void Write(const PartsTable& table, const std::string& sheetName,
                      const std::filesystem::path& file, const std::string& path);
};

}  // namespace korvinta
