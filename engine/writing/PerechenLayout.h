#pragma once

namespace korvinta {

// The measures of the list of elements in mm (ГОСТ 2.701 table on ГОСТ 2.104 forms 2 and 2a),
// which the rows are wrapped to and the renderer draws.
struct PerechenLayout {
    static constexpr double kDesignatorWidth = 20;
    static constexpr double kNameWidth = 110;
    static constexpr double kQuantityWidth = 10;
    static constexpr double kNoteWidth = 45;
    static constexpr double kHeaderHeight = 15;
    static constexpr double kRowHeight = 8;
    static constexpr int kFirstSheetRows = 29;    // above the 40 mm title block of form 2
    static constexpr int kLaterSheetRows = 32;    // above the 15 mm one of form 2a
    static constexpr double kTextHeight = 3.5;    // capital letters in the table
    static constexpr double kCellPadding = 0.75;  // between a text and its column's lines
    // Designators are narrowed to this part of the usual letter width before they take a second
    // row: 60 % of it, as narrow as condensed drawing letters go and still read at a glance.
    static constexpr double kNarrowestDesignator = 0.6;
};

}  // namespace korvinta
