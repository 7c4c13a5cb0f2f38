/*
 * Checks ComponentMerger, which adds each component to a PartsTable as a row of value, quantity
 * and designators, merging rows of equal value when the host's options say so. Rows are read back
 * as "value|quantity|designators," strings.
 */
#include "ComponentMerger.h"

#include <gtest/gtest.h>

#include "EngineError.h"
#include "FakeHost.h"
#include "TableRows.h"

using namespace korvinta;

using Components = std::vector<std::pair<std::string, std::string>>;  // reference, value
using Rows = std::vector<std::string>;

Rows Merge(const Components& components, bool merge) {
    FakeHost host;
    host.options.mergeComponents = merge;
    PartsTable table;
    ComponentMerger merger(table, host);
    for (const auto& [reference, value] : components) merger.AddComponent(reference, value);
    return TableRows(table);
}

// Rows follow the first time each value is met, not the designators' order.
TEST(ComponentMergerTest, MergesEqualValuesInOrderOfFirstMeeting) {
    EXPECT_EQ(Merge({{"R1", "10k"}, {"R3", "4k7"}, {"R2", "10k"}}, true),
              (Rows{"10k|2|R1, R2,", "4k7|1|R3,"}));
}

TEST(ComponentMergerTest, ListsADesignatorOnceWhateverItsUnits) {
    // The same designator twice, as for several units of one part, counts once when merging, but
    // gives two rows when not merging.
    EXPECT_EQ(Merge({{"U1", "LM358"}, {"U1", "LM358"}}, true), Rows{"LM358|1|U1,"});
    EXPECT_EQ(Merge({{"U1", "LM358"}, {"U1", "LM358"}}, false),
              (Rows{"LM358|1|U1,", "LM358|1|U1,"}));
}

TEST(ComponentMergerTest, ComparesValuesAndDesignatorsWhole) {
    EXPECT_EQ(Merge({{"R1", "10k"}, {"R2", "10K"}, {"R3", "10k "}}, true),
              (Rows{"10k|1|R1,", "10K|1|R2,", "10k |1|R3,"}));
    EXPECT_EQ(Merge({{"R1", "10k"}, {"R1", "4k7"}}, true), (Rows{"10k|1|R1,", "4k7|1|R1,"}));
    // R1 is not taken as already listed because "PR1" contains it.
    EXPECT_EQ(Merge({{"PR1", "10k"}, {"R1", "10k"}, {"R1", "10k"}}, true), Rows{"10k|2|PR1, R1,"});
}

TEST(ComponentMergerTest, ReadsTheMergeOptionAtEveryCall) {
    FakeHost host;
    PartsTable table;
    ComponentMerger merger(table, host);
    merger.AddComponent("R1", "10k");
    host.options.mergeComponents = false;
    merger.AddComponent("R2", "10k");
    host.options.mergeComponents = true;
    merger.AddComponent("R3", "10k");
    // R2 is merged into the first row, since only that row is checked for it.
    merger.AddComponent("R2", "10k");
    // Only the first row of a value takes merged components.
    EXPECT_EQ(TableRows(table), (Rows{"10k|3|R1, R3, R2,", "10k|1|R2,"}));
}

TEST(ComponentMergerTest, AQuantityThatIsNoNumberIsReported) {
    FakeHost host;
    PartsTable table;
    ComponentMerger merger(table, host);
    merger.AddComponent("R1", "10k");
    // Overwrites the count that the next merge into this row must read as a number.
    table.SetCell(1, 1, "много");
    try {
        merger.AddComponent("R2", "10k");
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "\"много\" is an invalid integer");
    }
}
