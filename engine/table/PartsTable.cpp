#include "PartsTable.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "AsciiText.h"

namespace korvinta {
namespace {

// Asks for a row's memory before it is needed, where the compiler offers a way.
void Prefetch(const std::string* cells, std::size_t count) {
#if defined(__GNUC__) || defined(__clang__)
    const char* bytes = reinterpret_cast<const char*>(cells);
    const std::size_t size = count * sizeof(std::string);
    // Points less than a cache line apart, the last byte included, touch every line of the row.
    for (std::size_t offset = 0; offset < size; offset += 32) __builtin_prefetch(bytes + offset);
    __builtin_prefetch(bytes + size - 1);
#else
    (void)cells;
    (void)count;
#endif
}

const std::array<std::string, PartsTable::kBaseColumnCount> kBaseHeaders = {
    "Название", "Количество", "Обозначение"};

}  // namespace

PartsTable::PartsTable()
    : cells_(kBaseHeaders.begin(), kBaseHeaders.end()), fields_(kBaseHeaders.size()) {}

void PartsTable::ClearComponents() {
    cells_.resize(std::size_t(columnCount_));
    rowCount_ = 1;
}

void PartsTable::SetExtraColumns(const std::vector<std::string>& headers,
                                 const std::vector<std::string>& fields) {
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
    // A run fills the columns by role, whatever order the user had moved them into.
    std::copy(kBaseHeaders.begin(), kBaseHeaders.end(), RowBegin(0));
    fields_.assign(kBaseHeaders.size(), std::string());
    for (std::size_t k = 0; k < headers.size(); ++k) {
        SetCell(kBaseColumnCount + static_cast<int>(k), 0, headers[k]);
        fields_.push_back(k < fields.size() ? fields[k] : headers[k]);
    }
    valueColumn_ = 0;
    quantityColumn_ = 1;
    designatorColumn_ = 2;
}

int PartsTable::FieldColumn(std::string_view field) const {
    const std::string_view name = Trimmed(field);
    if (name.empty()) return -1;
    for (std::size_t column = 0; column < fields_.size(); ++column) {
        if (!fields_[column].empty() && EqualsIgnoringAsciiCase(Trimmed(fields_[column]), name))
            return static_cast<int>(column);
    }
    return -1;
}

int PartsTable::AppendRow() {
    cells_.resize(cells_.size() + std::size_t(columnCount_));
    return rowCount_++;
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
    std::vector<bool> traced(static_cast<std::size_t>(rowCount_));
    for (int start = 1; start < rowCount_; ++start) {
        if (traced[std::size_t(start)]) continue;
        for (int at = start; !traced[std::size_t(at)]; at = order[std::size_t(at - 1)]) {
            traced[std::size_t(at)] = true;
            path.push_back(at);
        }
        cycleEnds.push_back(path.size());
    }
    constexpr std::size_t kAhead = 12;  // rows fetched ahead: a large table is read at random
    const auto columns = std::size_t(columnCount_);
    std::vector<std::string> first(columns);
    std::size_t k = 0;
    for (const std::size_t end : cycleEnds) {
        std::move(RowBegin(path[k]), RowBegin(path[k]) + columns, first.begin());
        for (; k + 1 < end; ++k) {
            if (k + kAhead < path.size()) Prefetch(&*RowBegin(path[k + kAhead]), columns);
            std::move(RowBegin(path[k + 1]), RowBegin(path[k + 1]) + columns, RowBegin(path[k]));
        }
        std::move(first.begin(), first.end(), RowBegin(path[k]));
        ++k;
    }
}

void PartsTable::MoveColumn(int from, int to) {
    if (from == to) return;
    // Where a column at `position` stands once the one at `from` has moved to `to`.
    const auto moved = [from, to](int position) {
        if (position == from) return to;
        if (from < position && position <= to) return position - 1;
        if (to <= position && position < from) return position + 1;
        return position;
    };
    valueColumn_ = moved(valueColumn_);
    quantityColumn_ = moved(quantityColumn_);
    designatorColumn_ = moved(designatorColumn_);
    if (from < to) {
        std::rotate(fields_.begin() + from, fields_.begin() + from + 1, fields_.begin() + to + 1);
    } else {
        std::rotate(fields_.begin() + to, fields_.begin() + from, fields_.begin() + from + 1);
    }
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
