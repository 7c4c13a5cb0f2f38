#pragma once

#include <string>
#include <vector>

namespace korvinta {

class EngineHost;
class PartsTable;

// Finishes the parts table and writes it as the "txt" and "csv" table files.
class OutputGenerator {
public:
    OutputGenerator(EngineHost& host, PartsTable& table) : host_(host), table_(table) {}

    // base: the design's path less its extension, with the dot ("D:\boards\amp.").
    void GenerateOutputs(const std::string& base);
    // Writes the table to each file in turn, stopping at the first that fails; the bytes are built
    // once, as every table file holds the same.
    void WriteTableFile(const std::vector<std::string>& fileNames);

private:
    EngineHost& host_;
    PartsTable& table_;
};

}  // namespace korvinta
