#pragma once

#include <string>
#include <vector>

#include "Design.h"
#include "RunReport.h"
#include "RunRequest.h"

namespace korvinta {

class PartsTable;

// The engine's steps: reading a design, and writing the output files of a design read. The table
// and the design belong to the caller and stay as the step left them, also when it ends in an
// error.
class PartsListEngine {
public:
    // Locates the design the request names and reads it into the table, nothing finished or
    // written; design is made anew. notFitted: where the parts not fitted that the table leaves
    // out go, for the list of elements, which shows them.
    static RunReport ReadDesign(const RunRequest& request, PartsTable& table, Design& design,
                                PartsTable* notFitted = nullptr);
    // Finishes the table and writes the output files of the design as read, named after it and
    // its variant; the report gains the files written. Opens no file of the design.
    static void WriteOutputs(const RunRequest& request, PartsTable& table, const Design& design,
                             RunReport& report, const PartsTable* notFitted = nullptr);
    // Generates again from the table as it stands, for the design it was read from. Needs a
    // component row. Never writes an output file over the named file or a file read.
    static RunReport GenerateAgain(const RunRequest& request, PartsTable& table,
                                   const Design& design, const PartsTable* notFitted = nullptr);
    // The output files' base moved into folder, when one is named.
    static std::string OutputBaseIn(const std::string& folder, const std::string& base);

private:
    // Adds the variants that only the schematics name to those the project declares.
    static void AddVariantsNamed(const std::vector<std::string>& names,
                                 std::vector<DesignVariant>& variants);
    // The variant the run uses: the one asked for when the design has it.
    static std::string UsedVariant(const RunRequest& request, const Design& design);
    // The output files' base for the design's variant; the log says when another variant's name
    // has made it numbered.
    static std::string OutputBase(const Design& design, RunSink& sink);
    // Logs each field the options name that no part of the design carries.
    static void LogFieldsNotFound(const EngineOptions& options,
                                  const std::vector<Design::FieldName>& found, RunSink& sink);
    // What the front-ends show of the design read.
    static RunReport ReportOf(const Design& design);
};

}  // namespace korvinta
