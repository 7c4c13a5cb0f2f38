#include "PartsListEngine.h"

#include <utility>

#include "AsciiText.h"
#include "ComponentMerger.h"
#include "DesignReader.h"
#include "FieldColumns.h"
#include "FileNames.h"
#include "FilesRead.h"
#include "OutputGenerator.h"
#include "PartsTable.h"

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

RunReport PartsListEngine::ProcessFile(const RunRequest& request, PartsTable& table,
                                       FilesRead& filesRead) {
    const std::string& path = request.design;
    RunSink& sink = request.sink;
    sink.SetStatusText("Открыт файл: " + FileNamePart(path));
    table.ClearComponents();
    filesRead.Clear();
    filesRead.Add(path);
    FieldColumns columns(request.options);
    table.SetExtraColumns(columns.Headers());
    const std::string schematic = SchematicPath(path);
    ComponentMerger merger(table, sink, request.options.mergeComponents, std::move(columns));
    DesignReader::Read(path, schematic, sink, merger, filesRead, request.options.variant);
    RunReport report;
    report.schematicFound = FileExists(schematic);
    if (report.schematicFound) GenerateOutputs(request, table, filesRead, report);
    return report;
}

RunReport PartsListEngine::GenerateAgain(const RunRequest& request, PartsTable& table,
                                         FilesRead& filesRead) {
    RunReport report;
    if (table.RowCount() < 2) return report;
    filesRead.Add(request.design);
    GenerateOutputs(request, table, filesRead, report);
    return report;
}

void PartsListEngine::GenerateOutputs(const RunRequest& request, PartsTable& table,
                                      const FilesRead& filesRead, RunReport& report) {
    const std::string base = BaseName(request.design);
    report.tableFiles =
        OutputGenerator(request.sink, table, request.options, &filesRead).GenerateOutputs(base);
    report.outputFolder = FolderWithoutSeparator(base);
}

}  // namespace korvinta
