/*
 * Brings the parts table to its finished form in place. Each row's designator list is split,
 * ordered by the number in each designator and rejoined with ", " after every entry; that trailing
 * separator is removed later by TidyCells. Rows can be reordered by the text of one column, every
 * cell can be trimmed of blanks and one trailing comma, and designator lists can be collapsed into
 * ranges or expanded from them. The designator column is looked up on each call, so columns moved
 * by the user are followed.
 */
#include "TableFinisher.h"

#include <algorithm>
#include <string>
#include <vector>

#include "AsciiText.h"
#include "DesignatorRanges.h"
#include "EngineError.h"
#include "ExchangeSortOrder.h"
#include "IntegerText.h"
#include "NaturalOrderKey.h"
#include "PartsTable.h"
#include "RunSink.h"
#include "TextOrder.h"

namespace korvinta {
namespace {

// The entries of a designator list up to the first empty one; runs of commas separate like one.
void DesignatorEntries(std::string_view list, std::vector<std::string_view>& entries) {
    entries.clear();
    std::size_t i = 0;
    while (i < list.size()) {
        if (list[i] == ',') {
            ++i;
            continue;
        }
        // find gives npos when no comma follows, and min turns that into the list's end.
        const std::size_t end = std::min(list.find(',', i), list.size());
        const std::string_view entry = Trimmed(list.substr(i, end - i));
        // An entry of blanks only, as in "R1, ,R2", ends the list there, so R2 is not returned.
        if (entry.empty()) break;
        entries.push_back(entry);
        i = end;
    }
}

}  // namespace

// Digits are joined in order and every other character is skipped: for Q2_3 the number goes 2,
// then 23. Once the value passes the int32 maximum, as for R9999999999 at its tenth digit,
// tooLarge stays set and the result comes from StrToInt on the gathered digits instead. That path
// is also taken when there are no digits at all.
std::int32_t TableFinisher::DesignatorNumber(std::string_view designator) {
    std::uint64_t number = 0;
    bool digits = false;
    bool tooLarge = false;
    for (const char c : designator) {
        if (c < '0' || c > '9') continue;
        digits = true;
        number = number * 10 + std::uint64_t(c - '0');
        tooLarge = tooLarge || number > 2147483647;
        if (tooLarge) number = 0;  // keeps the sum from wrapping; the error tells the digits
    }
    if (digits && !tooLarge) return static_cast<std::int32_t>(number);
    std::string all;
    std::copy_if(designator.begin(), designator.end(), std::back_inserter(all),
                 [](char c) { return c >= '0' && c <= '9'; });
    return StrToInt(all);  // reports the digits as the invalid integer
}

void TableFinisher::SortDesignators() {
    for (int row = 1; row < table_.RowCount(); ++row) SortDesignatorsOfRow(row);
}

void TableFinisher::SortDesignatorsOfRow(int row) {
    std::vector<std::string_view>& entries = entries_;
    const int column = table_.DesignatorColumn();
    // The entries are views into the cell itself, so the new list is built in a separate string
    // and the cell is replaced only at the end.
    DesignatorEntries(table_.Cell(column, row), entries);
    std::vector<int> order;  // empty while the entries keep their order
    // With fewer than two entries there is nothing to order, and the entries keep their place.
    if (entries.size() >= 2) {
        // Numbers are taken in list order, so the first entry without one is the one reported.
        std::vector<std::int32_t>& numbers = numbers_;
        numbers.clear();
        for (const auto entry : entries) {
            try {
                numbers.push_back(DesignatorNumber(entry));
            } catch (const EngineError&) {
                // Only an entry with no digit at all is logged; an entry whose number is too large
                // still passes the error on, unlogged.
                const bool unnumbered = std::none_of(entry.begin(), entry.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
                if (sink_ && unnumbered) {
                    sink_->AppendLog("Обозначение без номера: " + std::string(entry));
                }
                throw;
            }
        }
        // order[k] is the index of the entry placed at position k.
        order = ExchangeSortOrder(numbers);
    }
    std::string sorted;
    sorted.reserve(table_.Cell(column, row).size() + entries.size());
    // Every entry, the last included, is followed by ", ". For "R3, R1,, R2", with the entries
    // placed by ascending number, the cell becomes "R1, R2, R3, ".
    for (std::size_t k = 0; k < entries.size(); ++k) {
        sorted += entries[order.empty() ? k : std::size_t(order[k])];
        sorted += ", ";
    }
    table_.SetCell(column, row, std::move(sorted));
}

void TableFinisher::SortRowsByColumn(int column, bool naturalOrder) {
    // The 1-based column is clamped into range, so 0 gives column 0 and a value past the last
    // column gives the last column.
    const int sortColumn = std::clamp(column, 1, table_.ColumnCount()) - 1;
    std::vector<const std::string*> texts;
    texts.reserve(std::size_t(table_.RowCount()));
    std::vector<std::string> naturalKeys;
    // Reserving a key for every row up front keeps push_back from reallocating, which would
    // invalidate the pointers to keys already stored in texts.
    if (naturalOrder) naturalKeys.reserve(std::size_t(table_.RowCount()));
    for (int row = 1; row < table_.RowCount(); ++row) {
        const std::string& text = table_.Cell(sortColumn, row);
        // A text without digits is its own key.
        const bool keyed = naturalOrder && text.find_first_of("0123456789") != std::string::npos;
        if (keyed) naturalKeys.push_back(NaturalOrderKey(text));
        // texts[k] stands for row k + 1, because the header row is skipped.
        texts.push_back(keyed ? &naturalKeys.back() : &text);
    }
    TextOrder ascending = AscendingTextOrder(texts);
    std::vector<int> order = ExchangeSortOfRuns(std::move(ascending.ascending), ascending.runEnds);
    // Converts text indices back to table row numbers, the form ReorderComponentRows expects.
    for (int& index : order) ++index;
    table_.ReorderComponentRows(order);
}

void TableFinisher::TidyCells() {
    // The header row is tidied too.
    for (int row = 0; row < table_.RowCount(); ++row) {
        for (int column = 0; column < table_.ColumnCount(); ++column) {
            std::string& cell = table_.Cell(column, row);
            std::string_view text = Trimmed(cell);
            // Only one trailing comma is removed: "R1, R2, " becomes "R1, R2".
            if (!text.empty() && text.back() == ',')
                text = Trimmed(text.substr(0, text.size() - 1));
            // The cell is reassigned only when something was cut. The new string is built from the
            // view before the assignment overwrites the cell.
            if (text.size() != cell.size()) cell = std::string(text);
        }
    }
}

void TableFinisher::CollapseRanges(std::string_view sign) {
    const int column = table_.DesignatorColumn();
    // Row 0, the header, is left as it is.
    for (int row = 1; row < table_.RowCount(); ++row)
        table_.SetCell(column, row, DesignatorRanges::Collapse(table_.Cell(column, row), sign));
}

void TableFinisher::ExpandRanges(std::string_view sign) {
    const int column = table_.DesignatorColumn();
    for (int row = 1; row < table_.RowCount(); ++row)
        table_.SetCell(column, row, DesignatorRanges::Expand(table_.Cell(column, row), sign));
}

}  // namespace korvinta
