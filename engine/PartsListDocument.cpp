/*
 * Runs the engine's steps on the document's own table, design and not-fitted table; Process writes
 * outputs only when the schematic was found.
 */
#include "PartsListDocument.h"

#include "PartsListEngine.h"

namespace korvinta {

RunReport PartsListDocument::Process(const RunRequest& request) {
    RunReport report = Read(request);
    if (report.schematicFound)
        PartsListEngine::WriteOutputs(request, table_, design_, report, &notFitted_);
    return report;
}

RunReport PartsListDocument::Read(const RunRequest& request) {
    return PartsListEngine::ReadDesign(request, table_, design_, &notFitted_);
}

RunReport PartsListDocument::Generate(const RunRequest& request) {
    return PartsListEngine::GenerateAgain(request, table_, design_, &notFitted_);
}

}  // namespace korvinta
