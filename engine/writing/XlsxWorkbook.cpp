#include "XlsxWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "EngineError.h"
#include "FileNames.h"
#include "PartsTable.h"
#include "WorkbookCheck.h"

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

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence that starts the text, 0 when it is not a valid one.
std::size_t ValidSequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

// Code points that XML cannot hold however they are written: U+FFFE and U+FFFF.
bool NonCharacter(std::string_view sequence) {
    return sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF";
}

bool HexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Written as one of the workbook's escapes, which begin with "_".
bool WrittenEscaped(std::string_view text) {
    const unsigned char c = static_cast<unsigned char>(text[0]);
    return c == '_' || (c < 0x20 && c != '\t' && c != '\n') || NonCharacter(text.substr(0, 3));
}

// "_x0041_" in a cell is read as the escape of "A", so a text that would be written looking like
// one, the "_" after it maybe being an escape's, keeps its first underscore as the escape of "_".
bool LooksEscaped(std::string_view text) {
    return text.size() >= 7 && text.starts_with("_x") &&
           std::all_of(text.begin() + 2, text.begin() + 6, HexDigit) &&
           WrittenEscaped(text.substr(6));
}

std::string Escape(unsigned code) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "_x%04X_", code);
    return escape;
}

// A cell's text as the workbook's XML can hold it and a reader gives it back: each byte that is
// not valid UTF-8 as U+FFFD, and what XML cannot hold, or would change (a carriage return
// becomes a line feed), as the workbook's own escapes.
std::string CellText(std::string_view text) {
    std::string cell;
    cell.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = ValidSequence(text.substr(i));
        const std::string_view sequence = text.substr(i, length);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (length == 0) {
            cell += kReplacement;
            ++i;
            continue;
        }
        if (c < 0x20 && c != '\t' && c != '\n') {
            cell += Escape(c);
        } else if (c == '_' && LooksEscaped(text.substr(i))) {
            cell += Escape('_');
        } else if (NonCharacter(sequence)) {
            cell += Escape(sequence.back() == '\xBE' ? 0xFFFE : 0xFFFF);
        } else {
            cell += sequence;
        }
        i += length;
    }
    return cell;
}

// A sheet name has no escapes: what it cannot hold becomes "_".
std::string NameText(std::string_view text) {
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = ValidSequence(text.substr(i));
        const std::string_view sequence = text.substr(i, length);
        if (length == 0) {
            name += kReplacement;
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        name += c < 0x20 || c == 0x7F || NonCharacter(sequence) ? std::string_view("_") : sequence;
        i += length;
    }
    return name;
}

// libxlsxwriter prints its errors, naming our hidden working files; the error it returns is
// told the user in our own words instead.
class QuietErrors {
public:
    QuietErrors() {
        std::fflush(stderr);
#ifdef _WIN32
        saved_ = ::_dup(2);
        const int none = ::_open("NUL", _O_WRONLY);
        if (none >= 0) {
            ::_dup2(none, 2);
            ::_close(none);
        }
#else
        saved_ = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
        const int none = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (none >= 0) {
            ::dup2(none, 2);
            ::close(none);
        }
#endif
    }
    ~QuietErrors() {
        std::fflush(stderr);
        if (saved_ < 0) return;
#ifdef _WIN32
        ::_dup2(saved_, 2);
        ::_close(saved_);
#else
        ::dup2(saved_, 2);
        ::close(saved_);
#endif
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    int saved_ = -1;
};

// The system's reason when the failure left one in errno, else the library's.
std::string Reason(lxw_error error) {
    return errno != 0 ? EngineError::SystemReason(errno) : lxw_strerror(error);
}

void Check(lxw_error error, const std::string& path) {
    if (error != LXW_NO_ERROR) throw EngineError::StreamWriteError(path, Reason(error));
}

std::size_t RowsWithCells(const PartsTable& table) {
    std::size_t rows = 0;
    for (int row = 0; row < table.RowCount(); ++row) {
        bool cells = false;
        for (int column = 0; column < table.ColumnCount() && !cells; ++column)
            cells = !table.Cell(column, row).empty();
        rows += cells ? 1 : 0;
    }
    return rows;
}

#ifdef _WIN32
// libxlsxwriter built with MinGW opens its file by a name in the ANSI code page, which cannot
// hold every folder's name: the folder is made the current one and the (ASCII) file name given.
class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : old_(fs::current_path()) {
        if (!folder.empty()) fs::current_path(folder);
    }
    ~CurrentFolder() {
        std::error_code ignored;
        fs::current_path(old_, ignored);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path old_;
};
#endif

void WriteCells(const PartsTable& table, lxw_workbook* workbook, lxw_worksheet* sheet,
                const std::string& path) {
    lxw_format* bold = workbook_add_format(workbook);
    if (!bold) Check(LXW_ERROR_MEMORY_MALLOC_FAILED, path);
    format_set_bold(bold);
    const int columns = table.ColumnCount();
    const int lastRow = table.RowCount() - 1;
    for (int column = 0; column < columns; ++column) {
        std::size_t widest = 0;
        for (int row = 0; row <= lastRow; ++row)
            widest = std::max(widest, LineWidth(table.Cell(column, row)));
        const double width = std::min(kWidestColumn, double(widest) + 2);
        Check(worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr),
              path);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    Check(worksheet_autofilter(sheet, 0, 0, lxw_row_t(lastRow), lxw_col_t(columns - 1)), path);
    for (int row = 0; row <= lastRow; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::string& text = table.Cell(column, row);
            lxw_format* format = row == 0 ? bold : nullptr;
            if (row > 0 && column == table.QuantityColumn() && XlsxWorkbook::IsPlainInteger(text)) {
                Check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column),
                                             std::stod(text), format),
                      path);
            } else {
                Check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                             CellText(text).c_str(), format),
                      path);
            }
        }
    }
}

}  // namespace

std::string XlsxWorkbook::SheetName(std::string_view base) {
    std::string name = NameText(FileNamePart(base));
    if (!name.empty() && name.back() == '.') name.pop_back();
    std::string cut;
    std::size_t characters = 0;
    for (const char c : name) {
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (!continuation && ++characters > LXW_SHEETNAME_MAX) break;
        cut += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
    }
    if (cut.empty()) return "_";
    // A sheet name is read with the cells' escapes too, and has no room to escape one: "_x0441_"
    // would come back as "с".
    for (std::size_t i = 0; i + 7 <= cut.size(); ++i) {
        const std::string_view at = std::string_view(cut).substr(i);
        if (at.starts_with("_x") && std::all_of(at.begin() + 2, at.begin() + 6, HexDigit) &&
            at[6] == '_')
            cut[i] = '-';
    }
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
    // The working files go beside the file, in the folder of our own it is written in: on the
    // output's file system, where no one else can plant a link for the library to follow.
#ifdef _WIN32
    const CurrentFolder inFolder(file.parent_path());
    const std::string name = file.filename().string();
    std::string folder = ".";
#else
    const std::string name = file.string();
    std::string folder = file.parent_path().empty() ? "." : file.parent_path().string();
#endif
    // Rows go to the file as they are written, strings inline: memory stays small for any table.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    const QuietErrors quiet;
    errno = 0;
    Workbook workbook(workbook_new_opt(name.c_str(), &options));
    if (!workbook) throw EngineError::UnableToCreateFile(path, Reason(LXW_ERROR_CREATING_TMPFILE));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), sheetName.c_str());
    // The name is one of ours: only its working file can fail.
    if (!sheet) throw EngineError::UnableToCreateFile(path, Reason(LXW_ERROR_CREATING_TMPFILE));
    errno = 0;
    WriteCells(table, workbook.get(), sheet, path);
    // The rows went to a working file whose failures the library does not report.
    const int cellsError = errno;
    const lxw_error closed = workbook_close(workbook.release());
    if (closed == LXW_ERROR_CREATING_XLSX_FILE || closed == LXW_ERROR_CREATING_TMPFILE)
        throw EngineError::UnableToCreateFile(path, Reason(closed));
    Check(closed, path);
    // A working file that took no more bytes is not reported: the workbook shows it.
    const int lastError = cellsError != 0 ? cellsError : errno;
    if (!WorkbookCheck::Complete(file, RowsWithCells(table))) {
        throw EngineError::StreamWriteError(
            path, lastError != 0 ? EngineError::SystemReason(lastError) : std::string());
    }
}

}  // namespace korvinta
