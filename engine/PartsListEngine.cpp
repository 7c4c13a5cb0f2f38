#include "PartsListEngine.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "AsciiText.h"
#include "ComponentMerger.h"
#include "DesignReader.h"
#include "EngineError.h"
#include "FieldColumns.h"
#include "FileNames.h"
#include "FilesRead.h"
#include "OutputGenerator.h"
#include "PartsTable.h"
#include "ProjectFile.h"
#include "SchematicFormat.h"
#include "TitleBlockReader.h"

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

std::string PartsListEngine::ProjectPath(const std::string& path) {
    const std::string extension = Extension(path);
    return path.substr(0, path.size() - extension.size()) + ".kicad_pro";
}

std::string PartsListEngine::TableFileBase(const std::string& design, const std::string& variant) {
    std::string base = BaseName(design);
    if (variant.empty()) return base;
    std::string name = variant;
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < ' ' ||
            std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    base.pop_back();
    return base + " (" + name + ").";
}

RunReport PartsListEngine::ReadDesign(const RunRequest& request, PartsTable& table,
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
    RunReport report;
    // A KiCad 10 project may list its top-level sheets instead of having one of its own name.
    const std::vector<ProjectFile::TopLevelSheet> sheets = DesignReader::TopLevelSheets(path);
    const bool listsSheets = !sheets.empty();
    report.schematicFound = listsSheets || FileExists(schematic);
    // Only KiCad 6 and later projects declare variants.
    if (listsSheets || SchematicFormat::OfFile(schematic) == SchematicFormat::Kind::kModern)
        report.variants = ProjectFile::Read(ProjectPath(path)).variants;
    // A name no file knows matches no variant record: reading for it reads the default variant.
    const std::vector<std::string> named = DesignReader::Read(path, schematic, sheets, sink, merger,
                                                              filesRead, request.options.variant);
    AddVariantsNamed(named, report.variants);
    report.variant = UsedVariant(request, report);
    return report;
}

void PartsListEngine::AddVariantsNamed(const std::vector<std::string>& names,
                                       std::vector<ProjectFile::Variant>& variants) {
    for (const std::string& name : names) {
        const auto declared =
            std::find_if(variants.begin(), variants.end(),
                         [&](const auto& variant) { return variant.name == name; });
        if (declared == variants.end()) variants.push_back({name, {}});
    }
}

std::string PartsListEngine::UsedVariant(const RunRequest& request, const RunReport& report) {
    const std::string& asked = request.options.variant;
    if (asked.empty() || !report.schematicFound) return {};
    for (const ProjectFile::Variant& variant : report.variants) {
        if (variant.name == asked) {
            request.sink.AppendLog("Вариант исполнения: " + asked);
            return asked;
        }
    }
    if (request.unknownVariantStops) throw EngineError::UnknownVariant(asked);
    request.sink.AppendLog("Вариант исполнения «" + asked + "» в проекте не найден, взят основной");
    return {};
}

RunReport PartsListEngine::ProcessFile(const RunRequest& request, PartsTable& table,
                                       FilesRead& filesRead) {
    RunReport report = ReadDesign(request, table, filesRead);
    if (report.schematicFound) GenerateOutputs(request, table, filesRead, report);
    return report;
}

RunReport PartsListEngine::GenerateAgain(const RunRequest& request, PartsTable& table,
                                         FilesRead& filesRead) {
    RunReport report;
    if (table.RowCount() < 2) return report;
    filesRead.Add(request.design);
    report.variant = request.options.variant;
    GenerateOutputs(request, table, filesRead, report);
    return report;
}

void PartsListEngine::GenerateOutputs(const RunRequest& request, PartsTable& table,
                                      const FilesRead& filesRead, RunReport& report) {
    const std::string base = TableFileBase(request.design, report.variant);
    OutputGenerator generator(request.sink, table, request.options, &filesRead);
    if ((request.options.perechen || request.options.perechenXlsx) && request.perechenRenderer) {
        // Generating again after the schematic has gone leaves the title block empty.
        const std::string schematic = SchematicPath(request.design);
        std::string projectName = FileNamePart(request.design);
        projectName.erase(projectName.size() - Extension(projectName).size());
        generator.DrawPerechenWith(
            *request.perechenRenderer,
            FileExists(schematic) ? TitleBlockReader::Read(schematic) : TitleBlock(), {},
            std::move(projectName));
    }
    report.tableFiles = generator.GenerateOutputs(base);
    report.outputFolder = FolderWithoutSeparator(base);
}

}  // namespace korvinta
