#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "DesignVariant.h"

namespace korvinta {

// What a KiCad 6+ project file (.kicad_pro, JSON) says of its schematics: the assembly variants it
// declares, its text variables and, from KiCad 10 on, its top-level sheets; everything else in it
// is passed over as it is read, so a file of any size costs no more memory than its text. A
// missing file declares nothing: KiCad then goes by the schematic of the project's name alone.
class ProjectFile {
public:
    using Variant = DesignVariant;
    struct TopLevelSheet {
        std::string fileName;  // as the project writes it, relative to the project's folder
        std::string name;
        std::string uuid;  // the first step of the instance paths below it
    };

    // Project files of real designs are a few kilobytes; one past this is refused unread.
    static constexpr std::uintmax_t kMaxSize = 64u << 20;

    // Throws EngineError::InvalidFileFormat for a file that is not JSON, naming the line,
    // EngineError::ProjectFileTooLarge and EngineError::UnableToOpenFile.
    static ProjectFile Read(const std::string& path);
    // path: named in the error for a text that is not JSON.
    static ProjectFile Parse(std::string_view json, const std::string& path = {});

    std::vector<Variant> variants;
    std::vector<TopLevelSheet> topLevelSheets;
    std::map<std::string, std::string> textVariables;
};

}  // namespace korvinta
