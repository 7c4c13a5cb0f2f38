#include "DesignReader.h"

#include "EngineError.h"
#include "FileNames.h"
#include "ModernSchematicReader.h"
#include "SchematicFormat.h"
#include "SchematicReader.h"

namespace korvinta {

void DesignReader::Read(const std::string& path, RunSink& sink, ComponentMerger& merger,
                        FilesRead& filesRead, const std::string& variant) {
    if (!FileExists(path)) return;
    // The file's contents, not its name, tell the format.
    switch (SchematicFormat::OfFile(path)) {
        case SchematicFormat::Kind::kModern:
            ModernSchematicReader(sink, merger, filesRead, variant).ReadSchematic(path);
            break;
        case SchematicFormat::Kind::kLegacy:
            SchematicReader(sink, merger, filesRead).ReadSchematic(path);
            break;
        case SchematicFormat::Kind::kNone:
            throw EngineError::NotASchematic(path);
    }
}

}  // namespace korvinta
