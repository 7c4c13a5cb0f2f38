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
    // Generates again from the table as it stands; the request names the design. Needs a component
    // row. Neither writes a table file over the design or a file its last run read.
    static RunReport GenerateAgain(const RunRequest& request, PartsTable& table,
                                   FilesRead& filesRead);

    static std::string SchematicPath(const std::string& path);

private:
    // Finishes the table and writes the table files, named after the design.
    static void GenerateOutputs(const RunRequest& request, PartsTable& table,
                                const FilesRead& filesRead, RunReport& report);
};

}  // namespace korvinta
