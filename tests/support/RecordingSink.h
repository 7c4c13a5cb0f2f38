#pragma once

#include <string>
#include <vector>

#include "RunSink.h"

// Keeps what a run shows: the last status text and every log line.
class RecordingSink : public korvinta::RunSink {
public:
    std::string status;
    std::vector<std::string> log;

    void SetStatusText(const std::string& text) override { status = text; }
    void AppendLog(const std::string& line) override { log.push_back(line); }
};
