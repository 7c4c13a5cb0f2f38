#pragma once

#include <string>
#include <vector>

#include "TextFileBuilder.h"

namespace korvinta {

class EngineHost;
struct EngineOptions;
class FilesRead;
class PartsTable;

// Finishes the parts table and writes it as the "txt", "csv" and "xlsx" table files.
class OutputGenerator {
public:
    // inputs: files no table file may replace.
    OutputGenerator(EngineHost& host, PartsTable& table, const FilesRead* inputs = nullptr)
        : host_(host), table_(table), inputs_(inputs) {}

    // base: the design's path less its extension, with the dot ("D:\boards\amp.").
    void GenerateOutputs(const std::string& base);

private:
    // Puts the table in its final order and form, as the options ask.
    void Finish(const EngineOptions& options);
    // The txt, csv and xlsx files the options ask for: all of them or none.
    void WriteTableFiles(const std::string& base, const EngineOptions& options);
    TextFileBuilder TableText() const;

    EngineHost& host_;
    PartsTable& table_;
    const FilesRead* inputs_;
};

}  // namespace korvinta
