#pragma once

#include <string>
#include <vector>

#include "ProjectFile.h"

namespace korvinta {

class ComponentMerger;
class FilesRead;
class RunSink;

// Reads a design from its root schematic with the reader the file's format needs.
class DesignReader {
public:
    // Hands every component of the design to the merger, as the KiCad 10 assembly variant named
    // variant has it (empty: the default one). design: the file opened; schematic: its root
    // schematic, read unless the design is a KiCad 10 project listing its top-level sheets;
    // nothing when it names no file. A file that holds no KiCad schematic throws
    // EngineError::NotASchematic. Returns the assembly variants the schematics name.
    // sheets: the design's TopLevelSheets, read once by the caller.
    static std::vector<std::string> Read(const std::string& design, const std::string& schematic,
                                         const std::vector<ProjectFile::TopLevelSheet>& sheets,
                                         RunSink& sink, ComponentMerger& merger,
                                         FilesRead& filesRead, const std::string& variant = {});
    // The top-level sheets a design opened as a KiCad 10 project lists; none for any other file.
    static std::vector<ProjectFile::TopLevelSheet> TopLevelSheets(const std::string& design);
};

}  // namespace korvinta
