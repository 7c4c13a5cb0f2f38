/*
 * Drives HeaderSort::Click over PartsTable tables and checks the rows it leaves behind. Sorting
 * uses a case-folded key in plain or natural order. A second click on the same column turns the
 * direction, and a click on a new column starts ascending. The header row stays put and every row
 * moves whole. TableOf puts each value in column 0 and its own row number in column 1, so a test
 * can trace any row back to the value it started with.
 */
#include "HeaderSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

#include "PartsTable.h"

using namespace korvinta;

namespace {

// Row 0 is the header, so the first value lands in row 1 and column 1 holds 1, 2, 3 and so on;
// that number is later used to find the value again.
PartsTable TableOf(const std::vector<std::string>& values) {
    PartsTable table;
    for (const auto& value : values) {
        const int row = table.AppendRow();
        table.SetCell(0, row, value);
        table.SetCell(1, row, std::to_string(row));
    }
    return table;
}

// Reads rows from 1 on, leaving out the header.
std::vector<std::string> Column(const PartsTable& table, int column) {
    std::vector<std::string> texts;
    for (int row = 1; row < table.RowCount(); ++row) texts.push_back(table.Cell(column, row));
    return texts;
}

}  // namespace

// Plain order compares keys as text: "10" comes before "2", digits before Latin and Latin before
// Cyrillic, and "A" sits before "b" since case is folded. A click on another column starts
// ascending again.
TEST(HeaderSortTest, SortsWithoutRegardToCaseAndReversesOnASecondClick) {
    PartsTable table = TableOf({"b", "Ж", "10", "A", "а", "2"});
    HeaderSort sort;
    sort.Click(table, 0);
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"10", "2", "A", "b", "а", "Ж"}));
    sort.Click(table, 0);
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"Ж", "а", "b", "A", "2", "10"}));
    EXPECT_EQ(table.Cell(0, 0), "Название");
    sort.Click(table, 1);
    EXPECT_TRUE(sort.Ascending());
    EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

// A table holding only its header row still records the column, and the second click on it turns
// the direction to descending.
TEST(HeaderSortTest, AClickOnAnEmptyTableStillTurnsTheDirection) {
    PartsTable table;
    HeaderSort sort;
    sort.Click(table, 2);
    sort.Click(table, 2);
    EXPECT_EQ(sort.LastColumn(), 2);
    EXPECT_FALSE(sort.Ascending());
    EXPECT_EQ(table.RowCount(), 1);
}

// The fixed seed 5 makes the 300 rounds repeat exactly; each round takes 0 to 39 values such as
// "Я2" and one or two clicks.
TEST(HeaderSortTest, LeavesEveryRandomTableInOrderWithItsRowsWhole) {
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> values(random() % 40);
        const char* const letters[] = {"a", "A", "b", "Я", "я"};
        for (auto& value : values)
            value = letters[random() % 5] + std::string(1, char('0' + random() % 3));
        PartsTable table = TableOf(values);
        HeaderSort sort;
        const int clicks = 1 + int(random() % 2);
        for (int i = 0; i < clicks; ++i) sort.Click(table, 0);
        std::vector<QByteArray> keys;
        for (const auto& text : Column(table, 0)) keys.push_back(HeaderSort::Key(text));
        // After two clicks the column is descending, so reversing the keys must give ascending
        // order.
        if (clicks == 2) std::reverse(keys.begin(), keys.end());
        ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        for (int row = 1; row < table.RowCount(); ++row) {  // each row kept its own second cell
            // Column 1 carries the row number the value started in; subtracting 1 indexes values,
            // which proves the sort moved both cells of a row together.
            ASSERT_EQ(table.Cell(0, row), values[std::size_t(std::stoi(table.Cell(1, row)) - 1)]);
        }
    }
}

// Extra columns follow the three base columns, so "MPN" is column 4. By key "" < "x1" < "x2",
// which puts rows c, b, a from first to last, and the header cell keeps its name.
TEST(HeaderSortTest, SortsByAnExtraColumn) {
    PartsTable table = TableOf({"a", "b", "c"});
    table.SetExtraColumns({"Посадочное место", "MPN"});
    for (const auto& [row, mpn] : {std::pair{1, "x2"}, std::pair{2, "X1"}, std::pair{3, ""}}) {
        table.SetCell(4, row, mpn);
    }
    HeaderSort sort;
    sort.Click(table, 4);
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(table.Cell(4, 0), "MPN");
}

// Key folds case one code point to one and returns UTF-8 bytes: "ß" stays as it is, and the 4-byte
// Deseret letter maps to its 4-byte lower form.
TEST(HeaderSortTest, KeysLowerCaseEachCodePointToOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"İstanbul", "istanbul"},  // the full mapping would add a combining dot
        {"ΣΟΦΙΑ", "σοφια"},        // no final-sigma rule either
        {"Ärger ЖУК Ԁ", "ärger жук ԁ"},
        {"\xF0\x90\x90\x80x", "\xF0\x90\x90\xA8x"},  // Deseret, beyond the 16-bit range
        {"ß 10K", "ß 10k"},
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(HeaderSort::Key(text), QByteArray(key)) << text;
}

// Passing true picks natural order: runs of digits compare by value, so "r9" precedes "R10" and
// "3" precedes "32". Case is folded, so "r02" falls between "R2" and "r9".
TEST(HeaderSortTest, NaturalOrderTakesNumbersByValueWithoutRegardToCase) {
    PartsTable table = TableOf({"R10", "r9", "R1", "r02", "R2", "Ж10", "ж9", "9", "32", "3"});
    HeaderSort sort;
    sort.Click(table, 0, true);
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"3", "9", "32", "R1", "R2", "r02", "r9",
                                                          "R10", "ж9", "Ж10"}));
    sort.Click(table, 0, true);
    EXPECT_EQ(Column(table, 0).front(), "Ж10");
}
