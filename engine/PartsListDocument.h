#pragma once

#include <string>

#include "FilesRead.h"
#include "PartsTable.h"
#include "RunReport.h"
#include "RunRequest.h"

namespace korvinta {

// The parts list a front-end shows and edits, with what its last run read: the commands run on it,
// and the table stays as a command left it, also when the command ends in an error.
class PartsListDocument {
public:
    // Reads the design named by the request into the table and writes the table files.
    RunReport Process(const RunRequest& request);
    // Reads the design into the table, writing nothing.
    RunReport Read(const RunRequest& request);
    // Writes the table files again from the table as edited, named after the request's design and
    // the variant the table was read for.
    RunReport Generate(const RunRequest& request);

    PartsTable& Table() { return table_; }
    // What the last run read, and the designs generated for since.
    const FilesRead& FilesReadSoFar() const { return filesRead_; }
    const PartsTable& Table() const { return table_; }

private:
    PartsTable table_;
    FilesRead filesRead_;  // by the last run, and the designs generated for since
    std::string variant_;  // the one the last run used
};

}  // namespace korvinta
