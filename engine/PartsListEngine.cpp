#include "PartsListEngine.h"

#include "AsciiText.h"
#include "ComponentMerger.h"
#include "EngineHost.h"
#include "FileNames.h"
#include "OutputGenerator.h"
#include "PartsTable.h"
#include "SchematicReader.h"

namespace korvinta {

std::string PartsListEngine::SchematicPath(const std::string& path) {
    if (AsciiLower(Extension(path)) != ".pro") return path;
    return path.substr(0, path.size() - 3) + "sch";
}

void PartsListEngine::ProcessFile(const std::string& path) {
    host_.SetStatusText("Открыт файл: " + FileNamePart(path));
    table_.ClearComponents();
    filesRead_.Clear();
    filesRead_.Add(path);
    const std::string schematic = SchematicPath(path);
    ComponentMerger merger(table_, host_);
    SchematicReader(host_, merger, filesRead_).ReadSchematic(schematic);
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
