#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "EngineOptions.h"
#include "PerechenDocument.h"
#include "TextFileBuilder.h"
#include "TitleBlock.h"

namespace korvinta {

class FilesRead;
class PartsTable;
class PerechenRenderer;
class RunSink;
class TableFinisher;

// Finishes the parts table and writes it, never changing it after, as the "txt", "csv" and "xlsx"
// table files and, when asked, as the list of elements, a PDF file and a workbook.
class OutputGenerator {
public:
    // inputs: files no table file may replace.
    OutputGenerator(RunSink& sink, PartsTable& table, const EngineOptions& options,
                    const FilesRead* inputs = nullptr)
        : sink_(sink), table_(table), options_(options), inputs_(inputs) {}

    // Writes the list of elements too when the options ask for it, drawn by this renderer, with
    // the texts of the design's title block; the texts may name the project's text variables
    // and its name (${PROJECTNAME}). notFitted: the parts not fitted that the table leaves out,
    // listed there too.
    void DrawPerechenWith(PerechenRenderer& renderer, TitleBlock titleBlock,
                          std::map<std::string, std::string> textVariables, std::string projectName,
                          const PartsTable* notFitted = nullptr) {
        renderer_ = &renderer;
        titleBlock_ = std::move(titleBlock);
        textVariables_ = std::move(textVariables);
        projectName_ = std::move(projectName);
        notFitted_ = notFitted;
    }
    // base: the design's path less its extension, with the dot ("D:\boards\amp."). Returns the
    // full paths of the files written.
    std::vector<std::string> GenerateOutputs(const std::string& base);

    // "D:\boards\amp ПЭ3.pdf" for the base "D:\boards\amp.".
    static std::string PerechenFileName(const std::string& base);
    // "D:\boards\amp ПЭ3.xlsx" for the base "D:\boards\amp.".
    static std::string PerechenWorkbookName(const std::string& base);

private:
    // Throws EngineError::UnusableRangeSign for a sign the files could not keep apart.
    void CheckRangeSign() const;
    // Puts the table in its final order and form, as the options ask, but for the ranges.
    void Finish(TableFinisher& finisher);
    // The txt, csv and xlsx files the options ask for and the list of elements made already:
    // all of them or none.
    void WriteFiles(const std::string& base, const PerechenDocument& perechen);
    TextFileBuilder TableText() const;
    // The list of elements from the finished table, its designators listed one by one.
    PerechenDocument Perechen();

    RunSink& sink_;
    PartsTable& table_;
    const EngineOptions& options_;
    const FilesRead* inputs_;
    PerechenRenderer* renderer_ = nullptr;
    const PartsTable* notFitted_ = nullptr;
    TitleBlock titleBlock_;
    std::map<std::string, std::string> textVariables_;
    std::string projectName_;
};

}  // namespace korvinta
