#include "PartsListEngine.h"

#include <utility>

#include "AsciiText.h"
#include "ComponentMerger.h"
#include "EngineHost.h"
#include "FieldColumns.h"
#include "FileNames.h"
#include "ModernSchematicReader.h"
#include "OutputGenerator.h"
#include "PartsTable.h"
#include "SchematicReader.h"

namespace korvinta {

std::string PartsListEngine::SchematicPath(const std::string& path) {
    // A project's root schematic shares its name: amp.pro -> amp.sch, amp.kicad_pro ->
    // amp.kicad_sch.
    const std::string extension = AsciiLower(Extension(path));
    if (extension == ".pro") return path.substr(0, path.size() - 3) + "sch";
    if (extension == ".kicad_pro")
        return path.substr(0, path.size() - extension.size()) + ".kicad_sch";
    return path;
}

void PartsListEngine::ProcessFile(const std::string& path) {
    host_.SetStatusText("Открыт файл: " + FileNamePart(path));
    table_.ClearComponents();
    filesRead_.Clear();
    filesRead_.Add(path);
    FieldColumns columns(host_.Options());
    table_.SetExtraColumns(columns.Headers());
    const std::string schematic = SchematicPath(path);
    ComponentMerger merger(table_, host_, std::move(columns));
    // The file's contents, not its name, tell the format: KiCad 6 and later write s-expressions.
    if (ModernSchematicReader::HoldsModernSchematic(schematic)) {
        ModernSchematicReader(host_, merger, filesRead_).ReadSchematic(schematic);
    } else {
        SchematicReader(host_, merger, filesRead_).ReadSchematic(schematic);
    }
    if (FileExists(schematic)) {
        OutputGenerator(host_, table_, &filesRead_).GenerateOutputs(BaseName(path));
    }
}

void PartsListEngine::GenerateAgain(const std::string& lastFile) {
    if (table_.RowCount() < 2) return;
    filesRead_.Add(lastFile);
    OutputGenerator(host_, table_, &filesRead_).GenerateOutputs(BaseName(lastFile));
}

}  // namespace korvinta
