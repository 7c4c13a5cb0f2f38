#pragma once

#include <ostream>
#include <string>
#include <utility>

#include "RunSink.h"

namespace korvinta {

// The batch front-end's status and log: both go to a stream, each line once. A run names the file
// it opens in its status text and, when that is the schematic, in its first log line too.
class CliSink : public RunSink {
public:
    explicit CliSink(std::ostream& out) : out_(out) {}

    void SetStatusText(const std::string& text) override {
        out_ << text << '\n';
        status_ = text;
    }
    void AppendLog(const std::string& line) override {
        if (line != std::exchange(status_, {})) out_ << line << '\n';
    }

private:
    std::ostream& out_;
    std::string status_;  // printed last, with no log line since
};

}  // namespace korvinta
