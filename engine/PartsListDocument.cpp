#include "PartsListDocument.h"

#include "PartsListEngine.h"

namespace korvinta {

RunReport PartsListDocument::Process(const RunRequest& request) {
    RunReport report = Read(request);
    if (report.schematicFound)
        PartsListEngine::GenerateOutputs(request, table_, filesRead_, report);
    return report;
}

RunReport PartsListDocument::Read(const RunRequest& request) {
    variant_.clear();
    RunReport report = PartsListEngine::ReadDesign(request, table_, filesRead_);
    variant_ = report.variant;
    return report;
}

RunReport PartsListDocument::Generate(const RunRequest& request) {
    RunRequest asRead = request;
    asRead.options.variant = variant_;
    return PartsListEngine::GenerateAgain(asRead, table_, filesRead_);
}

}  // namespace korvinta
