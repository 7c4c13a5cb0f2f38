/*
 * Writes the list of elements as an .xlsx workbook with libxlsxwriter: one worksheet holds the
 * table and a second the title-block texts. Lines first folds each entry's continuation rows back
 * into one line per entry. WriteList writes those lines under a header row, and WriteTitleBlock
 * writes label–value pairs. Write owns the workbook through a unique_ptr until workbook_close, and
 * every library error becomes an EngineError.
 */
#include "PerechenWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "EngineError.h"
#include "PerechenLayout.h"
#include "XlsxWorkbook.h"

namespace korvinta {
namespace {

namespace fs = std::filesystem;
using Layout = PerechenLayout;

constexpr std::size_t kMostCharacters = 32767;  // in one cell
// Column widths go to the worksheet at half their millimetres: the 20 mm designator column becomes
// 10 and the 110 mm name column 55.
constexpr double kCharactersPerMm = 0.5;        // a column's width in the worksheet's unit

// Frees a workbook that is never closed, as when a check throws before Write reaches
// workbook_close.
struct WorkbookDeleter {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookDeleter>;

void Check(lxw_error error) {
    if (error != LXW_NO_ERROR) throw EngineError::StreamWriteError();
}

bool IsBlank(const PerechenRow& row) {
    return row.designator.empty() && row.name.empty() && row.quantity.empty() && row.note.empty();
}

// Joins a line to a cell with a line break, unless the cell is still empty. An empty line is
// dropped, so "R1", then "", then "R2" gives "R1\nR2".
void Append(std::string& cell, const std::string& line) {
    if (line.empty()) return;
    if (!cell.empty()) cell += '\n';
    cell += line;
}

// Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so «Резистор», 16
// bytes, counts as 8.
void CheckLength(const std::string& text) {
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    if (std::size_t(characters) > kMostCharacters) {
        throw EngineError::NotInXlsx("в ячейке перечня элементов больше " +
                                     std::to_string(kMostCharacters) + " знаков");
    }
}

// Four formats, all with thin borders: bold and centred for the titles, top-aligned for
// designator, name and note, centred for the quantity, and underlined for a group's heading.
void WriteList(const PerechenDocument& document, lxw_workbook* workbook, lxw_worksheet* sheet) {
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    format_set_align(header, LXW_ALIGN_CENTER);
    format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);
    format_set_text_wrap(header);
    format_set_border(header, LXW_BORDER_THIN);
    lxw_format* text = workbook_add_format(workbook);
    format_set_text_wrap(text);
    format_set_align(text, LXW_ALIGN_VERTICAL_TOP);
    format_set_border(text, LXW_BORDER_THIN);
    lxw_format* centred = workbook_add_format(workbook);
    format_set_text_wrap(centred);
    format_set_align(centred, LXW_ALIGN_CENTER);
    format_set_align(centred, LXW_ALIGN_VERTICAL_TOP);
    format_set_border(centred, LXW_BORDER_THIN);
    lxw_format* heading = workbook_add_format(workbook);
    format_set_underline(heading, LXW_UNDERLINE_SINGLE);
    format_set_align(heading, LXW_ALIGN_CENTER);
    format_set_border(heading, LXW_BORDER_THIN);

    const double widths[] = {Layout::kDesignatorWidth, Layout::kNameWidth, Layout::kQuantityWidth,
                             Layout::kNoteWidth};
    const char* titles[] = {"Поз. обозначение", "Наименование", "Кол.", "Примечание"};
    for (lxw_col_t column = 0; column < 4; ++column) {
        Check(worksheet_set_column(sheet, column, column, widths[column] * kCharactersPerMm,
                                   nullptr));
        Check(worksheet_write_string(sheet, 0, column, titles[column], header));
    }
    worksheet_set_paper(sheet, 9);  // A4
    worksheet_set_portrait(sheet);
    // The sheet prints one page wide and as many pages tall as the rows need. The title row 0
    // repeats on every printed page and stays frozen when scrolling.
    worksheet_fit_to_pages(sheet, 1, 0);
    Check(worksheet_repeat_rows(sheet, 0, 0));
    worksheet_freeze_panes(sheet, 1, 0);

    lxw_row_t row = 1;
    for (const PerechenWorkbook::Line& line : PerechenWorkbook::Lines(document)) {
        for (lxw_col_t column = 0; column < 4; ++column) {
            const std::string& cell = line.cells[column];
            CheckLength(cell);
            lxw_format* format = line.heading ? heading : column == 2 ? centred : text;
            // A quantity that XlsxWorkbook::IsPlainInteger accepts is stored as a number, so "3"
            // becomes 3; any other quantity stays text.
            if (column == 2 && XlsxWorkbook::IsPlainInteger(cell)) {
                Check(worksheet_write_number(sheet, row, column, std::stod(cell), format));
            } else {
                Check(worksheet_write_string(sheet, row, column, cell.c_str(), format));
            }
        }
        ++row;
    }
}

// One label per row, in bold in column 0, with its value in column 1; «Листов» is the count of
// document.sheets.
void WriteTitleBlock(const PerechenDocument& document, lxw_workbook* workbook,
                     lxw_worksheet* sheet) {
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    const std::pair<const char*, std::string> fields[] = {
        {"Обозначение", document.designation},
        {"Наименование", document.name},
        {"Организация", document.organisation},
        {"Разраб.", document.developer},
        {"Пров.", document.checker},
        {"Т. контр.", document.technicalControl},
        {"Н. контр.", document.normControl},
        {"Утв.", document.approver},
        {"Дата", document.date},
        {"Лит.", document.letter},
        {"Перв. примен.", document.firstUse},
        {"Справ. №", document.referenceNumber},
        {"Листов", std::to_string(document.sheets.size())},
    };
    Check(worksheet_set_column(sheet, 0, 0, 16, nullptr));
    Check(worksheet_set_column(sheet, 1, 1, 60, nullptr));
    lxw_row_t row = 0;
    for (const auto& [label, value] : fields) {
        CheckLength(value);
        Check(worksheet_write_string(sheet, row, 0, label, bold));
        Check(worksheet_write_string(sheet, row, 1, value.c_str(), nullptr));
        ++row;
    }
}

}  // namespace

// Example: the rows {"C1", "Конденсатор …", "2", ""} and {"C2", "… 16 В", "", ""} become one line,
// with "C1\nC2" as its designator and the name on two lines. A blank row or a heading stays a line
// of its own and ends the entry.
std::vector<PerechenWorkbook::Line> PerechenWorkbook::Lines(const PerechenDocument& document) {
    std::vector<Line> lines;
    bool continues = false;  // the last line is an entry that may go on
    for (const auto& sheet : document.sheets) {
        for (const PerechenRow& row : sheet) {
            // An entry's first row has its count; the rows after it without one carry on its
            // texts, over a sheet's end too.
            if (continues && !row.heading && !IsBlank(row) && row.quantity.empty()) {
                Line& line = lines.back();
                Append(line.cells[0], row.designator);
                Append(line.cells[1], row.name);
                Append(line.cells[3], row.note);
                continue;
            }
            Line& line = lines.emplace_back();
            line.cells = {row.designator, row.name, row.quantity, row.note};
            line.heading = row.heading;
            // Only a non-heading row with a count opens an entry that later rows may continue.
            continues = !row.heading && !row.quantity.empty();
        }
    }
    return lines;
}

void PerechenWorkbook::Write(const PerechenDocument& document, const fs::path& file,
                             const std::string& path) {
    const std::string name = file.string();
    Workbook workbook(workbook_new(name.c_str()));
    if (!workbook) throw EngineError::UnableToCreateFile(path);
    lxw_worksheet* list = workbook_add_worksheet(workbook.get(), "Перечень элементов");
    lxw_worksheet* titleBlock = workbook_add_worksheet(workbook.get(), "Основная надпись");
    if (!list || !titleBlock) throw EngineError::StreamWriteError();
    WriteList(document, workbook.get(), list);
    WriteTitleBlock(document, workbook.get(), titleBlock);
    // workbook_close writes and frees the workbook whatever its result, so the unique_ptr gives it
    // up first. A failure to create the file or its temporary file becomes UnableToCreateFile
    // naming `path`, and any other error becomes StreamWriteError through Check.
    const lxw_error closed = workbook_close(workbook.release());
    if (closed == LXW_ERROR_CREATING_XLSX_FILE || closed == LXW_ERROR_CREATING_TMPFILE)
        throw EngineError::UnableToCreateFile(path);
    Check(closed);
}

}  // namespace korvinta
