#include "PartsListEngine.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "AsciiText.h"
#include "ComponentMerger.h"
#include "DesignLocator.h"
#include "DesignReader.h"
#include "EngineError.h"
#include "FieldColumns.h"
#include "FileNames.h"
#include "OutputGenerator.h"
#include "PartsTable.h"

namespace korvinta {

// Carries out the engine's steps on a caller's table and design. ReadDesign clears both tables,
// locates the design and reads it through one merger for the table and, when asked, one for parts
// not fitted. It then settles the variant and the output base and logs listed fields no part
// carries. WriteOutputs places the base in the chosen folder and shields every file read and the
// named file from being replaced. GenerateAgain repeats the writing from the table as it stands.
RunReport PartsListEngine::ReadDesign(const RunRequest& request, PartsTable& table, Design& design,
                                      PartsTable* notFitted) {
    const std::string& path = request.design;
    RunSink& sink = request.sink;
    sink.SetStatusText("Открыт файл: " + FileNamePart(path));
    table.ClearComponents();
    // Resetting first drops the last run's design, so it holds nothing of that run if Locate
    // throws.
    design = {};
    design = DesignLocator::Locate(path);
    // The named path and any project file count as read, so no output file may be written over
    // them.
    design.filesRead.Add(path);
    if (!design.projectFile.empty()) design.filesRead.Add(design.projectFile);
    FieldColumns columns(request.options);
    table.SetExtraColumns(columns.Headers(), columns.Fields());
    if (notFitted) {
        notFitted->ClearComponents();
        notFitted->SetExtraColumns(columns.Headers(), columns.Fields());
    }
    // Built before the next line moves columns away. Without a not-fitted table it sits on the
    // main table but is never handed to merger.
    ComponentMerger notFittedMerger(notFitted ? *notFitted : table, sink,
                                    request.options.mergeComponents, columns);
    ComponentMerger merger(table, sink, request.options.mergeComponents, std::move(columns));
    if (notFitted) merger.SetNotFitted(&notFittedMerger);
    // A name no file knows matches no variant record: reading for it reads the default variant.
    const std::vector<std::string> named =
        DesignReader::Read(design, sink, merger, request.options.variant);
    AddVariantsNamed(named, design.variants);
    design.fieldNames = merger.FieldNames();
    // Skipped when the schematic was not found, so a missing design logs no unknown fields.
    if (design.Found()) LogFieldsNotFound(request.options, design.fieldNames, sink);
    design.variant = UsedVariant(request, design);
    design.outputBase = OutputBase(design, sink);
    return ReportOf(design);
}

void PartsListEngine::LogFieldsNotFound(const EngineOptions& options,
                                        const std::vector<Design::FieldName>& found,
                                        RunSink& sink) {
    std::vector<std::string> named = FieldColumns::ListedNames(options.extraFields);
    // A list of elements also needs its name and note fields, which are checked trimmed, blank
    // ones skipped.
    if (options.perechen || options.perechenXlsx) {
        for (const std::string* field : {&options.nameField, &options.noteField}) {
            if (!Trimmed(*field).empty()) named.emplace_back(Trimmed(*field));
        }
    }
    std::vector<std::string> logged;
    for (const std::string& name : named) {
        // Fields are matched whatever the case of their names.
        const auto same = [&](std::string_view other) {
            return EqualsIgnoringAsciiCase(Trimmed(other), name);
        };
        const bool carried = std::any_of(found.begin(), found.end(),
                                         [&](const Design::FieldName& f) { return same(f.name); });
        // A name found, or already logged in another case, is skipped: "Value" and "value" give
        // one log line.
        if (carried || std::any_of(logged.begin(), logged.end(), same)) continue;
        logged.push_back(name);
        sink.AppendLog("Поле «" + ShownControls(name) + "» не найдено ни у одного компонента");
    }
}

std::string PartsListEngine::OutputBase(const Design& design, RunSink& sink) {
    std::string clash;
    std::string base = DesignLocator::OutputBase(design, &clash);
    if (!clash.empty()) {
        const std::string name = FileNamePart(base);
        sink.AppendLog("Имя файлов варианта «" + ShownControls(design.variant) +
                       "» совпадает с именем файлов варианта «" + ShownControls(clash) +
                       "»: файлы названы «" + name.substr(0, name.size() - 1) + "»");
    }
    return base;
}

RunReport PartsListEngine::ReportOf(const Design& design) {
    RunReport report;
    report.schematicFound = design.Found();
    if (!report.schematicFound) report.missingFile = design.roots.front().path;
    report.variants = design.variants;
    report.variant = design.variant;
    return report;
}

void PartsListEngine::AddVariantsNamed(const std::vector<std::string>& names,
                                       std::vector<DesignVariant>& variants) {
    // Views of the names, looked up by hash as a design may name thousands; the room reserved
    // keeps the views of the declared ones valid while the list grows.
    variants.reserve(variants.size() + names.size());
    std::unordered_set<std::string_view> known;
    for (const DesignVariant& variant : variants) known.insert(variant.name);
    for (const std::string& name : names) {
        if (name.empty()) continue;  // (variant (name)) names none
        // insert's second is false for a name already declared or added, so each variant appears
        // once, the declared ones first in their order.
        if (known.insert(name).second) variants.push_back({name, {}});
    }
}

std::string PartsListEngine::UsedVariant(const RunRequest& request, const Design& design) {
    const std::string& asked = request.options.variant;
    // No variant is used when none was asked for or the schematic was not found; the empty name
    // returned means the default.
    if (asked.empty() || !design.Found()) return {};
    for (const DesignVariant& variant : design.variants) {
        if (variant.name == asked) {
            request.sink.AppendLog("Вариант исполнения: " + ShownControls(asked));
            return asked;
        }
    }
    // With unknownVariantStops set, the run ends in an error instead of falling back to the
    // default.
    if (request.unknownVariantStops) throw EngineError::UnknownVariant(ShownControls(asked));
    request.sink.AppendLog("Вариант исполнения «" + ShownControls(asked) +
                           "» в проекте не найден, взят основной");
    return {};
}

RunReport PartsListEngine::GenerateAgain(const RunRequest& request, PartsTable& table,
                                         const Design& design, const PartsTable* notFitted) {
    RunReport report;
    // A table with only its header row has nothing to write, and the report comes back empty.
    if (table.RowCount() < 2) return report;
    report.variant = design.variant;
    WriteOutputs(request, table, design, report, notFitted);
    return report;
}

void PartsListEngine::WriteOutputs(const RunRequest& request, PartsTable& table,
                                   const Design& design, RunReport& report,
                                   const PartsTable* notFitted) {
    const std::string base = OutputBaseIn(request.options.outputFolder, design.outputBase);
    // The named file is never replaced, even by a design no run has read.
    FilesRead inputs = design.filesRead;
    inputs.Add(design.named);
    OutputGenerator generator(request.sink, table, request.options, &inputs);
    if ((request.options.perechen || request.options.perechenXlsx) && request.perechenRenderer) {
        // ${PROJECTNAME}: the named file's name without its extension, as KiCad gives it.
        std::string projectName = FileNamePart(design.named);
        // Erases as many characters from the end as Extension returns, leaving the bare name.
        projectName.erase(projectName.size() - Extension(projectName).size());
        generator.DrawPerechenWith(*request.perechenRenderer, design.titleBlock,
                                   design.textVariables, std::move(projectName), notFitted);
    }
    report.tableFiles = generator.GenerateOutputs(base);
    // The folder reported is the base's, which is the output folder when one was named.
    report.outputFolder = FolderWithoutSeparator(base);
}

std::string PartsListEngine::OutputBaseIn(const std::string& folder, const std::string& base) {
    if (folder.empty()) return base;
    // A folder named for the files is made, as a build step's output folder is; one that cannot
    // be made fails at the first file written.
    std::error_code notMade;
    std::filesystem::create_directories(ToFsPath(folder), notMade);
    // Only the file part of base is kept, so "D:\boards\amp." with folder "out" gives "amp."
    // inside "out".
    return InFolder(folder, FileNamePart(base));
}

}  // namespace korvinta
