/*
 * Finishes the parts table in a fixed order: designators sorted, then rows sorted by a column,
 * then cells tidied. It then writes the table's text to each chosen table file and refuses any
 * name that is one of the inputs.
 */
#include "OutputGenerator.h"

#include "EngineError.h"
#include "EngineHost.h"
#include "FileNames.h"
#include "FilesRead.h"
#include "PartsTable.h"
#include "TableFinisher.h"
#include "TextFileBuilder.h"

namespace korvinta {

void OutputGenerator::GenerateOutputs(const std::string& base) {
    const EngineOptions options = host_.Options();
    TableFinisher finisher(table_);
    if (options.sortDesignators) finisher.SortDesignators();
    if (options.sortByColumn) finisher.SortRowsByColumn(options.sortColumn);
    finisher.TidyCells();

    std::vector<std::string> fileNames;
    if (options.writeTxt) fileNames.push_back(base + "txt");
    if (options.writeCsv) fileNames.push_back(base + "csv");
    for (const std::string& fileName : fileNames) {
        // Every name is checked before WriteTableFile runs, so a clash throws before any file is
        // written.
        if (inputs_ && inputs_->Contains(fileName)) throw EngineError::TableFileIsInput(fileName);
    }
    WriteTableFile(fileNames);
    // The folder is only offered when some table file was asked for, and it opens only if the
    // host's question is answered yes.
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
            // Each cell counts its text and one separator, as the loop below appends a separator
            // after every cell, the last one included; two bytes more are counted per row.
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
    file.WriteTo(fileNames);
}

}  // namespace korvinta
