#pragma once

#include "Design.h"
#include "PartsTable.h"
#include "RunReport.h"
#include "RunRequest.h"

namespace korvinta {

// The parts list a front-end shows and edits, with the design its last run read: the commands run
// on it, and the table stays as a command left it, also when the command ends in an error.
class PartsListDocument {
public:
    // Reads the design named by the request into the table and writes the output files.
    RunReport Process(const RunRequest& request);
    // Reads the design into the table, writing nothing.
    RunReport Read(const RunRequest& request);
    // Writes the output files again from the table as edited, for the design and the variant the
    // table was read for, without reading any of its files again.
    RunReport Generate(const RunRequest& request);

    PartsTable& Table() { return table_; }
    const PartsTable& Table() const { return table_; }
    const Design& LastDesign() const { return design_; }

private:
    PartsTable table_;
    Design design_;  // read by the last run
    // Its parts not fitted when the table leaves them out: the list of elements shows them.
    PartsTable notFitted_;
};

}  // namespace korvinta
