#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvinta {

// What a KiCad 6+ project file (.kicad_pro, JSON) says of its schematics: the assembly variants it
// declares and, from KiCad 10 on, its top-level sheets. A file that is missing or no JSON object
// declares nothing: KiCad then goes by the schematic of the project's name alone.
class ProjectFile {
public:
    struct Variant {
        std::string name;
        std::string description;
    };
    struct TopLevelSheet {
        std::string fileName;  // relative to the project's folder
        std::string name;
        std::string uuid;  // the first step of the instance paths below it
    };

    static ProjectFile Read(const std::string& path);
    static ProjectFile Parse(std::string_view json);

    std::vector<Variant> variants;
    std::vector<TopLevelSheet> topLevelSheets;
};

}  // namespace korvinta
