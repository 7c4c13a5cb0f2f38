#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "DesignVariant.h"
#include "FilesRead.h"
#include "TitleBlock.h"

namespace korvinta {

// What a run learned of the design it read, made once by the run and kept beside its table:
// every later step (writing, generating again, the front-ends' messages) takes it from here and
// never turns the named file into a schematic's path again.
struct Design {
    // A root sheet: the design's own schematic, or one of the top-level sheets a KiCad 10
    // project lists.
    struct Sheet {
        std::string path;
        std::string
            uuid;  // the project's, for a listed sheet; a schematic gives its own to its reader
        bool found = false;
    };
    struct FieldName {
        std::string name;
        std::size_t parts = 0;  // the parts that carry the field
    };

    std::string named;        // the file as the user named it
    std::string projectFile;  // the KiCad 6+ project read with it; empty when there is none
    std::vector<Sheet> roots;
    bool rootsListed = false;  // by a KiCad 10 project, each read in turn with its uuid
    TitleBlock titleBlock;     // of the first root read
    std::map<std::string, std::string> textVariables;  // the project's, by name
    std::vector<DesignVariant> variants;               // declared and named, in order
    std::string variant;                               // the one read; empty for the default
    std::vector<FieldName> fieldNames;                 // in the order first met
    FilesRead filesRead;
    // The output files' path less their extension, with the dot: "D:\boards\amp." or, for a
    // variant, "D:\boards\amp (Lite).".
    std::string outputBase;

    // True when a root sheet is there to read; a run without one writes nothing.
    bool Found() const {
        for (const Sheet& root : roots) {
            if (root.found) return true;
        }
        return false;
    }
};

}  // namespace korvinta
