#pragma once

#include <functional>
#include <string>
#include <utility>

#include "RunSink.h"

namespace korvinta {

// Shows a run's status and log lines in the window as they come.
class WindowSink : public RunSink {
public:
    using Show = std::function<void(const std::string&)>;

    WindowSink(Show status, Show log) : status_(std::move(status)), log_(std::move(log)) {}

    void SetStatusText(const std::string& text) override { status_(text); }
    void AppendLog(const std::string& line) override { log_(line); }

private:
    Show status_;
    Show log_;
};

}  // namespace korvinta
