#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace korvinta {

// The parts list: row 0 is the header, rows 1.. hold a value, a quantity and a designator list.
// The window shows this very object; the engine reads and writes it cell by cell.
class PartsTable {
public:
    static constexpr int kColumnCount = 3;
    using Row = std::array<std::string, kColumnCount>;

    PartsTable();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return kColumnCount; }

    // Cuts the table back to its header row.
    void ClearComponents() { rows_.resize(1); }
    // Appends a row of empty cells and returns its index.
    int AppendRow();

    const std::string& Cell(int column, int row) const { return rows_[Index(row)][Index(column)]; }
    std::string& Cell(int column, int row) { return rows_[Index(row)][Index(column)]; }
    void SetCell(int column, int row, std::string text) { Cell(column, row) = std::move(text); }

    // Swaps the texts of two rows in one column.
    void Exchange(int column, int rowA, int rowB);
    // Puts component rows in a new order: order[k] is the old index of the row that becomes row k
    // + 1.
    void ReorderComponentRows(const std::vector<int>& order);
    // Moves a column, header text included, to another position; the ones between shift by one.
    void MoveColumn(int from, int to);

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    std::vector<Row> rows_;
};

}  // namespace korvinta
