#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "PerechenDocument.h"

namespace korvinta {

// The list of elements as a workbook to correct before signing: its rows as the PDF draws them,
// a text wrapped over several rows in one cell, in four columns of the form's proportions,
// printable on A4; the title block's texts on a second worksheet.
class PerechenWorkbook {
public:
    struct Line {
        std::array<std::string, 4> cells;  // designator, name, quantity, note
        bool heading = false;
    };

    // The document's rows, the rows that continue an entry joined to it, line by line.
    static std::vector<Line> Lines(const PerechenDocument& document);
    // Writes the workbook as the new file `file`; `path` names it in error texts. Throws
    // EngineError, also for a text beyond a cell's limit.
    static void Write(const PerechenDocument& document, const std::filesystem::path& file,
                      const std::string& path);
};

}  // namespace korvinta
