#include "OutputGenerator.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "EngineError.h"
#include "FileNames.h"
#include "FilesRead.h"
#include "PartsTable.h"
#include "RunSink.h"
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

std::vector<std::string> OutputGenerator::GenerateOutputs(const std::string& base) {
    TableFinisher finisher(table_, &sink_);
    if (options_.sortDesignators) finisher.SortDesignators();
    if (options_.sortByColumn) finisher.SortRowsByColumn(options_.sortColumn);
    finisher.TidyCells();

    std::vector<std::string> fileNames;
    if (options_.writeTxt) fileNames.push_back(base + "txt");
    if (options_.writeCsv) fileNames.push_back(base + "csv");
    for (const std::string& fileName : fileNames) {
        if (inputs_ && inputs_->Contains(fileName)) throw EngineError::TableFileIsInput(fileName);
    }
    if (options_.writeCsv && options_.csvForSpreadsheets) {
        WriteWithSpreadsheetCsv(fileNames);
    } else {
        WriteTableFile(fileNames);
    }
    std::vector<std::string> written;
    for (const std::string& fileName : fileNames) {
        written.push_back(FullPath(fileName));
        sink_.AppendLog("Записан файл: " + written.back());
    }
    return written;
}

void OutputGenerator::WriteTableFile(const std::vector<std::string>& fileNames) {
    if (fileNames.empty()) return;
    TableText().WriteTo(fileNames);
}

void OutputGenerator::WriteWithSpreadsheetCsv(const std::vector<std::string>& fileNames) {
    // The csv file is the last name; any before it is the txt file in the plain form.
    const TextFileBuilder csv =
        SpreadsheetCsvBuilder::Build(table_, SpreadsheetCsvBuilder::Separator(options_));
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
    const std::string separator = options_.tabSeparator ? "\t" : options_.separator;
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
