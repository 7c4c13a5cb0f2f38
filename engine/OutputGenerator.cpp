#include "OutputGenerator.h"

#include <filesystem>
#include <system_error>

#include "EngineHost.h"
#include "FileNames.h"
#include "PartsTable.h"
#include "SpreadsheetCsvBuilder.h"
#include "TableFinisher.h"
#include "TextFileBuilder.h"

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
    TableFinisher finisher(table_, &host_);
    if (options.sortDesignators) finisher.SortDesignators();
    if (options.sortByColumn) finisher.SortRowsByColumn(options.sortColumn);
    finisher.TidyCells();

    std::vector<std::string> fileNames;
    if (options.writeTxt) fileNames.push_back(base + "txt");
    const bool spreadsheetCsv = options.writeCsv && options.csvForSpreadsheets;
    if (options.writeCsv && !spreadsheetCsv) fileNames.push_back(base + "csv");
    WriteTableFile(fileNames);
    if (spreadsheetCsv) {
        SpreadsheetCsvBuilder::Build(table_, SpreadsheetCsvBuilder::Separator(options))
            .WriteTo(base + "csv");
    }
    if (spreadsheetCsv) fileNames.push_back(base + "csv");
    for (const std::string& fileName : fileNames)
        host_.AppendLog("Записан файл: " + FullPath(fileName));
    if (options.showEndMessage && (options.writeTxt || options.writeCsv) &&
        host_.AskOpenOutputFolder()) {
        host_.OpenFolder(FolderWithoutSeparator(base));
    }
}

void OutputGenerator::WriteTableFile(const std::vector<std::string>& fileNames) {
    if (fileNames.empty()) return;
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
    for (const std::string& fileName : fileNames) file.WriteTo(fileName);
}

}  // namespace korvinta
