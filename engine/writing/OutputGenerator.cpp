/*
 * Finishes the parts table in place through a TableFinisher, then writes the table files and, when
 * a renderer has been set with DrawPerechenWith beforehand, the list of elements as PDF and
 * workbook. GenerateOutputs sets the order: check the range sign, sort and tidy, build the list
 * from single designators, collapse ranges for the table files, refuse any output that is an
 * input, write everything, then log. Without a renderer both list files are silently skipped.
 */
#include "OutputGenerator.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "EngineError.h"
#include "FileNames.h"
#include "FileSet.h"
#include "FilesRead.h"
#include "PartsTable.h"
#include "PerechenBuilder.h"
#include "PerechenRenderer.h"
#include "PerechenWorkbook.h"
#include "RunSink.h"
#include "SpreadsheetCsvBuilder.h"
#include "TableFinisher.h"
#include "XlsxWorkbook.h"

namespace korvinta {
namespace {

// The path as the user would look for the file; as given when already absolute.
std::string FullPath(const std::string& path) {
    const std::filesystem::path fsPath = ToFsPath(path);
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(fsPath, error);
    // A path already absolute, or one that std::filesystem::absolute cannot resolve, comes back as
    // the caller gave it.
    if (fsPath.is_absolute() || error) return path;
    const std::u8string text = full.u8string();
    // The u8string's bytes are copied one by one into a std::string, so a Cyrillic path keeps its
    // UTF-8 form.
    return {text.begin(), text.end()};
}

}  // namespace

std::vector<std::string> OutputGenerator::GenerateOutputs(const std::string& base) {
    CheckRangeSign();
    TableFinisher finisher(table_, &sink_);
    Finish(finisher);
    // The list of elements joins consecutive numbers in its own way: it takes the designators
    // one by one, before the table files' ranges are made.
    PerechenDocument perechen;
    if ((options_.perechen || options_.perechenXlsx) && renderer_) perechen = Perechen();
    if (options_.designatorRanges) finisher.CollapseRanges(options_.rangeSign);

    std::vector<std::string> fileNames;
    if (options_.writeTxt) fileNames.push_back(base + "txt");
    if (options_.writeCsv) fileNames.push_back(base + "csv");
    if (options_.writeXlsx) fileNames.push_back(base + "xlsx");
    if (options_.perechen && renderer_) fileNames.push_back(PerechenFileName(base));
    if (options_.perechenXlsx && renderer_) fileNames.push_back(PerechenWorkbookName(base));
    for (const std::string& fileName : fileNames) {
        // Every name is checked before anything is written, so a clash throws with no file
        // touched.
        if (inputs_ && inputs_->Contains(fileName)) throw EngineError::TableFileIsInput(fileName);
    }
    WriteFiles(base, perechen);
    std::vector<std::string> written;
    for (const std::string& fileName : fileNames) {
        // Reached only after WriteAll returns; paths are logged and returned in the order the
        // names were collected.
        written.push_back(FullPath(fileName));
        sink_.AppendLog("Записан файл: " + written.back());
    }
    return written;
}

void OutputGenerator::CheckRangeSign() const {
    if (!options_.designatorRanges) return;
    const std::string& sign = options_.rangeSign;
    const std::string separator = options_.tabSeparator ? "\t" : options_.separator;
    // The list of elements parts designators at commas; the table files part cells and rows.
    if (sign.find_first_of(",\t\r\n") != std::string::npos ||
        (!separator.empty() && sign.find(separator) != std::string::npos)) {
        throw EngineError::UnusableRangeSign(sign);
    }
}

void OutputGenerator::Finish(TableFinisher& finisher) {
    // A table finished with ranges before gets its designators back to be sorted again.
    if (options_.designatorRanges) finisher.ExpandRanges(options_.rangeSign);
    if (options_.sortDesignators) finisher.SortDesignators();
    if (options_.sortByColumn)
        finisher.SortRowsByColumn(options_.sortColumn, options_.naturalOrder);
    finisher.TidyCells();
}

void OutputGenerator::WriteFiles(const std::string& base, const PerechenDocument& perechen) {
    FileSet files;
    TextFileBuilder text;
    // One text serves both the txt file and the plain csv, so it is built once when either needs
    // it.
    if (options_.writeTxt || (options_.writeCsv && !options_.csvForSpreadsheets))
        text = TableText();
    if (options_.writeTxt) text.AddTo(files, base + "txt");
    TextFileBuilder csv;
    if (options_.writeCsv && options_.csvForSpreadsheets) {
        csv = SpreadsheetCsvBuilder::Build(table_, SpreadsheetCsvBuilder::Separator(options_));
        csv.AddTo(files, base + "csv");
    } else if (options_.writeCsv) {
        text.AddTo(files, base + "csv");
    }
    if (options_.writeXlsx) {
        files.Add(base + "xlsx",
                  [this, sheet = XlsxWorkbook::SheetName(base)](
                      const std::filesystem::path& temporary, const std::string& path) {
                      XlsxWorkbook::Write(table_, sheet, temporary, path);
                  });
    }
    TextFileBuilder drawn;
    if (options_.perechen && renderer_) {
        drawn.Append(renderer_->Render(perechen));
        drawn.AddTo(files, PerechenFileName(base));
    }
    if (options_.perechenXlsx && renderer_) {
        files.Add(PerechenWorkbookName(base),
                  [&perechen](const std::filesystem::path& temporary, const std::string& path) {
                      PerechenWorkbook::Write(perechen, temporary, path);
                  });
    }
    files.WriteAll();
}

TextFileBuilder OutputGenerator::TableText() const {
    const std::string separator = options_.tabSeparator ? "\t" : options_.separator;
    TextFileBuilder file;
    // Estimate for Reserve: each cell plus one separator, plus two per row for the line end. With
    // two rows of three 4-byte cells and a tab separator: (4 + 1) × 3 + 2 = 17 per row, 34 in all.
    std::size_t size = 0;
    for (int row = 0; row < table_.RowCount(); ++row) {
        for (int column = 0; column < table_.ColumnCount(); ++column) {
            size += table_.Cell(column, row).size() + separator.size();
        }
        size += 2;
    }
    file.Reserve(size);
    for (int row = 0; row < table_.RowCount(); ++row) {
        for (int column = 0; column < table_.ColumnCount(); ++column) {
            file.Append(table_.Cell(column, row));
            // A separator follows every cell, the last of a row included.
            file.Append(separator);
        }
        file.EndLine();
    }
    return file;
}

std::string OutputGenerator::PerechenFileName(const std::string& base) {
    return base.substr(0, base.size() - 1) + " ПЭ3.pdf";
}

std::string OutputGenerator::PerechenWorkbookName(const std::string& base) {
    return base.substr(0, base.size() - 1) + " ПЭ3.xlsx";
}

PerechenDocument OutputGenerator::Perechen() {
    PerechenDocument document =
        PerechenBuilder(options_.nameField, options_.noteField, options_.perechenExclude)
            .Build(
                table_, titleBlock_,
                [this](std::string_view text) { return renderer_->TextWidth(text); },
                TextVariables(textVariables_, titleBlock_, projectName_), notFitted_);
    document.changeSheet = options_.changeSheet;
    // Warnings only go to the log; they do not stop the files being written.
    for (const std::string& warning : document.warnings) sink_.AppendLog(warning);
    return document;
}

}  // namespace korvinta
