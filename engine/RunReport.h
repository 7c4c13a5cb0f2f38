#pragma once

#include <string>
#include <vector>

#include "DesignVariant.h"
#include "EngineOptions.h"

namespace korvinta {

// What one command did, for the front-end that asked it.
struct RunReport {
    // The design's schematic (a project's root schematic, or one of its top-level sheets) is
    // there; a run without one writes nothing.
    bool schematicFound = false;
    // When none is there, the file the user is told of: the root schematic looked for.
    std::string missingFile;
    std::vector<std::string> tableFiles;  // full paths of the table files written, in order
    std::string outputFolder;             // where they were written, without a final separator
    std::vector<DesignVariant> variants;  // the design's assembly variants, in order
    std::string variant;                  // the one the run used; empty for the default

    // The window asks at the end of a run whether to open that folder.
    bool AsksToOpenFolder(const EngineOptions& options) const {
        return options.showEndMessage && !tableFiles.empty();
    }
};

}  // namespace korvinta
