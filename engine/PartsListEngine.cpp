#include "PartsListEngine.h"

#include <algorithm>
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

RunReport PartsListEngine::ReadDesign(const RunRequest& request, PartsTable& table, Design& design,
                                      PartsTable* notFitted) {
    const std::string& path = request.design;
    RunSink& sink = request.sink;
    sink.SetStatusText("Открыт файл: " + FileNamePart(path));
    table.ClearComponents();
    design = {};
    design = DesignLocator::Locate(path);
    design.filesRead.Add(path);
    if (!design.projectFile.empty()) design.filesRead.Add(design.projectFile);
    FieldColumns columns(request.options);
    table.SetExtraColumns(columns.Headers(), columns.Fields());
    if (notFitted) {
        notFitted->ClearComponents();
        notFitted->SetExtraColumns(columns.Headers(), columns.Fields());
    }
    ComponentMerger notFittedMerger(notFitted ? *notFitted : table, sink,
                                    request.options.mergeComponents, columns);
    ComponentMerger merger(table, sink, request.options.mergeComponents, std::move(columns));
    if (notFitted) merger.SetNotFitted(&notFittedMerger);
    // A name no file knows matches no variant record: reading for it reads the default variant.
    const std::vector<std::string> named =
        DesignReader::Read(design, sink, merger, request.options.variant);
    AddVariantsNamed(named, design.variants);
    design.fieldNames = merger.FieldNames();
    if (design.Found()) LogFieldsNotFound(request.options, design.fieldNames, sink);
    design.variant = UsedVariant(request, design);
    design.outputBase = OutputBase(design, sink);
    return ReportOf(design);
}

void PartsListEngine::LogFieldsNotFound(const EngineOptions& options,
                                        const std::vector<Design::FieldName>& found,
                                        RunSink& sink) {
    std::vector<std::string> named = FieldColumns::ListedNames(options.extraFields);
    if (options.perechen) {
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
    for (const std::string& name : names) {
        if (name.empty()) continue;  // (variant (name)) names none
        const auto declared =
            std::find_if(variants.begin(), variants.end(),
                         [&](const auto& variant) { return variant.name == name; });
        if (declared == variants.end()) variants.push_back({name, {}});
    }
}

std::string PartsListEngine::UsedVariant(const RunRequest& request, const Design& design) {
    const std::string& asked = request.options.variant;
    if (asked.empty() || !design.Found()) return {};
    for (const DesignVariant& variant : design.variants) {
        if (variant.name == asked) {
            request.sink.AppendLog("Вариант исполнения: " + ShownControls(asked));
            return asked;
        }
    }
    if (request.unknownVariantStops) throw EngineError::UnknownVariant(ShownControls(asked));
    request.sink.AppendLog("Вариант исполнения «" + ShownControls(asked) +
                           "» в проекте не найден, взят основной");
    return {};
}

RunReport PartsListEngine::GenerateAgain(const RunRequest& request, PartsTable& table,
                                         const Design& design, const PartsTable* notFitted) {
    RunReport report;
    if (table.RowCount() < 2) return report;
    report.variant = design.variant;
    WriteOutputs(request, table, design, report, notFitted);
    return report;
}

void PartsListEngine::WriteOutputs(const RunRequest& request, PartsTable& table,
                                   const Design& design, RunReport& report,
                                   const PartsTable* notFitted) {
    // The named file is never replaced, even by a design no run has read.
    FilesRead inputs = design.filesRead;
    inputs.Add(design.named);
    OutputGenerator generator(request.sink, table, request.options, &inputs);
    if (request.options.perechen && request.perechenRenderer)
        generator.DrawPerechenWith(*request.perechenRenderer, design.titleBlock, notFitted);
    report.tableFiles = generator.GenerateOutputs(design.outputBase);
    report.outputFolder = FolderWithoutSeparator(design.outputBase);
}

}  // namespace korvinta
