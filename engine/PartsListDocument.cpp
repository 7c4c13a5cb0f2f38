#include "PartsListDocument.h"

#include "PartsListEngine.h"

namespace korvinta {

RunReport PartsListDocument::Process(const RunRequest& request) {
    return PartsListEngine::ProcessFile(request, table_, filesRead_);
}

RunReport PartsListDocument::Generate(const RunRequest& request) {
    return PartsListEngine::GenerateAgain(request, table_, filesRead_);
}

}  // namespace korvinta
