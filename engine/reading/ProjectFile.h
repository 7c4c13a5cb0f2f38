#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvinta {

// What the reader needs from a KiCad project file (.kicad_pro, JSON): the assembly variants it
// declares and the top-level sheets it lists (KiCad 10).
class ProjectFile {
public:
    struct Variant {
        std::string name;
        std::string description;
    };
    struct Sheet {
        std::string fileName;  // relative to the project's folder
        std::string name;
        std::string uuid;  // the first step of the instance paths below the sheet
    };

    // A file that cannot be read, or holds no JSON object, gives a project that declares nothing.
    static ProjectFile Read(const std::string& path);
    static ProjectFile Parse(std::string_view text);

    const std::vector<Variant>& Variants() const { return variants_; }
    const std::vector<Sheet>& TopLevelSheets() const { return topLevelSheets_; }

private:
    std::vector<Variant> variants_;
    std::vector<Sheet> topLevelSheets_;
};

}  // namespace korvinta
