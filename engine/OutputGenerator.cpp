#include "OutputGenerator.h"

#include <vector>

#include "EngineHost.h"
#include "FileNames.h"
#include "PartsTable.h"
#include "TableFinisher.h"
#include "TextLines.h"

namespace korvinta {

void OutputGenerator::GenerateOutputs(const std::string& base) {
    const EngineOptions options = host_.Options();
    TableFinisher finisher(table_);
    if (options.sortDesignators) finisher.SortDesignators();
    if (options.sortByColumn) finisher.SortRowsByColumn(options.sortColumn);
    finisher.TidyCells();

    if (options.writeTxt) WriteTableFile(base + "txt");
    if (options.writeCsv) WriteTableFile(base + "csv");
    if (options.showEndMessage && (options.writeTxt || options.writeCsv) &&
        host_.AskOpenOutputFolder()) {
        host_.OpenFolder(FolderWithoutSeparator(base));
    }
}

void OutputGenerator::WriteTableFile(const std::string& fileName) {
    const EngineOptions options = host_.Options();
    const std::string separator = options.tabSeparator ? "\t" : options.separator;
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(table_.RowCount()));
    for (int row = 0; row < table_.RowCount(); ++row) {
        std::string line;
        for (int column = 0; column < table_.ColumnCount(); ++column) {
            line += table_.Cell(column, row);
            line += separator;
        }
        lines.push_back(std::move(line));
    }
    TextLines::WriteFile(fileName, lines);
}

}  // namespace korvinta
