#pragma once

#include <string>

#include "EngineOptions.h"

namespace korvinta {

// What the engine needs from the window (or from the command-line front-end).
class EngineHost {
public:
    virtual ~EngineHost() = default;

    virtual void SetStatusText(const std::string& text) = 0;
    virtual void AppendLog(const std::string& line) = 0;
    // Read at the moment of use, so a run sees the options as they are then.
    virtual EngineOptions Options() const = 0;
    // The end-of-run question; true when the user wants the output folder opened.
    virtual bool AskOpenOutputFolder() = 0;
    virtual void OpenFolder(const std::string& folder) = 0;
};

}  // namespace korvinta
