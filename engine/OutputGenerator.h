#pragma once

#include <string>

namespace korvinta {

class EngineHost;
class PartsTable;

// Finishes the parts table and writes it as the "txt" and "csv" table files.
class OutputGenerator {
public:
    OutputGenerator(EngineHost& host, PartsTable& table) : host_(host), table_(table) {}

    // base: the design's path less its extension, with the dot ("D:\boards\amp.").
    void GenerateOutputs(const std::string& base);
    void WriteTableFile(const std::string& fileName);

private:
    EngineHost& host_;
    PartsTable& table_;
};

}  // namespace korvinta
