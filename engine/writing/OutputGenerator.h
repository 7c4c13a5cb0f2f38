#pragma once

#include <string>
#include <vector>

#include "TextFileBuilder.h"

namespace korvinta {

class EngineHost;
struct EngineOptions;
class FilesRead;
class PartsTable;

// Finishes the parts table and writes it as the "txt" and "csv" table files.
class OutputGenerator {
public:
    // inputs: files no table file may replace.
    OutputGenerator(EngineHost& host, PartsTable& table, const FilesRead* inputs = nullptr)
        : host_(host), table_(table), inputs_(inputs) {}

    // base: the design's path less its extension, with the dot ("D:\boards\amp.").
    void GenerateOutputs(const std::string& base);
    // Writes the table to every file or, when one fails, to none; the bytes are built once, as
    // every table file holds the same.
    void WriteTableFile(const std::vector<std::string>& fileNames);

private:
    // Writes the csv file as spreadsheets read it, the txt file (when named) as usual; both or
    // neither.
    void WriteWithSpreadsheetCsv(const std::vector<std::string>& fileNames,
                                 const EngineOptions& options);
    TextFileBuilder TableText() const;

    EngineHost& host_;
    PartsTable& table_;
    const FilesRead* inputs_;
};

}  // namespace korvinta
