#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace korvinta {

class RunSink;
class PartsTable;

// Puts the parts table in order before it is written: designators by number, rows by a column,
// and every cell tidied into its final form.
class TableFinisher {
public:
    // sink, when given, hears of a designator without a number before the error is raised.
    explicit TableFinisher(PartsTable& table, RunSink* sink = nullptr)
        : table_(table), sink_(sink) {}

    // The designator's decimal digits, wherever they stand, as one number (U1A -> 1, Q2_3 -> 23).
    static std::int32_t DesignatorNumber(std::string_view designator);

    void SortDesignators();
    // column: 1 to the number of columns, as the sort-column option counts. naturalOrder: runs of
    // digits compare by their value (R2 before R10).
    void SortRowsByColumn(int column, bool naturalOrder = false);
    void TidyCells();
    // Runs of designators as ranges (R1, R2, R3 -> R1-R3), after tidying; and back, before the
    // designators of a table finished so are sorted again.
    void CollapseRanges(std::string_view sign);
    void ExpandRanges(std::string_view sign);

private:
    void SortDesignatorsOfRow(int row);

    PartsTable& table_;
    RunSink* sink_;
    // Kept between rows so that sorting a table allocates once, not once per row.
    std::vector<std::string_view> entries_;
    std::vector<std::int32_t> numbers_;
};

}  // namespace korvinta
