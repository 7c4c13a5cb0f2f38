#pragma once

#include <string>

#include "RunReport.h"
#include "RunRequest.h"

namespace korvinta {

class FilesRead;
class PartsTable;

// The engine's entry points: processing a design and generating the table files again. The table
// and the record of files read belong to the caller and stay as the command left them, also when
// it ends in an error.
class PartsListEngine {
public:
    // Reads a project (.pro, through its root schematic) or a schematic into the table, then
    // finishes and writes the table files when the schematic exists. filesRead is filled anew with
    // every file the run reads.
    static RunReport ProcessFile(const RunRequest& request, PartsTable& table,
                                 FilesRead& filesRead);
    // The reading part of ProcessFile: the table as read, nothing finished or written.
    static RunReport ReadDesign(const RunRequest& request, PartsTable& table, FilesRead& filesRead);
    // Generates again from the table as it stands; the request names the design and the variant
    // the table was read for. Needs a component row. Neither writes a table file over the design
    // or a file its last run read.
    static RunReport GenerateAgain(const RunRequest& request, PartsTable& table,
                                   FilesRead& filesRead);

    static std::string SchematicPath(const std::string& path);
    // The project file that declares a design's variants: amp.kicad_sch -> amp.kicad_pro.
    static std::string ProjectPath(const std::string& path);
    // The table files' path less their extension, with the dot: "D:\boards\amp." or, for a
    // variant, "D:\boards\amp (Lite)." with what a file name cannot hold replaced by "_".
    // folder: where the files go instead of beside the design, when not empty.
    static std::string TableFileBase(const std::string& design, const std::string& variant,
                                     const std::string& folder = {});
    // The writing part of ProcessFile: finishes the table and writes the table files, named after
    // the design and the report's variant; the report gains the files written.
    static void GenerateOutputs(const RunRequest& request, PartsTable& table,
                                const FilesRead& filesRead, RunReport& report);

private:
    // Adds the variants that only the schematics name to those the project declares.
    static void AddVariantsNamed(const std::vector<std::string>& names,
                                 std::vector<ProjectFile::Variant>& variants);
    // The variant the run uses: the one asked for when the design has it.
    static std::string UsedVariant(const RunRequest& request, const RunReport& report);
};

}  // namespace korvinta
