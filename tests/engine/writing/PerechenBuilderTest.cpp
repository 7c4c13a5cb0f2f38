#include "PerechenBuilder.h"

#include <gtest/gtest.h>

#include "FieldColumns.h"
#include "PartsTable.h"
#include "PerechenHeadings.h"

using namespace korvinta;

namespace {

using Rows = std::vector<std::string>;

struct Part {
    Part(std::string value, std::string designators, std::string name = {}, std::string note = {})
        : value(std::move(value)),
          designators(std::move(designators)),
          name(std::move(name)),
          note(std::move(note)) {}
    std::string value;
    std::string designators;
    std::string name;
    std::string note;
};

// A finished table with the name and note fields as extra columns.
PartsTable Table(const std::vector<Part>& parts) {
    PartsTable table;
    table.SetExtraColumns({"Наименование", "Note"});
    for (const Part& part : parts) {
        const int row = table.AppendRow();
        table.SetCell(0, row, part.value);
        table.SetCell(2, row, part.designators);
        table.SetCell(3, row, part.name);
        table.SetCell(4, row, part.note);
    }
    return table;
}

// One mm per character.
double Characters(std::string_view text) {
    double width = 0;
    for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return width;
}

// "designator|name|quantity|note", a heading as "|_name_||".
std::vector<Rows> Sheets(const PartsTable& table, const PartsTable* notFitted = nullptr) {
    const PerechenDocument document =
        PerechenBuilder("Наименование", " NOTE ").Build(table, {}, Characters, notFitted);
    std::vector<Rows> sheets;
    for (const auto& sheet : document.sheets) {
        Rows& rows = sheets.emplace_back();
        for (const PerechenRow& row : sheet) {
            const std::string name = row.heading ? "_" + row.name + "_" : row.name;
            rows.push_back(row.designator + "|" + name + "|" + row.quantity + "|" + row.note);
        }
    }
    return sheets;
}

}  // namespace

TEST(PerechenBuilderTest, GroupsByCodeJoinsConsecutiveNumbersAndHeadsLargerGroups) {
    const PartsTable table = Table({
        {"10k", "R7, R3, R4, R5, R6"},
        {"LM358", "U2, U1", "Микросхема LM358DR", "Поз. 5"},
        {"1k", "R8"},
        {"100n", "C2, C1"},
        {"10k", "R12, R10"},
        {"1N4148", "D1"},
        {"BAT54", "D2"},
        {"x", "TP3, TP1"},
    });
    EXPECT_EQ(Sheets(table), (std::vector<Rows>{{
                                 "C1, C2|100n|2|",
                                 "|||",
                                 "|_Диоды_||",
                                 "D1|1N4148|1|",
                                 "D2|BAT54|1|",
                                 "|||",
                                 "|_Резисторы_||",
                                 "R3...R7|10k|5|",
                                 "R8|1k|1|",
                                 "R10|10k|1|",
                                 "R12|10k|1|",
                                 "|||",
                                 "TP1|x|1|",
                                 "TP3|x|1|",
                                 "|||",
                                 "U1, U2|Микросхема LM358DR|2|Поз. 5",
                             }}));
}

TEST(PerechenBuilderTest, SplitsRunsWhereTheNameOrNoteChangesAndKeepsOddDesignatorsApart) {
    const PartsTable table = Table({
        {"10k", "R1, R2, R3, R4"},
        {"10k", "R5, R6", "", "подбор"},
        {"10k", "R7, R08, R9A, R10"},
        {"1k", "R?, R?"},
    });
    EXPECT_EQ(Sheets(table), (std::vector<Rows>{{
                                 "|_Резисторы_||",
                                 "R1...R4|10k|4|",
                                 "R5, R6|10k|2|подбор",
                                 "R7, R08|10k|2|",
                                 "R9A|10k|1|",
                                 "R10|10k|1|",
                                 "R?|1k|1|",
                                 "R?|1k|1|",
                             }}));
}

TEST(PerechenBuilderTest, NamesGroupsByGostAndKicadCodes) {
    const std::tuple<std::string, bool, std::string> cases[] = {
        {"R", false, "Резисторы"},
        {"c", false, "Конденсаторы"},
        {"D", false, "Диоды"},
        {"D", true, "Микросхемы"},
        {"DD", false, "Микросхемы"},
        {"U", false, "Микросхемы"},
        {"VT", false, "Транзисторы"},
        {"XS", false, "Соединители"},
        {"J", false, "Соединители"},
        {"LED", false, "Светодиоды"},
        {"ZQ", false, "Резонаторы"},
        {"TP", false, ""},
        {"", false, ""},
        {"RR", false, ""},
    };
    for (const auto& [code, designUsesVd, heading] : cases) {
        EXPECT_EQ(PerechenHeadings::Heading(code, designUsesVd), heading) << code;
    }
    // Codes sharing a first letter are groups of their own.
    EXPECT_EQ(Sheets(Table({{"КТ315", "VT3, VT1"}, {"1N4148", "VD1, VD3"}})),
              (std::vector<Rows>{{"|_Диоды_||", "VD1|1N4148|1|", "VD3|1N4148|1|", "|||",
                                  "|_Транзисторы_||", "VT1|КТ315|1|", "VT3|КТ315|1|"}}));
    // The design's own VD parts make its D parts microcircuits.
    const PartsTable table = Table({{"1N4148", "VD1"}, {"К155ЛА3", "D1"}, {"К155ЛА4", "D2"}});
    EXPECT_EQ(Sheets(table)[0][0], "|_Микросхемы_||");
}

TEST(PerechenBuilderTest, FillsTwentyNineRowsThenThirtyTwoKeepingEntriesWhole) {
    // A heading and `count` lines of distinct values.
    const auto resistors = [](int count, std::string lastName = {}) {
        std::vector<Part> parts;
        for (int n = 1; n <= count; ++n) {
            parts.push_back(
                {"v" + std::to_string(n), "R" + std::to_string(n), n == count ? lastName : ""});
        }
        return parts;
    };
    const std::string longName(100, 'x');
    const std::string threeLines = longName + " " + longName + " " + longName;
    const std::tuple<std::vector<Part>, std::vector<std::size_t>> cases[] = {
        {resistors(28), {29}},
        {resistors(29), {29, 1}},
        {resistors(60), {29, 32}},
        {resistors(61), {29, 32, 1}},
        // The third line of the last entry would not fit: the entry moves whole.
        {resistors(27, threeLines), {27, 3}},
        {resistors(26, threeLines), {29}},
    };
    for (const auto& [parts, rows] : cases) {
        std::vector<std::size_t> sizes;
        for (const Rows& sheet : Sheets(Table(parts))) sizes.push_back(sheet.size());
        EXPECT_EQ(sizes, rows) << parts.size();
    }
    // A group that begins a sheet has no blank row above it; its heading stays with its first
    // entry.
    std::vector<Part> parts = resistors(27);
    parts.push_back({"1N4148", "VD1"});
    parts.push_back({"BAT54", "VD2"});
    const std::vector<Rows> sheets = Sheets(Table(parts));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].size(), 28u);
    EXPECT_EQ(sheets[0].back(), "R27|v27|1|");
    EXPECT_EQ(sheets[1].front(), "|_Диоды_||");
    EXPECT_EQ(Sheets(Table({})), std::vector<Rows>(1));
}

TEST(PerechenBuilderTest, TakesTheTitleBlockAsKicadsEskdFramesDo) {
    const std::pair<std::string, std::string> designations[] = {
        {"АБВГ.468157.001Э3", "АБВГ.468157.001ПЭ3"},
        {"АБВГ.468157.001ПЭ3", "АБВГ.468157.001ПЭ3"},
        {" АБВГ.1 ", "АБВГ.1 ПЭ3"},
        {"", "ПЭ3"},
    };
    for (const auto& [comment, designation] : designations) {
        EXPECT_EQ(PerechenBuilder::Designation(comment), designation);
    }
    const TitleBlock block{"Усилитель", "Завод", {"АБВГ.1Э3", "Иванов", "Сидоров", "Петров"}};
    const PerechenDocument document = PerechenBuilder({}, {}).Build(Table({}), block, Characters);
    EXPECT_EQ(document.name, "Усилитель");
    EXPECT_EQ(document.organisation, "Завод");
    EXPECT_EQ(document.designation, "АБВГ.1ПЭ3");
    EXPECT_EQ(document.developer + document.checker + document.approver, "ИвановСидоровПетров");
}

TEST(PerechenBuilderTest, PartsNotFittedAreListedInTheirGroupsAfterTheirNote) {
    // Marked in the table's column of that state, or handed over apart when the table leaves
    // them out.
    PartsTable table;
    table.SetExtraColumns({"Наименование", "Note", "DNP"},
                          {"Наименование", "Note", std::string(FieldColumns::kDnpRole)});
    const std::vector<std::vector<std::string>> rows = {{"10k", "R1, R2", "", "", ""},
                                                        {"10k", "R3", "", "", "DNP"},
                                                        {"100n", "C1", "", "Murata", "DNP"},
                                                        {"100n", "C2", "", "Murata", ""}};
    for (const auto& cells : rows) {
        const int row = table.AppendRow();
        table.SetCell(0, row, cells[0]);
        table.SetCell(2, row, cells[1]);
        for (int k = 2; k < 5; ++k) table.SetCell(k + 1, row, cells[std::size_t(k)]);
    }
    const PartsTable notFitted = Table({{"10k", "R4,"}, {"1k", "R5,"}});
    EXPECT_EQ(Sheets(table, &notFitted),
              (std::vector<Rows>{{"|_Конденсаторы_||", "C1|100n|1|Murata; Не устанавливать",
                                  "C2|100n|1|Murata", "|||", "|_Резисторы_||", "R1, R2|10k|2|",
                                  "R3, R4|10k|2|Не устанавливать", "R5|1k|1|Не устанавливать"}}));
}
