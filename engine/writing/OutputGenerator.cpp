#include "OutputGenerator.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "EngineError.h"
#include "EngineHost.h"
#include "FileNames.h"
#include "FileSet.h"
#include "FilesRead.h"
#include "PartsTable.h"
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
    if (fsPath.is_absolute() || error) return path;
    const std::u8string text = full.u8string();
    return {text.begin(), text.end()};
}

}  // namespace

void OutputGenerator::GenerateOutputs(const std::string& base) {
    const EngineOptions options = host_.Options();
    Finish(options);

    std::vector<std::string> fileNames;
    if (options.writeTxt) fileNames.push_back(base + "txt");
    if (options.writeCsv) fileNames.push_back(base + "csv");
    if (options.writeXlsx) fileNames.push_back(base + "xlsx");
    for (const std::string& fileName : fileNames) {
        if (inputs_ && inputs_->Contains(fileName)) throw EngineError::TableFileIsInput(fileName);
    }
    WriteTableFiles(base, options);
    for (const std::string& fileName : fileNames)
        host_.AppendLog("Записан файл: " + FullPath(fileName));
    if (options.showEndMessage && !fileNames.empty() && host_.AskOpenOutputFolder()) {
        host_.OpenFolder(FolderWithoutSeparator(base));
    }
}

void OutputGenerator::Finish(const EngineOptions& options) {
    TableFinisher finisher(table_, &host_);
    // A table finished with ranges before gets its designators back to be sorted again.
    if (options.designatorRanges) finisher.ExpandRanges(options.rangeSign);
    if (options.sortDesignators) finisher.SortDesignators();
    if (options.sortByColumn) finisher.SortRowsByColumn(options.sortColumn, options.naturalOrder);
    finisher.TidyCells();
    if (options.designatorRanges) finisher.CollapseRanges(options.rangeSign);
}

void OutputGenerator::WriteTableFiles(const std::string& base, const EngineOptions& options) {
    FileSet files;
    TextFileBuilder text;
    if (options.writeTxt || (options.writeCsv && !options.csvForSpreadsheets)) text = TableText();
    if (options.writeTxt) text.AddTo(files, base + "txt");
    TextFileBuilder csv;
    if (options.writeCsv && options.csvForSpreadsheets) {
        csv = SpreadsheetCsvBuilder::Build(table_, SpreadsheetCsvBuilder::Separator(options));
        csv.AddTo(files, base + "csv");
    } else if (options.writeCsv) {
        text.AddTo(files, base + "csv");
    }
    if (options.writeXlsx) {
        files.Add(base + "xlsx",
                  [this, sheet = XlsxWorkbook::SheetName(base)](
                      const std::filesystem::path& temporary, const std::string& path) {
                      XlsxWorkbook::Write(table_, sheet, temporary, path);
                  });
    }
    files.WriteAll();
}

TextFileBuilder OutputGenerator::TableText() const {
    const EngineOptions options = host_.Options();
    const std::string separator = options.tabSeparator ? "\t" : options.separator;
    TextFileBuilder file;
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
            file.Append(separator);
        }
        file.EndLine();
    }
    return file;
}

}  // namespace korvinta
