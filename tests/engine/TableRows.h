#pragma once

#include <string>
#include <vector>

#include "PartsTable.h"

// The component rows of a table as "value|quantity|designators|extra columns..." texts, for
// readable expectations.
inline std::vector<std::string> TableRows(const korvinta::PartsTable& table) {
    std::vector<std::string> rows;
    for (int row = 1; row < table.RowCount(); ++row) {
        std::string text = table.Cell(0, row);
        for (int column = 1; column < table.ColumnCount(); ++column) {
            text += "|" + table.Cell(column, row);
        }
        rows.push_back(std::move(text));
    }
    return rows;
}
