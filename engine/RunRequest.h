#pragma once

#include <string>

#include "EngineOptions.h"
#include "RunSink.h"

namespace korvinta {

class PerechenRenderer;

// What one command asks of the engine: the design as the user named it and the options read once
// when the command began.
struct RunRequest {
    std::string design;
    EngineOptions options;
    RunSink& sink;
    // Draws the list of elements when the options ask for it; a front-end without one writes none.
    PerechenRenderer* perechenRenderer = nullptr;
    // A variant the design does not have stops the run; otherwise the default one is used.
    bool unknownVariantStops = false;
};

}  // namespace korvinta
