#pragma once

#include <string>
#include <vector>

#include "PartsTable.h"

// The component rows of a table as "value|quantity|designators" texts, for readable expectations.
inline std::vector<std::string> TableRows(const korvinta::PartsTable& table) {
    std::vector<std::string> rows;
    for (int row = 1; row < table.RowCount(); ++row) {
        rows.push_back(table.Cell(0, row) + "|" + table.Cell(1, row) + "|" + table.Cell(2, row));
    }
    return rows;
}
