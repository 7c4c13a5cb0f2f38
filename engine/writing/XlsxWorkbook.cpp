#include "XlsxWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

#include "EngineError.h"
#include "FileNames.h"
#include "PartsTable.h"

namespace korvinta {
namespace {

namespace fs = std::filesystem;

constexpr double kWidestColumn = 60;            // characters; a long designator list wraps no wider
constexpr std::size_t kMostCharacters = 32767;  // in one cell

// Code points, as the worksheet's limits count them.
std::size_t CharacterCount(std::string_view text) {
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The longest line's characters.
std::size_t LineWidth(std::string_view text) {
    std::size_t widest = 0;
    for (std::size_t begin = 0; begin <= text.size();) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        widest = std::max(widest, CharacterCount(text.substr(begin, end - begin)));
        begin = end + 1;
    }
    return widest;
}

void CheckLimits(const PartsTable& table) {
    if (std::size_t(table.RowCount()) > LXW_ROW_MAX)
        throw EngineError::NotInXlsx("строк больше " + std::to_string(LXW_ROW_MAX));
    for (int row = 0; row < table.RowCount(); ++row) {
        for (int column = 0; column < table.ColumnCount(); ++column) {
            if (CharacterCount(table.Cell(column, row)) > kMostCharacters) {
                throw EngineError::NotInXlsx("в ячейке строки " + std::to_string(row + 1) +
                                             ", столбца " + std::to_string(column + 1) +
                                             " больше " + std::to_string(kMostCharacters) +
                                             " знаков");
            }
        }
    }
}

struct WorkbookDeleter {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookDeleter>;

void Check(lxw_error error) {
    if (error != LXW_NO_ERROR) throw EngineError::StreamWriteError();
}

#ifdef _WIN32
// libxlsxwriter built with MinGW opens its file by a name in the ANSI code page, which cannot
// hold every folder's name: the folder is made the current one and the (ASCII) file name given.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : old_(fs::current_path()) {
        if (!folder.empty()) fs::current_path(folder);
    }
    ~InFolder() {
        std::error_code ignored;
        fs::current_path(old_, ignored);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path old_;
};
#endif

void WriteCells(const PartsTable& table, lxw_workbook* workbook, lxw_worksheet* sheet) {
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    const int columns = table.ColumnCount();
    const int lastRow = table.RowCount() - 1;
    for (int column = 0; column < columns; ++column) {
        std::size_t widest = 0;
        for (int row = 0; row <= lastRow; ++row)
            widest = std::max(widest, LineWidth(table.Cell(column, row)));
        const double width = std::min(kWidestColumn, double(widest) + 2);
        Check(worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr));
    }
    worksheet_freeze_panes(sheet, 1, 0);
    Check(worksheet_autofilter(sheet, 0, 0, lxw_row_t(lastRow), lxw_col_t(columns - 1)));
    for (int row = 0; row <= lastRow; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::string& text = table.Cell(column, row);
            lxw_format* format = row == 0 ? bold : nullptr;
            if (row > 0 && column == table.QuantityColumn() && XlsxWorkbook::IsPlainInteger(text)) {
                Check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column),
                                             std::stod(text), format));
            } else {
                Check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), text.c_str(),
                                             format));
            }
        }
    }
}

}  // namespace

std::string XlsxWorkbook::SheetName(std::string_view base) {
    std::string name = FileNamePart(base);
    if (!name.empty() && name.back() == '.') name.pop_back();
    std::string cut;
    std::size_t characters = 0;
    for (const char c : name) {
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (!continuation && ++characters > LXW_SHEETNAME_MAX) break;
        cut += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
    }
    if (cut.empty()) return "_";
    if (cut.front() == '\'') cut.front() = '_';
    if (cut.back() == '\'') cut.back() = '_';
    return cut;
}

bool XlsxWorkbook::IsPlainInteger(std::string_view text) {
    return !text.empty() && text.size() <= 15 && (text[0] != '0' || text.size() == 1) &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void XlsxWorkbook::Write(const PartsTable& table, const std::string& sheetName,
                         const fs::path& file, const std::string& path) {
    CheckLimits(table);
#ifdef _WIN32
    const InFolder inFolder(file.parent_path());
    const std::string name = file.filename().string();
#else
    const std::string name = file.string();
#endif
    // Rows go to the file as they are written, strings inline: memory stays small for any table.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    Workbook workbook(workbook_new_opt(name.c_str(), &options));
    if (!workbook) throw EngineError::UnableToCreateFile(path);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), sheetName.c_str());
    if (!sheet) throw EngineError::StreamWriteError();
    WriteCells(table, workbook.get(), sheet);
    const lxw_error closed = workbook_close(workbook.release());
    if (closed == LXW_ERROR_CREATING_XLSX_FILE || closed == LXW_ERROR_CREATING_TMPFILE)
        throw EngineError::UnableToCreateFile(path);
    Check(closed);
}

}  // namespace korvinta
