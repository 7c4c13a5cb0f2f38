#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "FieldColumns.h"

namespace korvinta {

// The parts list: row 0 is the header, rows 1.. hold a value, a quantity and a designator list,
// followed by the extra columns a run asks for. The window shows this very object; the engine
// reads and writes it cell by cell.
class PartsTable {
public:
    // Every table has these three columns; a run may add more after them.
    static constexpr int kBaseColumnCount = FieldColumns::kBaseColumnCount;
    // The cells of the three base columns of one row.
    using Row = std::array<std::string, kBaseColumnCount>;

    PartsTable();

    int RowCount() const { return rowCount_; }
    int ColumnCount() const { return columnCount_; }

    // Cuts the table back to its header row.
    void ClearComponents();
    // Gives the table the base columns in their designed order and one column per header text
    // after them, each headed by the text of its role, as a run fills them; every cell beyond the
    // columns kept is dropped. fields: the component field each extra column shows, by which
    // FieldColumn finds it; the header texts when not given.
    void SetExtraColumns(const std::vector<std::string>& headers,
                         const std::vector<std::string>& fields = {});
    // Appends a row of empty cells and returns its index.
    int AppendRow();

    const std::string& Cell(int column, int row) const { return cells_[Index(column, row)]; }
    std::string& Cell(int column, int row) { return cells_[Index(column, row)]; }
    void SetCell(int column, int row, std::string text) { Cell(column, row) = std::move(text); }

    // Swaps the texts of two rows in one column.
    void Exchange(int column, int rowA, int rowB);
    // Puts component rows in a new order: order[k] is the old index of the row that becomes row k
    // + 1.
    void ReorderComponentRows(const std::vector<int>& order);
    // Moves a column, header text included, to another position; the ones between shift by one.
    void MoveColumn(int from, int to);
    // Where the designator list stands: column 2 until the user moves the columns.
    int DesignatorColumn() const { return designatorColumn_; }
    // Where the quantities stand: column 1 until the user moves the columns.
    int QuantityColumn() const { return quantityColumn_; }
    // Where the values stand: column 0 until the user moves the columns.
    int ValueColumn() const { return valueColumn_; }
    // The column that shows the component field of this name (ASCII letters compared without
    // case, blanks around it ignored), wherever it stands and whatever its header says; -1 for
    // none, and for an empty name.
    int FieldColumn(std::string_view field) const;

private:
    std::size_t Index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount_) +
               static_cast<std::size_t>(column);
    }
    std::vector<std::string>::iterator RowBegin(int row) { return cells_.begin() + Index(0, row); }

    int columnCount_ = kBaseColumnCount;
    int rowCount_ = 1;
    int valueColumn_ = 0;
    int quantityColumn_ = 1;
    int designatorColumn_ = 2;
    std::vector<std::string> cells_;   // row by row
    std::vector<std::string> fields_;  // per column, in the order shown; empty for a base column
};

}  // namespace korvinta
