#pragma once

#include <string>
#include <vector>

#include "EngineOptions.h"
#include "TextFileBuilder.h"

namespace korvinta {

class FilesRead;
class PartsTable;
class RunSink;

// Finishes the parts table and writes it as the "txt", "csv" and "xlsx" table files.
class OutputGenerator {
public:
    // inputs: files no table file may replace.
    OutputGenerator(RunSink& sink, PartsTable& table, const EngineOptions& options,
                    const FilesRead* inputs = nullptr)
        : sink_(sink), table_(table), options_(options), inputs_(inputs) {}

    // base: the design's path less its extension, with the dot ("D:\boards\amp."). Returns the
    // full paths of the files written.
    std::vector<std::string> GenerateOutputs(const std::string& base);

private:
    // Puts the table in its final order and form, as the options ask.
    void Finish();
    // The txt, csv and xlsx files the options ask for: all of them or none.
    void WriteTableFiles(const std::string& base);
    TextFileBuilder TableText() const;

    RunSink& sink_;
    PartsTable& table_;
    const EngineOptions& options_;
    const FilesRead* inputs_;
};

}  // namespace korvinta
