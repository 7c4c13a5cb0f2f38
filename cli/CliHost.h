#pragma once

#include <ostream>

#include "EngineHost.h"

namespace korvinta {

// The batch front-end's side of the engine: log and status go to a stream, nothing is asked.
class CliHost : public EngineHost {
public:
    CliHost(EngineOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {}

    void SetStatusText(const std::string& text) override { out_ << text << '\n'; }
    void AppendLog(const std::string& line) override { out_ << line << '\n'; }
    EngineOptions Options() const override { return options_; }
    bool AskOpenOutputFolder() override { return false; }
    void OpenFolder(const std::string&) override {}

private:
    EngineOptions options_;
    std::ostream& out_;
};

}  // namespace korvinta
