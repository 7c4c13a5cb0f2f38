/*
 * Checks how FieldColumns turns the semicolon-separated field list of the options into extra table
 * columns after an optional footprint column. It also checks which of those columns are keys that
 * split rows, how field names are matched to columns and how field texts are shown in cells.
 */
#include "FieldColumns.h"

#include <gtest/gtest.h>

using namespace korvinta;

using Names = std::vector<std::string>;

// Builds options with only the footprint switch and the field list set, the rest left at their
// defaults.
EngineOptions WithFields(bool groupFootprint, const std::string& fields) {
    EngineOptions options;
    options.groupFootprint = groupFootprint;
    options.extraFields = fields;
    return options;
}

TEST(FieldColumnsTest, TakesTheListedNamesTrimmedAfterTheFootprint) {
    EXPECT_EQ(FieldColumns::ListedNames(" MPN ;;Manufacturer Part Number; ;LCSC;"),
              (Names{"MPN", "Manufacturer Part Number", "LCSC"}));
    EXPECT_TRUE(FieldColumns(EngineOptions{}).Empty());
    // With nothing extra the table has its three base columns (value, quantity and designators),
    // and the three columns below make six.
    EXPECT_EQ(FieldColumns::TableColumnCount(EngineOptions{}), 3);

    const EngineOptions options = WithFields(true, "MPN; Datasheet");
    const FieldColumns columns(options);
    EXPECT_EQ(columns.Headers(), (Names{"Посадочное место", "MPN", "Datasheet"}));
    EXPECT_EQ(FieldColumns::TableColumnCount(options), 6);
    EXPECT_TRUE(columns.IsKey(0));
    EXPECT_FALSE(columns.IsKey(1) || columns.IsKey(2));
    EngineOptions grouped = options;
    grouped.groupFields = true;
    // Listed fields become keys only when groupFields is set, while the footprint column is a key
    // either way.
    EXPECT_TRUE(FieldColumns(grouped).IsKey(2));
}

TEST(FieldColumnsTest, MatchesFieldNamesIgnoringAsciiCaseAndBlanks) {
    const FieldColumns columns(WithFields(true, "mpn;FOOTPRINT;Номер"));
    const std::pair<std::string, std::vector<int>> cases[] = {
        {"MPN", {1}},   {" Mpn\t", {1}}, {"Footprint", {0, 2}},
        {"Номер", {3}}, {"НОМЕР", {}},   {"MPN2", {}}};
    for (const auto& [name, expected] : cases) {
        std::vector<int> found;
        columns.ForEachColumnOf(name, [&](int k) { found.push_back(k); });
        EXPECT_EQ(found, expected) << name;
    }
}

TEST(FieldColumnsTest, ShowsFieldTextsAsCellsDo) {
    const FieldColumns columns(WithFields(true, "MPN"));
    const std::tuple<int, std::string, std::string> cases[] = {
        {0, "Resistor_SMD:R_0603_1608Metric", "R_0603_1608Metric"},
        {0, "R_0603", "R_0603"},
        {0, "Lib:Odd:Name", "Odd:Name"},
        {1, "Lib:Odd", "Lib:Odd"},
        {1, "~", ""},
        {1, "  ", ""},
        {1, " ~ ", ""},
        {1, "~1", "~1"},
        {1, "a\tb\r\nc\nd\re", "a b  c d e"},
        {1, " 10k ", " 10k "},
    };
    // The store starts non-empty to show that a shown text never carries over what the store held.
    std::string store = "earlier text";
    for (const auto& [k, text, shown] : cases)
        EXPECT_EQ(columns.CellText(k, text, store), shown) << text;
}

TEST(FieldColumnsTest, AddsTheListOfElementsFieldsWhenItIsWritten) {
    EngineOptions options = WithFields(false, "MPN; наименование");
    options.nameField = " Наименование ";
    options.noteField = "mpn";
    EXPECT_EQ(FieldColumns(options).Headers(), (Names{"MPN", "наименование"}));
    options.perechen = true;
    // Cyrillic letters are matched as they are: «наименование» is another field.
    const FieldColumns columns(options);
    EXPECT_EQ(columns.Headers(), (Names{"MPN", "наименование", "Наименование"}));
    EXPECT_EQ(FieldColumns::TableColumnCount(options), 6);
    // Each part's own name splits rows; a listed field keeps its own way.
    EXPECT_TRUE(columns.IsKey(2));
    EXPECT_FALSE(columns.IsKey(0));
    options.nameField = options.noteField = " ";
    EXPECT_EQ(FieldColumns(options).Count(), 2);
}
