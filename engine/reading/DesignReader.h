#pragma once

#include <string>
#include <vector>

#include "Design.h"

namespace korvinta {

class ComponentMerger;
class RunSink;

// Reads a located design from its root sheets with the reader their format needs.
class DesignReader {
public:
    // Hands every component of the design to the merger, as the KiCad 10 assembly variant named
    // variant has it (empty: the default one), and fills in what reading tells of the design: the
    // files read and the title block of the first root read. Nothing when no root is there. A file
    // that holds no KiCad schematic throws EngineError::NotASchematic. Returns the assembly
    // variants the schematics name.
    static std::vector<std::string> Read(Design& design, RunSink& sink, ComponentMerger& merger,
                                         const std::string& variant = {});
};

}  // namespace korvinta
