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
};

}  // namespace korvinta
