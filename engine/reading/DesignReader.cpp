#include "DesignReader.h"

#include <vector>

#include "EngineError.h"
#include "FileNames.h"
#include "ModernSchematicReader.h"
#include "SchematicFormat.h"
#include "SchematicReader.h"
#include "SheetWalk.h"
#include "TitleBlockReader.h"

namespace korvinta {
namespace {

// The title block of the walk's first file, from the text the walk has read already. KiCad 6+
// writes it before the library symbols, KiCad 5 in the $Descr block: the rest of a large root is
// not scanned.
TitleBlock FirstTitleBlock(const SheetWalk& walk) {
    if (walk.FileCount() == 0) return {};
    std::string_view text = walk.FileText(0).Bytes();
    text = text.substr(0, text.find("(lib_symbols"));
    const std::size_t descriptionEnd = text.find("$EndDescr");
    if (descriptionEnd != std::string_view::npos) text = text.substr(0, descriptionEnd + 9);
    return TitleBlockReader::FromText(text);
}

}  // namespace

std::vector<std::string> DesignReader::Read(Design& design, RunSink& sink, ComponentMerger& merger,
                                            const std::string& variant) {
    // A KiCad 10 project lists its top-level sheets, each read in turn as the schematic editor
    // shows them, each missing one logged; paths below each begin with the uuid the project gives
    // it.
    if (design.rootsListed) {
        std::vector<ModernSchematicReader::Root> roots;
        for (const Design::Sheet& sheet : design.roots) roots.push_back({sheet.path, sheet.uuid});
        const std::string name = FileNamePart(design.named);
        ModernSchematicReader reader(sink, merger, design.filesRead, variant);
        reader.ReadSchematics(roots, name.substr(0, name.size() - Extension(name).size()));
        design.titleBlock = FirstTitleBlock(reader.Walk());
        return reader.VariantNames();
    }
    if (!design.Found()) return {};
    const std::string& path = design.roots.front().path;
    // The file's contents, not its name, tell the format.
    switch (SchematicFormat::OfFile(path)) {
        case SchematicFormat::Kind::kModern: {
            ModernSchematicReader reader(sink, merger, design.filesRead, variant);
            reader.ReadSchematic(path);
            design.titleBlock = FirstTitleBlock(reader.Walk());
            return reader.VariantNames();
        }
        case SchematicFormat::Kind::kLegacy: {
            SchematicReader reader(sink, merger, design.filesRead);
            reader.ReadSchematic(path);
            design.titleBlock = FirstTitleBlock(reader.Walk());
            return {};
        }
        case SchematicFormat::Kind::kNone:
            break;
    }
    throw EngineError::NotASchematic(path);
}

}  // namespace korvinta
