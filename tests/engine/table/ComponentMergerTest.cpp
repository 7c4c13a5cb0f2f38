/*
 * Checks how ComponentMerger folds components, given one at a time as a reference and value plus
 * optional extra field texts, into PartsTable rows. With merging on, equal keys share a row whose
 * quantity counts distinct designators and whose designator cell lists each followed by a comma;
 * with merging off, each call adds a row. Rows are read back through TableRows as '|'-joined
 * cells. FieldMergeTest builds footprint and extra columns from EngineOptions through
 * FieldColumns, and inspects the RecordingSink log for the merger's warnings.
 */
#include "ComponentMerger.h"

#include <gtest/gtest.h>

#include "EngineError.h"
#include "RecordingSink.h"
#include "TableRows.h"

using namespace korvinta;

using Components = std::vector<std::pair<std::string, std::string>>;  // reference, value
using Rows = std::vector<std::string>;
using Log = std::vector<std::string>;

// A fresh table, sink and merger on each call keep one expectation's rows from leaking into the
// next; `merge` is the merger's switch for joining equal values.
Rows Merge(const Components& components, bool merge) {
    RecordingSink sink;
    PartsTable table;
    ComponentMerger merger(table, sink, merge);
    for (const auto& [reference, value] : components) merger.AddComponent(reference, value);
    return TableRows(table);
}

TEST(ComponentMergerTest, MergesEqualValuesInOrderOfFirstMeeting) {
    // Rows follow the order in which values are first met: R2 joins the 10k row opened by R1, even
    // though 4k7 came in between.
    EXPECT_EQ(Merge({{"R1", "10k"}, {"R3", "4k7"}, {"R2", "10k"}}, true),
              (Rows{"10k|2|R1, R2,", "4k7|1|R3,"}));
}

TEST(ComponentMergerTest, ListsADesignatorOnceWhateverItsUnits) {
    // Two units of one designator count once when merged, giving quantity 1 and U1 listed once;
    // unmerged, each unit gets its own row.
    EXPECT_EQ(Merge({{"U1", "LM358"}, {"U1", "LM358"}}, true), Rows{"LM358|1|U1,"});
    EXPECT_EQ(Merge({{"U1", "LM358"}, {"U1", "LM358"}}, false),
              (Rows{"LM358|1|U1,", "LM358|1|U1,"}));
}

TEST(ComponentMergerTest, ComparesValuesAndDesignatorsWhole) {
    // Values match byte for byte, so case and a trailing space each open a new row.
    EXPECT_EQ(Merge({{"R1", "10k"}, {"R2", "10K"}, {"R3", "10k "}}, true),
              (Rows{"10k|1|R1,", "10K|1|R2,", "10k |1|R3,"}));
    EXPECT_EQ(Merge({{"R1", "10k"}, {"R1", "4k7"}}, true), (Rows{"10k|1|R1,", "4k7|1|R1,"}));
    // PR1 is not taken for R1, so only the second R1 counts as a repeat and the row ends at
    // quantity 2.
    EXPECT_EQ(Merge({{"PR1", "10k"}, {"R1", "10k"}, {"R1", "10k"}}, true), Rows{"10k|2|PR1, R1,"});
}

// A reader may hand over a designator that views no text at all.
TEST(ComponentMergerTest, MergesAPartWithoutADesignator) {
    RecordingSink sink;
    PartsTable table;
    ComponentMerger merger(table, sink, true);
    merger.AddComponent("R1", "10k");
    // A default string_view has no data and zero length, yet it still joins the 10k row. RowCount
    // includes the header at row 0, so 2 means a single component row.
    merger.AddComponent(std::string_view(), "10k");
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cell(table.QuantityColumn(), 1), "2");
}

TEST(ComponentMergerTest, CountsEveryPartOfARowPastEachPowerOfTen) {
    for (const int parts : {9, 10, 11, 99, 100, 1000, 1001}) {
        RecordingSink sink;
        PartsTable table;
        ComponentMerger merger(table, sink, true);
        for (int n = 1; n <= parts; ++n) merger.AddComponent("R" + std::to_string(n), "10k");
        // The quantity sits in cell (1, 1) as text. The sizes straddle each change in digit count
        // (9 to 10, 99 to 100, 999 to 1000), so a count that grows by a digit must still come out
        // right.
        EXPECT_EQ(table.Cell(1, 1), std::to_string(parts));
    }
}

TEST(ComponentMergerTest, AQuantityThatIsNoNumberIsReported) {
    RecordingSink sink;
    PartsTable table;
    ComponentMerger merger(table, sink, true);
    merger.AddComponent("R1", "10k");
    // The merger reads the quantity back from the cell to add to it. Once that text is no integer,
    // the next merge into the row throws EngineError quoting the text.
    table.SetCell(1, 1, "много");
    try {
        merger.AddComponent("R2", "10k");
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "\"много\" is an invalid integer");
    }
}

// With extra columns: each component as its reference, its value, then its extra column texts.
class FieldMergeTest : public testing::Test {
protected:
    // Each inner vector is a reference, a value, then the extra column texts. The headers are set
    // before the merger is built, and the string_views point into `components`, which outlives
    // every AddComponent call.
    Rows Merge(const std::vector<std::vector<std::string>>& components) {
        PartsTable table;
        const FieldColumns columns(options);
        table.SetExtraColumns(columns.Headers());
        ComponentMerger merger(table, sink, options.mergeComponents, columns);
        for (const auto& c : components) {
            const std::vector<std::string_view> fields(c.begin() + 2, c.end());
            merger.AddComponent(ComponentRecord{c[0], c[1], fields});
        }
        return TableRows(table);
    }

    RecordingSink sink;
    EngineOptions options;
};

TEST_F(FieldMergeTest, SplitsRowsByFootprintComparedByteForByte) {
    options.groupFootprint = true;
    // With groupFootprint set, the footprint becomes part of the row key and is compared as bytes.
    // So r_0402 stays apart from R_0402, and the two empty footprints (R5, R7) share a row.
    EXPECT_EQ(Merge({{"R1", "10k", "R_0402"},
                     {"R2", "10k", "R_0805"},
                     {"R3", "10k", "R_0402"},
                     {"R4", "10K", "R_0402"},
                     {"R5", "10k", ""},
                     {"R6", "10k", "r_0402"},
                     {"R7", "10k", ""}}),
              (Rows{"10k|2|R1, R3,|R_0402", "10k|1|R2,|R_0805", "10K|1|R4,|R_0402",
                    "10k|2|R5, R7,|", "10k|1|R6,|r_0402"}));
    EXPECT_TRUE(sink.log.empty());
}

TEST_F(FieldMergeTest, JoinsTheDistinctTextsOfANonKeyColumnAndSaysSo) {
    options.extraFields = "MPN;Note";
    // MPN and Note become columns but not keys. A row whose texts differ gets its distinct texts
    // in order of first meeting, joined by " / ", with an empty text shown as "—". One warning is
    // logged per row and column that differs; Note for 10k is always "x", so it logs nothing.
    EXPECT_EQ(Merge({{"R1", "10k", "A", "x"},
                     {"R2", "10k", "B", "x"},
                     {"R3", "10k", "", "x"},
                     {"R4", "10k", "A", "x"},
                     {"R5", "10k", "B", "x"},
                     {"C1", "1n", "", ""},
                     {"C2", "1n", "X", ""},
                     {"C3", "1n", "", "y"}}),
              (Rows{"10k|5|R1, R2, R3, R4, R5,|A / B / —|x", "1n|3|C1, C2, C3,|— / X|— / y"}));
    EXPECT_EQ(sink.log,
              (Log{"Поле «MPN» различается в строке «10k»", "Поле «MPN» различается в строке «1n»",
                   "Поле «Note» различается в строке «1n»"}));
}

TEST_F(FieldMergeTest, SplitsRowsByTheExtraColumnsWhenAsked) {
    options.groupFootprint = true;
    options.extraFields = "MPN";
    options.groupFields = true;
    EXPECT_EQ(Merge({{"R1", "10k", "R_0402", "A"},
                     {"R2", "10k", "R_0402", "B"},
                     {"R3", "10k", "R_0402", "A"},
                     {"R4", "10k", "R_0805", "A"},
                     {"R5", "10k", "R_0402", ""}}),
              (Rows{"10k|2|R1, R3,|R_0402|A", "10k|1|R2,|R_0402|B", "10k|1|R4,|R_0805|A",
                    "10k|1|R5,|R_0402|"}));
    EXPECT_TRUE(sink.log.empty());
}

// A repeated designator with the same value is absorbed by its first unit's row, which keeps that
// unit's footprint and MPN even when a later unit says "other". TL072 under U1 still opens its own
// row. The two U? entries stay in separate rows.
TEST_F(FieldMergeTest, AMultiUnitPartTakesTheFieldsOfItsFirstUnitRead) {
    options.groupFootprint = true;
    options.extraFields = "MPN";
    options.groupFields = true;
    const std::vector<std::vector<std::string>> units = {
        {"U1", "LM358", "SOIC-8", "LM358DR"}, {"U1", "LM358", "", ""},
        {"U1", "LM358", "SOIC-8", "other"},   {"U1", "TL072", "", ""},
        {"U?", "LM358", "DIP-8", ""},         {"U?", "LM358", "SOIC-8", "X"}};
    EXPECT_EQ(Merge(units), (Rows{"LM358|1|U1,|SOIC-8|LM358DR", "TL072|1|U1,||",
                                  "LM358|1|U?,|DIP-8|", "LM358|1|U?,|SOIC-8|X"}));
    options.mergeComponents = false;
    // Unmerged, every U1 unit with LM358 gets its own row, yet each carries the first unit's
    // fields.
    EXPECT_EQ(Merge(units), (Rows{"LM358|1|U1,|SOIC-8|LM358DR", "LM358|1|U1,|SOIC-8|LM358DR",
                                  "LM358|1|U1,|SOIC-8|LM358DR", "TL072|1|U1,||",
                                  "LM358|1|U?,|DIP-8|", "LM358|1|U?,|SOIC-8|X"}));
}

TEST_F(FieldMergeTest, WithoutMergingEveryRowCarriesItsOwnTexts) {
    options.mergeComponents = false;
    options.extraFields = "MPN";
    // The missing third entry of R3 leaves its MPN cell empty, and with no merging there is
    // nothing to warn about.
    EXPECT_EQ(Merge({{"R1", "10k", "A"}, {"R2", "10k", "B"}, {"R3", "10k"}}),
              (Rows{"10k|1|R1,|A", "10k|1|R2,|B", "10k|1|R3,|"}));
    EXPECT_TRUE(sink.log.empty());
}
