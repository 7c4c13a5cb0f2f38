#include "DesignLocator.h"

#include <set>
#include <string_view>

#include "AsciiText.h"
#include "FileNames.h"
#include "ProjectFile.h"
#include "SchematicFormat.h"
#include "SheetWalk.h"

namespace korvinta {
namespace {

// The project file's declarations, noting the file in the design when it is there.
ProjectFile ReadProject(const std::string& path, Design& design) {
    if (!FileExists(path)) return {};
    design.projectFile = path;
    return ProjectFile::Read(path);
}

}  // namespace

Design DesignLocator::Locate(const std::string& named) {
    Design design;
    design.named = named;
    design.outputBase = BaseName(named);
    const std::string extension = AsciiLower(Extension(named));
    const std::string stem = named.substr(0, named.size() - extension.size());
    ProjectFile project;
    if (extension == ".kicad_pro") {
        project = ReadProject(named, design);
        // A KiCad 10 project may list its top-level sheets instead of having one of its own name;
        // their paths follow the rules of sub-sheet paths.
        const std::string folder = SheetWalk::SystemFolder(named);
        for (const ProjectFile::TopLevelSheet& sheet : project.topLevelSheets)
            design.roots.push_back({SheetWalk::SheetFilePath(folder, sheet.fileName), sheet.uuid});
        design.rootsListed = !design.roots.empty();
        if (!design.rootsListed) design.roots.push_back({stem + ".kicad_sch", {}});
    } else if (extension == ".pro") {
        design.roots.push_back({stem + ".sch", {}});
    } else {
        design.roots.push_back({named, {}});
    }
    for (Design::Sheet& root : design.roots) root.found = FileExists(root.path);
    // Only KiCad 6 and later schematics have a project that declares variants.
    const Design::Sheet& root = design.roots.front();
    if (extension != ".kicad_pro" && root.found &&
        SchematicFormat::OfFile(root.path) == SchematicFormat::Kind::kModern) {
        project = ReadProject(stem + ".kicad_pro", design);
    }
    design.variants = std::move(project.variants);
    design.textVariables = std::move(project.textVariables);
    return design;
}

std::string DesignLocator::VariantFileName(const std::string& variant) {
    std::string name = variant;
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < ' ' || c == '\x7F' ||
            std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    return name;
}

std::string DesignLocator::OutputBase(const Design& design, std::string* clash) {
    std::string base = BaseName(design.named);
    if (design.variant.empty()) return base;
    // Every variant in order takes its name, or the next numbered one when an earlier variant
    // has taken it; a number never takes a name of another variant's own.
    std::set<std::string> own;
    for (const DesignVariant& variant : design.variants)
        own.insert(AsciiLower(VariantFileName(variant.name)));
    std::set<std::string> taken;
    std::string fileName = VariantFileName(design.variant);
    for (const DesignVariant& variant : design.variants) {
        const std::string plain = VariantFileName(variant.name);
        std::string name = plain;
        for (int number = 2; taken.count(AsciiLower(name)) != 0; ++number) {
            name = plain + " " + std::to_string(number);
            if (own.count(AsciiLower(name)) != 0) name = plain;  // try the next number
        }
        if (variant.name == design.variant) {
            if (name != plain && clash) {
                for (const DesignVariant& earlier : design.variants) {
                    if (AsciiLower(VariantFileName(earlier.name)) == AsciiLower(plain)) {
                        *clash = earlier.name;
                        break;
                    }
                }
            }
            fileName = name;
            break;
        }
        taken.insert(AsciiLower(name));
    }
    base.pop_back();
    return base + " (" + fileName + ").";
}

}  // namespace korvinta
