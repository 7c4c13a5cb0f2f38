#pragma once

#include <string>
#include <vector>

namespace korvinta {

class EngineHost;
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
    EngineHost& host_;
    PartsTable& table_;
    const FilesRead* inputs_;
};

}  // namespace korvinta
