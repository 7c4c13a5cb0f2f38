#include "PartsTable.h"

#include <algorithm>
#include <utility>

namespace korvinta {
namespace {

// Asks for a row's memory before it is needed, where the compiler offers a way.
void Prefetch(const PartsTable::Row* row) {
#if defined(__GNUC__) || defined(__clang__)
    const char* bytes = reinterpret_cast<const char*>(row);
    // Points less than a cache line apart, the last byte included, touch every line of the row.
    for (std::size_t offset = 0; offset < sizeof(PartsTable::Row); offset += 32) {
        __builtin_prefetch(bytes + offset);
    }
    __builtin_prefetch(bytes + sizeof(PartsTable::Row) - 1);
#else
    (void)row;
#endif
}

}  // namespace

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
    constexpr std::size_t kAhead = 12;  // rows fetched ahead: a large table is read at random
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k + kAhead < order.size()) Prefetch(&rows_[Index(order[k + kAhead])]);
        reordered.push_back(std::move(rows_[Index(order[k])]));
    }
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
