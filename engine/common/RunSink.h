#pragma once

#include <string>

namespace korvinta {

// Where a run shows what it is doing: the status line and the log of the front-end that started it.
class RunSink {
public:
    virtual ~RunSink() = default;

    virtual void SetStatusText(const std::string& text) = 0;
    virtual void AppendLog(const std::string& line) = 0;
};

}  // namespace korvinta
