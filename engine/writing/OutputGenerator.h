#pragma once

#include <string>
#include <vector>

#include "EngineOptions.h"
#include "TextFileBuilder.h"

namespace korvinta {

class FilesRead;
class PartsTable;
class RunSink;

// Finishes the parts table and writes it as the "txt" and "csv" table files.
class OutputGenerator {
public:
    // inputs: files no table file may replace.
    OutputGenerator(RunSink& sink, PartsTable& table, const EngineOptions& options,
                    const FilesRead* inputs = nullptr)
        : sink_(sink), table_(table), options_(options), inputs_(inputs) {}

    // base: the design's path less its extension, with the dot ("D:\boards\amp."). Returns the
    // full paths of the files written.
    std::vector<std::string> GenerateOutputs(const std::string& base);
    // Writes the table to every file or, when one fails, to none; the bytes are built once, as
    // every table file holds the same.
    void WriteTableFile(const std::vector<std::string>& fileNames);

private:
    // Writes the csv file as spreadsheets read it, the txt file (when named) as usual; both or
    // neither.
    void WriteWithSpreadsheetCsv(const std::vector<std::string>& fileNames);
    TextFileBuilder TableText() const;

    RunSink& sink_;
    PartsTable& table_;
    const EngineOptions& options_;
    const FilesRead* inputs_;
};

}  // namespace korvinta
