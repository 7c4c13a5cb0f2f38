#pragma once

#include <string>

#include "EngineOptions.h"
#include "RunSink.h"

namespace korvinta {

// What one command asks of the engine: the design as the user named it and the options read once
// when the command began.
struct RunRequest {
    std::string design;
    EngineOptions options;
    RunSink& sink;
    // A variant the design does not have stops the run; otherwise the default one is used.
    bool unknownVariantStops = false;
};

}  // namespace korvinta
