/*
 * Tests PerechenBuilder, which turns a PartsTable of values, designators and extra name and note
 * columns into sheets of rows. Table fills a table from Part records, Characters measures text,
 * and Sheets builds with that measure and flattens each sheet into "designator|name|quantity|note"
 * strings. The cases check grouping and headings by designator code, joined runs such as
 * "R3...R7", sheet capacities, the title block, text variables, excluded prefixes, designator
 * narrowing and parts not fitted.
 */
#include "PerechenBuilder.h"

#include <gtest/gtest.h>

#include "FieldColumns.h"
#include "PartsTable.h"
#include "PerechenHeadings.h"

using namespace korvinta;

namespace {

using Rows = std::vector<std::string>;

// One input row of the table; name and note default to empty, and an empty name leaves the builder
// to make the line text from the value, as "Конденсатор 100n" shows.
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
    // Extra columns follow the fixed ones, so cell 3 holds the name and cell 4 the note while
    // column 1 stays unset; Sheets passes " NOTE " and still expects these notes, so the note
    // header matches this "Note" column despite case and spaces.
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
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each code point
    // measures 1 whatever its length: "Д1" is three bytes but 2 mm wide.
    for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return width;
}

// "designator|name|quantity|note", a heading as "|_name_||".
std::vector<Rows> Sheets(const PartsTable& table, const PartsTable* notFitted = nullptr) {
    // Empty title block and variables: only grouping, layout and the not-fitted list matter to the
    // tests that use this helper.
    const PerechenDocument document =
        PerechenBuilder("Наименование", " NOTE ").Build(table, {}, Characters, {}, notFitted);
    std::vector<Rows> sheets;
    for (const auto& sheet : document.sheets) {
        Rows& rows = sheets.emplace_back();
        for (const PerechenRow& row : sheet) {
            // Underscores tell a heading from an entry with the same text; a blank separator row
            // flattens to "|||".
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
    // Groups follow code order C, D, R, TP, U, with a blank row between them. Groups of more than
    // one line get a heading and drop the type word. Two consecutive numbers join with a comma
    // ("C1, C2") and longer runs with dots ("R3...R7", quantity 5). R8 (1k) breaks the 10k run,
    // and R10 and R12 are not consecutive, so each stands on its own line, as do TP1 and TP3.
    EXPECT_EQ(Sheets(table), (std::vector<Rows>{{
                                 "C1, C2|Конденсатор 100n|2|",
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
                                 "|_Контрольные точки_||",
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
    // "подбор" splits R5, R6 from R1...R4. R08 counts as 8 and joins R7, but R9A stays apart,
    // which also leaves R10 alone. The repeated "R?" gives two lines of one each.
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

TEST(PerechenBuilderTest, NamesGroupsByGostAndKicadCodesFollowingTheDesignsConvention) {
    using Codes = std::vector<std::string>;
    // Each case gives a code, the other codes in the design, and the expected heading and type
    // word. The other codes choose the convention: with VD present, D means microcircuits, and
    // with VT present, Q means switches. MH, an empty code and RR give empty strings.
    const std::tuple<std::string, Codes, std::string, std::string> cases[] = {
        {"R", {}, "Резисторы", "Резистор"},
        {"c", {}, "Конденсаторы", "Конденсатор"},
        {"D", {}, "Диоды", "Диод"},
        {"D", {"VD"}, "Микросхемы", "Микросхема"},
        {"DS", {}, "Индикаторы", "Индикатор"},
        {"DS", {"VD"}, "Микросхемы", "Микросхема"},
        {"Q", {}, "Транзисторы", "Транзистор"},
        {"Q", {"VT"}, "Выключатели", "Выключатель"},
        {"P", {}, "Соединители", "Соединитель"},
        {"P", {"XS"}, "Приборы", "Прибор"},
        {"U", {}, "Микросхемы", "Микросхема"},
        {"U", {"DD"}, "Преобразователи", "Преобразователь"},
        {"Y", {}, "Резонаторы", "Резонатор"},
        {"Y", {"ZQ"}, "Электромагниты", "Электромагнит"},
        {"RN", {}, "Сборки резисторные", "Сборка резисторная"},
        {"JP", {}, "Перемычки", "Перемычка"},
        {"RV", {}, "Резисторы переменные", "Резистор переменный"},
        {"TH", {}, "Терморезисторы", "Терморезистор"},
        {"FL", {}, "Фильтры", "Фильтр"},
        {"BZ", {}, "Излучатели звука", "Излучатель звука"},
        {"LS", {}, "Излучатели звука", "Излучатель звука"},
        {"TP", {}, "Контрольные точки", "Контрольная точка"},
        {"LED", {}, "Светодиоды", "Светодиод"},
        {"K", {}, "Реле", "Реле"},
        {"MH", {}, "", ""},
        {"", {}, "", ""},
        {"RR", {}, "", ""},
    };
    for (const auto& [code, others, heading, typeWord] : cases) {
        Codes codes = others;
        codes.push_back(code);
        // Headings depend on the whole set of codes in the design, so one object is built per
        // case.
        const PerechenHeadings headings(codes);
        EXPECT_EQ(headings.Heading(code), heading) << code;
        EXPECT_EQ(headings.TypeWord(code), typeWord) << code;
    }
    // Codes sharing a first letter are groups of their own.
    EXPECT_EQ(Sheets(Table({{"КТ315", "VT3, VT1"}, {"1N4148", "VD1, VD3"}})),
              (std::vector<Rows>{{"|_Диоды_||", "VD1|1N4148|1|", "VD3|1N4148|1|", "|||",
                                  "|_Транзисторы_||", "VT1|КТ315|1|", "VT3|КТ315|1|"}}));
    // The design's own VD parts make its D parts microcircuits.
    const PartsTable table = Table({{"1N4148", "VD1"}, {"К155ЛА3", "D1"}, {"К155ЛА4", "D2"}});
    // D sorts before VD, so the first row of the sheet is the D group's heading.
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
    // Three of these joined by spaces are long enough to take three rows of the name column under
    // Characters.
    const std::string longName(100, 'x');
    const std::string threeLines = longName + " " + longName + " " + longName;
    // Expected row counts per sheet: the first sheet holds 29 rows and later ones 32.
    // resistors(28) is a heading plus 28 lines, 29 rows on one sheet; 29 parts make 30 rows, split
    // 29 and 1; 61 parts make 62 rows, split 29, 32 and 1. resistors(27, threeLines) needs rows 28
    // to 30 for its last entry, so that entry moves whole and leaves 27 and 3; with 26 parts the
    // total is exactly 29.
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
    // The 27 resistors fill 28 rows. Row 29 could hold the blank separator but not the heading, so
    // sheet one ends at 28 and the diode heading opens sheet two without a blank row above it.
    const std::vector<Rows> sheets = Sheets(Table(parts));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].size(), 28u);
    EXPECT_EQ(sheets[0].back(), "R27|v27|1|");
    EXPECT_EQ(sheets[1].front(), "|_Диоды_||");
    // An empty table still yields one empty sheet, not none.
    EXPECT_EQ(Sheets(Table({})), std::vector<Rows>(1));
}

TEST(PerechenBuilderTest, TakesTheTitleBlockAsKicadsEskdFramesDo) {
    // The designation is made from the first comment. A trailing Э3 or Э4 becomes ПЭ3 or ПЭ4, an
    // existing ПЭ3 is kept, and text without such a code gets ПЭ3 appended. Surrounding spaces are
    // trimmed, and empty text or "~" gives an empty designation.
    const std::pair<std::string, std::string> designations[] = {
        {"АБВГ.468157.001", "АБВГ.468157.001ПЭ3"},
        {"АБВГ.468157.001Э3", "АБВГ.468157.001ПЭ3"},
        {"АБВГ.468157.001Э4", "АБВГ.468157.001ПЭ4"},
        {"АБВГ.468157.001ПЭ3", "АБВГ.468157.001ПЭ3"},
        {" АБВГ.1 Э3 ", "АБВГ.1 ПЭ3"},
        {"Rev 3", "Rev 3ПЭ3"},
        {"", ""},
        {" ~ ", ""},
    };
    for (const auto& [comment, designation] : designations) {
        EXPECT_EQ(PerechenBuilder::Designation(comment), designation) << comment;
    }
    TitleBlock block;
    block.title = "Усилитель";
    // "~" stands for an empty field, as the empty organisation below shows.
    block.company = "~";
    block.revision = "О1";
    block.date = "2024-08-27";
    // Comment 0 gives the designation, 1 to 5 the signing roles, 6 the first use and 7 the
    // reference number; comment 8 appears nowhere in the document.
    block.comments = {"АБВГ.1Э3", "Иванов", "Сидоров", "Петров",   "Кузнецов",
                      "Смирнов",  "АБВГ.0", "123",     "not shown"};
    const PerechenDocument document = PerechenBuilder({}, {}).Build(Table({}), block, Characters);
    EXPECT_EQ(document.name, "Усилитель");
    EXPECT_EQ(document.organisation, "");
    EXPECT_EQ(document.designation, "АБВГ.1ПЭ3");
    const std::vector<std::string> roles = {
        document.developer,        document.checker,     document.approver,
        document.technicalControl, document.normControl, document.firstUse,
        document.referenceNumber,  document.letter,      document.date};
    // The letter comes from the revision, and the date is rewritten from ISO form: "2024-08-27"
    // becomes "27.08.24".
    EXPECT_EQ(roles, (std::vector<std::string>{"Иванов", "Сидоров", "Петров", "Кузнецов", "Смирнов",
                                               "АБВГ.0", "123", "О1", "27.08.24"}));
}

TEST(PerechenBuilderTest, ResolvesKicadTextVariablesInTheTitleBlockAndTheCells) {
    TitleBlock block;
    block.title = "${TITLE}";
    block.company = "${COPYRIGHT}";
    block.comments[0] = "${LICENSE}";
    block.comments[1] = "${COMMENT1} ${UNKNOWN}";
    // A and B name each other to check that resolution stops; the title block and the project name
    // "cynthion" also supply variables.
    const TextVariables variables({{"TITLE", "Cynthion"},
                                   {"COPYRIGHT", "© GSG"},
                                   {"LICENSE", "АБВГ.2"},
                                   {"A", "${B}"},
                                   {"B", "${A}"}},
                                  block, "cynthion");
    const PerechenDocument document =
        PerechenBuilder("Наименование", "Note")
            .Build(Table({{"${TITLE} ${COMMENT1}", "U1", "", "${PROJECTNAME} ${NONE}"},
                          {"10k", "R1", "~", "~"},
                          {"~", "R2"},
                          {"${A}", "U2", "${REVISION}x"}}),
                   block, Characters, variables);
    // COMMENT1 is the block's comments[0], whose ${LICENSE} gives "АБВГ.2"; the designation
    // therefore becomes "АБВГ.2ПЭ3". The developer field keeps its text as written.
    EXPECT_EQ(document.name, "Cynthion");
    EXPECT_EQ(document.organisation, "© GSG");
    EXPECT_EQ(document.designation, "АБВГ.2ПЭ3");
    EXPECT_EQ(document.developer, "${COMMENT1} ${UNKNOWN}");
    std::vector<std::string> rows;
    for (const PerechenRow& row : document.sheets[0]) rows.push_back(row.name + "|" + row.note);
    // Cells resolve: "${TITLE} ${COMMENT1}" becomes "Cynthion АБВГ.2" and ${PROJECTNAME} becomes
    // "cynthion". The unknown ${NONE} stays as written, "~" empties a cell, and "${REVISION}x"
    // becomes "x" because the revision is empty. The third "|" is the blank separator row.
    EXPECT_EQ(rows, (std::vector<std::string>{"Резисторы|", "10k|", "|", "|", "Микросхемы|",
                                              "Cynthion АБВГ.2|cynthion ${NONE}", "x|"}))
        << "variables naming one another stop: " << variables.Resolved("${A}");
    EXPECT_TRUE(variables.Resolved("${A}").starts_with("${"));
}

TEST(PerechenBuilderTest, ALineWithoutAHeadingSaysWhatThePartIs) {
    const PartsTable table = Table({
        {"16MHz", "Y1"},
        {"1.1A", "F1"},
        {"резистор 0R", "R1"},
        {"LM358", "U1", "Микросхема LM358DR"},
        {"LM358", "U3", "LM358DR"},
        {"x", "MH1"},
        {"100n", "C1"},
        {"10u", "C2"},
    });
    // Lines outside a heading get their type word before the value ("Резонатор 16MHz",
    // "Предохранитель 1.1A"). There is none when the value already starts with it in any case, as
    // in "резистор 0R", or when the code has no type word, as with MH. Inside the U group, names
    // stay as given.
    EXPECT_EQ(Sheets(table), (std::vector<Rows>{{
                                 "|_Конденсаторы_||",
                                 "C1|100n|1|",
                                 "C2|10u|1|",
                                 "|||",
                                 "F1|Предохранитель 1.1A|1|",
                                 "|||",
                                 "MH1|x|1|",
                                 "|||",
                                 "R1|резистор 0R|1|",
                                 "|||",
                                 "|_Микросхемы_||",
                                 "U1|Микросхема LM358DR|1|",
                                 "U3|LM358DR|1|",
                                 "|||",
                                 "Y1|Резонатор 16MHz|1|",
                             }}));
}

TEST(PerechenBuilderTest, LeavesOutTheExcludedPrefixesAndWarnsOfCyrillicDesignators) {
    const PartsTable table = Table({
        {"x", "TP1, TP2, TPX1, MH1, FID1, R1"}, {"y", "С9, C10, Д1, С9"},  // С9: a Cyrillic С
    });
    const PerechenDocument document =
        PerechenBuilder({}, {}, " tp;;FID ; mh").Build(table, {}, Characters);
    std::vector<std::string> designators;
    for (const PerechenRow& row : document.sheets[0]) designators.push_back(row.designator);
    // Latin C10 sorts before the Cyrillic Д1 and С9. The duplicate С9 gives two single lines, yet
    // one warning.
    EXPECT_EQ(designators,
              (std::vector<std::string>{"C10", "", "R1", "", "TPX1", "", "Д1", "", "С9", "С9"}));
    EXPECT_EQ(document.warnings,
              std::vector<std::string>{"Обозначение «С9» содержит кириллические буквы"});
}

TEST(PerechenBuilderTest, KeepsEachDesignatorOnOneRowNarrowingItToFit) {
    // 18.5 mm of room; narrowed to 60 % at most before a second row.
    const std::tuple<std::string, std::vector<std::pair<std::string, double>>> cases[] = {
        {"R3, R4", {{"R3, R4", 1}}},
        {"LED201, LED202", {{"LED201, LED202", 1}}},
        {"LEDBAR1001, LEDBAR1002", {{"LEDBAR1001, LEDBAR1002", 18.5 / 22}}},
        {"ABCDEFGHIJKLM1...ABCDEFGHIJKLM9", {{"ABCDEFGHIJKLM1...", 1}, {"ABCDEFGHIJKLM9", 1}}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", 18.5 / 30}}},
    };
    for (const auto& [designators, expected] : cases) {
        PartsTable table = Table({{"x", designators}});
        // Runs of two or more are the builder's own: give it what they stand for.
        if (designators.find("...") != std::string::npos) {
            std::string all;
            for (int n = 1; n <= 9; ++n) all += "ABCDEFGHIJKLM" + std::to_string(n) + ", ";
            // All nine designators go in, so the builder forms the run itself.
            table = Table({{"x", all}});
        }
        const PerechenDocument document = PerechenBuilder({}, {}).Build(table, {}, Characters);
        std::vector<std::pair<std::string, double>> rows;
        for (const PerechenRow& row : document.sheets[0])
            rows.emplace_back(row.designator, row.designatorStretch);
        ASSERT_EQ(rows.size(), expected.size()) << designators;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].first, expected[i].first);
            EXPECT_NEAR(rows[i].second, expected[i].second, 0.01) << rows[i].first;
        }
    }
}

TEST(PerechenBuilderTest, PartsNotFittedAreListedInTheirGroupsAfterTheirNote) {
    // Marked in the table's column of that state, or handed over apart when the table leaves
    // them out.
    PartsTable table;
    table.SetExtraColumns({"Наименование", "Note", "DNP"},
                          {"Наименование", "Note", std::string(FieldColumns::kDnpRole)});
    // C1 and R3 are marked in the DNP column; R4 and R5 come in the separate notFitted table, and
    // their trailing commas still parse.
    const std::vector<std::vector<std::string>> rows = {{"10k", "R1, R2", "", "", ""},
                                                        {"10k", "R3", "", "", "DNP"},
                                                        {"100n", "C1", "", "Murata", "DNP"},
                                                        {"100n", "C2", "", "Murata", ""}};
    for (const auto& cells : rows) {
        const int row = table.AppendRow();
        table.SetCell(0, row, cells[0]);
        table.SetCell(2, row, cells[1]);
        // Cells 2 to 4 fill columns 3 to 5: name, note and DNP.
        for (int k = 2; k < 5; ++k) table.SetCell(k + 1, row, cells[std::size_t(k)]);
    }
    const PartsTable notFitted = Table({{"10k", "R4,"}, {"1k", "R5,"}});
    // A part not fitted gets "Не устанавливать" added to its note after "; ", which splits C1 from
    // C2. R3 and R4 then share a note and join as "R3, R4".
    EXPECT_EQ(Sheets(table, &notFitted),
              (std::vector<Rows>{{"|_Конденсаторы_||", "C1|100n|1|Murata; Не устанавливать",
                                  "C2|100n|1|Murata", "|||", "|_Резисторы_||", "R1, R2|10k|2|",
                                  "R3, R4|10k|2|Не устанавливать", "R5|1k|1|Не устанавливать"}}));
}
