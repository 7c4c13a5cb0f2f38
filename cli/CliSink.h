#pragma once

#include <ostream>

#include "RunSink.h"

namespace korvinta {

// The batch front-end's status and log: both go to a stream.
class CliSink : public RunSink {
public:
    explicit CliSink(std::ostream& out) : out_(out) {}

    void SetStatusText(const std::string& text) override { out_ << text << '\n'; }
    void AppendLog(const std::string& line) override { out_ << line << '\n'; }

private:
    std::ostream& out_;
};

}  // namespace korvinta
