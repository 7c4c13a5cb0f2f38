#pragma once

#include <string>
#include <string_view>

#include "TitleBlock.h"

namespace korvinta {

// Reads the title block of one schematic file, KiCad 5 lines or KiCad 6 and later s-expressions,
// and nothing else of it: sub-sheets carry their own, which the documents do not use.
class TitleBlockReader {
public:
    // Throws EngineError::UnableToOpenFile.
    static TitleBlock Read(const std::string& path);
    static TitleBlock FromText(std::string_view text);

private:
    static TitleBlock FromLines(std::string_view text);
    static TitleBlock FromExpressions(std::string_view text);
};

}  // namespace korvinta
