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
    // In place, along the permutation's cycles: a second table would cost more in fresh memory
    // than the moves. The cycles are traced first, so that the moves can fetch rows ahead.
    std::vector<int> path;  // each cycle's rows, the row that takes the next one's text first
    std::vector<std::size_t> cycleEnds;
    path.reserve(order.size());
    std::vector<bool> traced(rows_.size());
    for (std::size_t start = 1; start < rows_.size(); ++start) {
        if (traced[start]) continue;
        for (std::size_t at = start; !traced[at]; at = Index(order[at - 1])) {
            traced[at] = true;
            path.push_back(int(at));
        }
        cycleEnds.push_back(path.size());
    }
    constexpr std::size_t kAhead = 12;  // rows fetched ahead: a large table is read at random
    std::size_t k = 0;
    for (const std::size_t end : cycleEnds) {
        Row first = std::move(rows_[Index(path[k])]);
        for (; k + 1 < end; ++k) {
            if (k + kAhead < path.size()) Prefetch(&rows_[Index(path[k + kAhead])]);
            rows_[Index(path[k])] = std::move(rows_[Index(path[k + 1])]);
        }
        rows_[Index(path[k])] = std::move(first);
        ++k;
    }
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
