#pragma once

#include <string>
#include <utility>
#include <vector>

#include "EngineOptions.h"
#include "TextFileBuilder.h"
#include "TitleBlock.h"

namespace korvinta {

class FilesRead;
class PartsTable;
class PerechenRenderer;
class RunSink;

// Finishes the parts table and writes it as the "txt" and "csv" table files and, when asked, as
// the list of elements, a PDF file.
class OutputGenerator {
public:
    // Files to write with the table files: (path, bytes).
    using OtherFiles = std::vector<std::pair<std::string, const TextFileBuilder*>>;

    // inputs: files no table file may replace.
    OutputGenerator(RunSink& sink, PartsTable& table, const EngineOptions& options,
                    const FilesRead* inputs = nullptr)
        : sink_(sink), table_(table), options_(options), inputs_(inputs) {}

    // Writes the list of elements too when the options ask for it, drawn by this renderer, with
    // the texts of the design's title block.
    void DrawPerechenWith(PerechenRenderer& renderer, TitleBlock titleBlock) {
        renderer_ = &renderer;
        titleBlock_ = std::move(titleBlock);
    }
    // base: the design's path less its extension, with the dot ("D:\boards\amp."). Returns the
    // full paths of the files written.
    std::vector<std::string> GenerateOutputs(const std::string& base);
    // Writes the table to every file, and the other files, or, when one fails, none; the bytes are
    // built once, as every table file holds the same.
    void WriteTableFile(const std::vector<std::string>& fileNames, OtherFiles others = {});

    // "D:\boards\amp ПЭ3.pdf" for the base "D:\boards\amp.".
    static std::string PerechenFileName(const std::string& base);

private:
    // Writes the csv file as spreadsheets read it, the txt file (when named) as usual, and the
    // other files; all or none.
    void WriteWithSpreadsheetCsv(const std::vector<std::string>& fileNames, OtherFiles others);
    TextFileBuilder TableText() const;
    TextFileBuilder PerechenFile() const;

    RunSink& sink_;
    PartsTable& table_;
    const EngineOptions& options_;
    const FilesRead* inputs_;
    PerechenRenderer* renderer_ = nullptr;
    TitleBlock titleBlock_;
};

}  // namespace korvinta
