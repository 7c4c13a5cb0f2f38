#include "PartsTable.h"

#include <algorithm>
#include <utility>

namespace korvinta {

PartsTable::PartsTable() : rows_{Row{"Название", "Количество", "Обозначение"}} {}

int PartsTable::AppendRow() {
    rows_.emplace_back();
    return RowCount() - 1;
}

void PartsTable::Exchange(int column, int rowA, int rowB) {
    std::swap(Cell(column, rowA), Cell(column, rowB));
}

void PartsTable::ReorderComponentRows(const std::vector<int>& order) {
    std::vector<Row> reordered;
    reordered.reserve(rows_.size());
    reordered.push_back(std::move(rows_[0]));
    for (int old : order) reordered.push_back(std::move(rows_[Index(old)]));
    rows_ = std::move(reordered);
}

void PartsTable::MoveColumn(int from, int to) {
    if (from == to) return;
    for (auto& row : rows_) {
        if (from < to) {
            std::rotate(row.begin() + from, row.begin() + from + 1, row.begin() + to + 1);
        } else {
            std::rotate(row.begin() + to, row.begin() + from, row.begin() + from + 1);
        }
    }
}

}  // namespace korvinta
