#pragma once

#include <string>

#include "FilesRead.h"

namespace korvinta {

class EngineHost;
class PartsTable;

// The engine's entry points: processing a design and generating the table files again.
class PartsListEngine {
public:
    PartsListEngine(EngineHost& host, PartsTable& table) : host_(host), table_(table) {}

    // Reads a project (.pro, through its root schematic) or a schematic into the table, then
    // finishes and writes the table files when the schematic exists.
    void ProcessFile(const std::string& path);
    // Generates again from the table as it stands; lastFile names the design. Needs a component
    // row. Neither writes a table file over the design or a file its last run read.
    void GenerateAgain(const std::string& lastFile);

    static std::string SchematicPath(const std::string& path);

private:
    EngineHost& host_;
    PartsTable& table_;
    FilesRead filesRead_;  // by the last run
};

}  // namespace korvinta
