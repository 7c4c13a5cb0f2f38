#include "OutputGenerator.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "EngineError.h"
#include "EngineHost.h"
#include "FileNames.h"
#include "FilesRead.h"
#include "PartsTable.h"
#include "SpreadsheetCsvBuilder.h"
#include "TableFinisher.h"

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
    if (options.writeCsv) fileNames.push_back(base + "csv");
    for (const std::string& fileName : fileNames) {
        if (inputs_ && inputs_->Contains(fileName)) throw EngineError::TableFileIsInput(fileName);
    }
    if (options.writeCsv && options.csvForSpreadsheets) {
        WriteWithSpreadsheetCsv(fileNames, options);
    } else {
        WriteTableFile(fileNames);
    }
    for (const std::string& fileName : fileNames)
        host_.AppendLog("Записан файл: " + FullPath(fileName));
    if (options.showEndMessage && (options.writeTxt || options.writeCsv) &&
        host_.AskOpenOutputFolder()) {
        host_.OpenFolder(FolderWithoutSeparator(base));
    }
}

void OutputGenerator::WriteTableFile(const std::vector<std::string>& fileNames) {
    if (fileNames.empty()) return;
    TableText().WriteTo(fileNames);
}

void OutputGenerator::WriteWithSpreadsheetCsv(const std::vector<std::string>& fileNames,
                                              const EngineOptions& options) {
    // The csv file is the last name; any before it is the txt file in the plain form.
    const TextFileBuilder csv =
        SpreadsheetCsvBuilder::Build(table_, SpreadsheetCsvBuilder::Separator(options));
    TextFileBuilder txt;
    std::vector<std::pair<std::string, const TextFileBuilder*>> files;
    if (fileNames.size() > 1) {
        txt = TableText();
        files.emplace_back(fileNames.front(), &txt);
    }
    files.emplace_back(fileNames.back(), &csv);
    TextFileBuilder::WriteAll(files);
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
