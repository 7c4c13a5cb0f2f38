#pragma once

#include "EngineHost.h"

// A host that shows nothing and asks nothing, with options set by the benchmark.
class NullHost : public korvinta::EngineHost {
public:
    korvinta::EngineOptions options;

    void SetStatusText(const std::string&) override {}
    void AppendLog(const std::string&) override {}
    korvinta::EngineOptions Options() const override { return options; }
    bool AskOpenOutputFolder() override { return false; }
    void OpenFolder(const std::string&) override {}
};
