#include "PartsTable.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace korvinta {

namespace {

const std::array<std::string, PartsTable::kBaseColumnCount> kBaseHeaders = {
    "Название", "Количество", "Обозначение"};

}  // namespace

PartsTable::PartsTable() : cells_(kBaseHeaders.begin(), kBaseHeaders.end()) {}

void PartsTable::ClearComponents() {
    cells_.resize(std::size_t(columnCount_));
    rowCount_ = 1;
}

void PartsTable::SetExtraColumns(const std::vector<std::string>& headers) {
    const int columns = kBaseColumnCount + static_cast<int>(headers.size());
    if (columns != columnCount_) {
        std::vector<std::string> cells;
        cells.reserve(std::size_t(rowCount_) * std::size_t(columns));
        const int kept = std::min(columns, columnCount_);
        for (int row = 0; row < rowCount_; ++row) {
            std::move(RowBegin(row), RowBegin(row) + kept, std::back_inserter(cells));
            cells.resize(cells.size() + std::size_t(columns - kept));
        }
        cells_ = std::move(cells);
        columnCount_ = columns;
    }
    for (std::size_t k = 0; k < headers.size(); ++k) {
        SetCell(kBaseColumnCount + static_cast<int>(k), 0, headers[k]);
    }
    // The base headers stay as the user ordered them, unless an extra column had been moved among
    // them: then they are the designed ones again.
    if (!std::is_permutation(RowBegin(0), RowBegin(0) + kBaseColumnCount, kBaseHeaders.begin())) {
        std::copy(kBaseHeaders.begin(), kBaseHeaders.end(), RowBegin(0));
    }
}

int PartsTable::AppendRow() {
    cells_.resize(cells_.size() + std::size_t(columnCount_));
    return rowCount_++;
}

void PartsTable::Exchange(int column, int rowA, int rowB) {
    std::swap(Cell(column, rowA), Cell(column, rowB));
}

void PartsTable::ReorderComponentRows(const std::vector<int>& order) {
    std::vector<std::string> reordered;
    reordered.reserve(cells_.size());
    std::move(RowBegin(0), RowBegin(1), std::back_inserter(reordered));
    for (int old : order)
        std::move(RowBegin(old), RowBegin(old + 1), std::back_inserter(reordered));
    cells_ = std::move(reordered);
}

void PartsTable::MoveColumn(int from, int to) {
    if (from == to) return;
    for (int row = 0; row < rowCount_; ++row) {
        const auto cells = RowBegin(row);
        if (from < to) {
            std::rotate(cells + from, cells + from + 1, cells + to + 1);
        } else {
            std::rotate(cells + to, cells + from, cells + from + 1);
        }
    }
}

}  // namespace korvinta
