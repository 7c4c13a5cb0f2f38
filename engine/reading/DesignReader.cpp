#include "DesignReader.h"

#include <vector>

#include "AsciiText.h"
#include "EngineError.h"
#include "FileNames.h"
#include "ModernSchematicReader.h"
#include "ProjectFile.h"
#include "SchematicFormat.h"
#include "SchematicReader.h"

namespace korvinta {

std::vector<ProjectFile::TopLevelSheet> DesignReader::TopLevelSheets(const std::string& design) {
    if (AsciiLower(Extension(design)) != ".kicad_pro") return {};
    return ProjectFile::Read(design).topLevelSheets;
}

std::vector<std::string> DesignReader::Read(const std::string& design, const std::string& path,
                                            const std::vector<ProjectFile::TopLevelSheet>& sheets,
                                            RunSink& sink, ComponentMerger& merger,
                                            FilesRead& filesRead, const std::string& variant) {
    // A KiCad 10 project lists its top-level sheets, each read in turn as the schematic editor
    // shows them; paths below each begin with the uuid the project gives it.
    if (!sheets.empty()) {
        std::vector<ModernSchematicReader::Root> roots;
        for (const ProjectFile::TopLevelSheet& sheet : sheets)
            roots.push_back({FolderPart(design) + sheet.fileName, sheet.uuid});
        const std::string name = FileNamePart(design);
        ModernSchematicReader reader(sink, merger, filesRead, variant);
        reader.ReadSchematics(roots, name.substr(0, name.size() - Extension(name).size()));
        return reader.VariantNames();
    }
    if (!FileExists(path)) return {};
    // The file's contents, not its name, tell the format.
    switch (SchematicFormat::OfFile(path)) {
        case SchematicFormat::Kind::kModern: {
            ModernSchematicReader reader(sink, merger, filesRead, variant);
            reader.ReadSchematic(path);
            return reader.VariantNames();
        }
        case SchematicFormat::Kind::kLegacy:
            SchematicReader(sink, merger, filesRead).ReadSchematic(path);
            return {};
        case SchematicFormat::Kind::kNone:
            break;
    }
    throw EngineError::NotASchematic(path);
}

}  // namespace korvinta
