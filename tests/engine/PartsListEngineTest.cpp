#include "PartsListEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FakeHost.h"
#include "TableRows.h"
#include "TempDir.h"

using namespace korvinta;

using Rows = std::vector<std::string>;

class ProcessFileTest : public testing::Test {
protected:
    void Process(const std::string& path) { PartsListEngine(host, table).ProcessFile(path); }

    TempDir dir;
    FakeHost host;
    PartsTable table;
};

TEST_F(ProcessFileTest, MapsAProjectToItsRootSchematic) {
    const std::pair<std::string, std::string> cases[] = {
        {R"(D:\boards\amp.pro)", R"(D:\boards\amp.sch)"},
        {R"(D:\boards\AMP.PRO)", R"(D:\boards\AMP.sch)"},
        {"amp.Pro", "amp.sch"},
        {"amp.sch", "amp.sch"},
        {"amp.txt", "amp.txt"},
        {"amp", "amp"},
        {"dir.pro/amp", "dir.pro/amp"},
        {"/x/.pro", "/x/.pro"}};
    for (const auto& [path, schematic] : cases) {
        EXPECT_EQ(PartsListEngine::SchematicPath(path), schematic) << path;
    }
}

TEST_F(ProcessFileTest, ReadsTheWholeDesignOfAProject) {
    dir.CopyFixture("hierarchy");
    host.options.sortByColumn = false;
    Process(dir / "board.pro");
    EXPECT_EQ(host.status, "Открыт файл: board.pro");
    EXPECT_EQ(host.log.front(), "Открыт файл: board.sch");
    EXPECT_EQ(TableRows(table),
              (Rows{"10k|3|R1, R101, R201", "LM358|2|U101, U201", "100n|2|C1, C201"}));
}

TEST_F(ProcessFileTest, AnyOtherNameIsReadAsASchematic) {
    dir.CopyFixture("hierarchy");
    std::filesystem::rename(dir.Path() / "board.sch", dir.Path() / "board");
    Process(dir / "board");
    EXPECT_EQ(table.RowCount(), 4);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "board.txt"));
}

TEST_F(ProcessFileTest, AMissingDesignEmptiesTheTableAndShowsItsName) {
    table.SetCell(0, table.AppendRow(), "from an earlier run");
    Process(dir / "gone.pro");
    EXPECT_EQ(host.status, "Открыт файл: gone.pro");
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Cell(2, 0), "Обозначение");
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(host.questionsAsked, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(ProcessFileTest, RunningTwiceGivesTheSameTable) {
    dir.CopyFixture("hierarchy");
    Process(dir / "board.pro");
    const Rows first = TableRows(table);
    Process(dir / "board.pro");
    EXPECT_EQ(TableRows(table), first);
}

TEST_F(ProcessFileTest, WritesEveryColumnFollowedByTheSeparator) {
    dir.CopyFixture("fields");
    host.options.groupFootprint = true;
    host.options.extraFields = "MPN";
    host.options.tabSeparator = false;
    host.options.sortColumn = 4;
    Process(dir / "board.sch");
    EXPECT_EQ(TempDir::Read(dir / "board.csv"),
              "Название;Количество;Обозначение;Посадочное место;MPN;\r\n"
              "100n;1;C1;C_0402_1005Metric;;\r\n"
              "10k;3;R1, R3, R4;R_0402_1005Metric;RC0402FR-0710KL / ERJ-2RKF1002X / —;\r\n"
              "10k;1;R2;R_0805_2012Metric;RC0805FR-0710KL;\r\n"
              "LM358;1;U1;SOIC-8_3.9x4.9mm_P1.27mm;LM358DR;\r\n");
}

TEST_F(ProcessFileTest, AFieldThatDiffersWithinARowIsLoggedOnce) {
    dir.CopyFixture("fields");
    host.options.groupFootprint = true;
    host.options.extraFields = "MPN";
    Process(dir / "board.sch");
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "Поле «MPN» различается в строке «10k»"),
              1);
    EXPECT_EQ(host.log.size(), 2u);
}

TEST_F(ProcessFileTest, ReadsFootprintsAndFieldsOnlyForTheColumnsAsked) {
    struct Case {
        bool groupFootprint;
        std::string fields;
        bool groupFields;
        Rows header;
        Rows rows;
    };
    const Case cases[] = {
        {false,
         "",
         false,
         {"Название|Количество|Обозначение"},
         {"10k|4|R1, R2, R3, R4", "LM358|1|U1", "100n|1|C1"}},
        {true,
         " mpn ;DATASHEET;LCSC",
         false,
         {"Название|Количество|Обозначение|Посадочное место|mpn|DATASHEET|LCSC"},
         {"10k|3|R1, R3, R4|R_0402_1005Metric|RC0402FR-0710KL / ERJ-2RKF1002X / —||",
          "10k|1|R2|R_0805_2012Metric|RC0805FR-0710KL||",
          "LM358|1|U1|SOIC-8_3.9x4.9mm_P1.27mm|LM358DR|http://www.ti.com/lit/ds/symlink/"
          "lm358.pdf|",
          "100n|1|C1|C_0402_1005Metric|||"}},
        {false,
         "MPN",
         true,
         {"Название|Количество|Обозначение|MPN"},
         {"10k|1|R1|RC0402FR-0710KL", "10k|1|R2|RC0805FR-0710KL", "LM358|1|U1|LM358DR",
          "10k|1|R3|ERJ-2RKF1002X", "100n|1|C1|", "10k|1|R4|"}},
    };
    for (const Case& c : cases) {
        TempDir design;
        design.CopyFixture("fields");
        host = FakeHost();
        host.options.sortByColumn = false;
        host.options.groupFootprint = c.groupFootprint;
        host.options.extraFields = c.fields;
        host.options.groupFields = c.groupFields;
        Process(design / "board.sch");
        std::string header = table.Cell(0, 0);
        for (int column = 1; column < table.ColumnCount(); ++column) {
            header += "|" + table.Cell(column, 0);
        }
        EXPECT_EQ(Rows{header}, c.header) << c.fields;
        EXPECT_EQ(TableRows(table), c.rows) << c.fields;
    }
}
