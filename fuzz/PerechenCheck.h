#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CellWrapper.h"
#include "PerechenDocument.h"
#include "PerechenLayout.h"
#include "PerechenRenderer.h"

// The rows of a list of elements as a reader takes them, checked on the way: every text fits its
// column, sheets hold no more rows than their form and neither begin nor end with a blank row,
// no heading stands over nothing, no sheet ends before an entry that would have fitted on it, and
// each entry's rows follow its first, which holds the quantity.
namespace perechen_check {

using korvinta::PerechenRow;
using Layout = korvinta::PerechenLayout;

// A character 1 to 2.55 mm wide, as 3.5 mm letters are; continuation bytes of UTF-8 take no
// room.
inline korvinta::CellWrapper::Measure CharacterWidths(double width) {
    return [width](std::string_view text) {
        double sum = 0;
        for (const char c : text) sum += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? width : 0;
        return sum;
    };
}

// An entry of the list as its rows show it.
struct Entry {
    std::string designators;
    std::string quantity;
    std::string name;
    std::string note;
    std::size_t firstSheet = 0;  // of its heading, when it has one
    std::size_t lastSheet = 0;
    std::size_t rows = 0;  // with its heading's
    bool startsSheet = false;
    bool designatorsEnded = false;
};

inline bool Blank(const PerechenRow& row) {
    return row.designator.empty() && row.name.empty() && row.quantity.empty() && row.note.empty() &&
           !row.heading;
}

// Every text of the row on its column.
inline void CheckWidths(const PerechenRow& row, const korvinta::CellWrapper::Measure& measure) {
    constexpr double kSlack = 1e-9;
    const auto room = [](double width) { return width - 2 * Layout::kCellPadding + kSlack; };
    if (!(row.designatorStretch > 0 && row.designatorStretch <= 1)) std::abort();
    if (measure(row.designator) * row.designatorStretch > room(Layout::kDesignatorWidth))
        std::abort();
    if (measure(row.name) > room(Layout::kNameWidth)) std::abort();
    if (measure(row.quantity) > room(Layout::kQuantityWidth)) std::abort();
    if (measure(row.note) > room(Layout::kNoteWidth)) std::abort();
}

inline std::vector<Entry> EntriesOf(const korvinta::PerechenDocument& document,
                                    const korvinta::CellWrapper::Measure& measure) {
    if (document.sheets.empty()) std::abort();
    std::vector<Entry> entries;
    std::size_t headingRows = 0, headingSheet = 0;
    bool headingStartsSheet = false;
    for (std::size_t sheet = 0; sheet < document.sheets.size(); ++sheet) {
        const std::vector<PerechenRow>& rows = document.sheets[sheet];
        const std::size_t capacity = sheet == 0 ? Layout::kFirstSheetRows : Layout::kLaterSheetRows;
        if (rows.size() > capacity || (sheet > 0 && rows.empty())) std::abort();
        if (!rows.empty() && (Blank(rows.front()) || Blank(rows.back()))) std::abort();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const PerechenRow& row = rows[i];
            CheckWidths(row, measure);
            if (Blank(row)) {
                if (headingRows > 0 || Blank(rows[i - 1])) std::abort();
                continue;
            }
            if (row.heading) {
                if (!row.designator.empty() || !row.quantity.empty() || !row.note.empty())
                    std::abort();
                if (headingRows++ == 0) {
                    headingSheet = sheet;
                    headingStartsSheet = i == 0;
                }
                continue;
            }
            if (!row.quantity.empty()) {
                Entry& entry = entries.emplace_back();
                entry.firstSheet = headingRows > 0 ? headingSheet : sheet;
                entry.rows = headingRows;
                entry.designators = row.designator;
                entry.quantity = row.quantity;
                entry.startsSheet = headingRows > 0 ? headingStartsSheet : i == 0;
                headingRows = 0;
            } else {
                // A continuation row: never after a heading, designators only after designators.
                if (entries.empty() || headingRows > 0) std::abort();
                Entry& entry = entries.back();
                entry.designatorsEnded = entry.designatorsEnded || row.designator.empty();
                if (!row.designator.empty()) {
                    if (entry.designatorsEnded) std::abort();
                    entry.designators += entry.designators.ends_with(",") ? " " : "";
                    entry.designators += row.designator;
                }
            }
            Entry& entry = entries.back();
            entry.name += " " + row.name;
            entry.note += " " + row.note;
            entry.lastSheet = sheet;
            ++entry.rows;
        }
    }
    if (headingRows > 0) std::abort();  // a heading over nothing
    for (const Entry& entry : entries) {
        if (!entry.startsSheet || entry.firstSheet == 0) continue;
        const std::size_t before = document.sheets[entry.firstSheet - 1].size();
        const std::size_t capacity =
            entry.firstSheet == 1 ? Layout::kFirstSheetRows : Layout::kLaterSheetRows;
        if (before + 1 + entry.rows <= capacity) std::abort();  // room even after a blank row
    }
    return entries;
}

// Draws nothing: checks the rows of every list it is given.
class CheckingRenderer : public korvinta::PerechenRenderer {
public:
    explicit CheckingRenderer(double characterWidth) : measure_(CharacterWidths(characterWidth)) {}
    double TextWidth(std::string_view text) override { return measure_(text); }
    std::string Render(const korvinta::PerechenDocument& document) override {
        EntriesOf(document, measure_);
        return "%PDF-1.4\n";
    }

private:
    korvinta::CellWrapper::Measure measure_;
};

}  // namespace perechen_check
