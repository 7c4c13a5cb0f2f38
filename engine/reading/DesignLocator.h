#pragma once

#include <string>

#include "Design.h"

namespace korvinta {

// The one place that turns the file a user named into the files of the design: a KiCad 5 project
// (amp.pro) into its root schematic (amp.sch), a KiCad 6+ project (amp.kicad_pro) into the
// top-level sheets it lists or else amp.kicad_sch, a schematic into itself; a KiCad 6+ schematic
// finds its project (amp.kicad_sch -> amp.kicad_pro). The project file is read here, once.
class DesignLocator {
public:
    // The design with its roots, project file, variants and text variables, and the output files'
    // base for the default variant; nothing of its schematics read yet. Throws what
    // ProjectFile::Read throws.
    static Design Locate(const std::string& named);
    // The output files' base for the design's variant: "D:\boards\amp (Lite)."; what a file name
    // cannot hold becomes "_", and a variant whose file name an earlier variant of the design
    // already takes (a/b and a_b; Lite and LITE, which some file systems hold the same) is
    // numbered: "amp (a_b 2).". clash, when given, names that earlier variant.
    static std::string OutputBase(const Design& design, std::string* clash = nullptr);
    // The variant's name as a file name may hold it.
    static std::string VariantFileName(const std::string& variant);
};

}  // namespace korvinta
