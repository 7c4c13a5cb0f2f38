#pragma once

#include <string>

namespace korvinta {

class ComponentMerger;
class FilesRead;
class RunSink;

// Reads a design from its root schematic with the reader the file's format needs.
class DesignReader {
public:
    // Hands every component of the design to the merger, as the KiCad 10 assembly variant named
    // variant has it (empty: the default one); nothing when path names no file. A file that holds
    // no KiCad schematic throws EngineError::NotASchematic.
    static void Read(const std::string& path, RunSink& sink, ComponentMerger& merger,
                     FilesRead& filesRead, const std::string& variant = {});
};

}  // namespace korvinta
