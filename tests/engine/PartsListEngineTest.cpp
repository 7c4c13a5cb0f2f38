#include "PartsListEngine.h"

#include <gtest/gtest.h>

#include "EngineError.h"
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
        {R"(D:\boards\amp.kicad_pro)", R"(D:\boards\amp.kicad_sch)"},
        {"AMP.KiCad_Pro", "AMP.KiCad_sch"},
        {"amp.kicad_sch", "amp.kicad_sch"},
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

TEST_F(ProcessFileTest, ReadsAModernDesignWhateverTheFilesAreNamed) {
    dir.CopyFixture("kicad8");
    host.options.sortByColumn = false;
    Process(dir / "board.kicad_pro");
    EXPECT_EQ(host.log.front(), "Открыт файл: board.kicad_sch");
    EXPECT_EQ(TableRows(table).size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "board.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "board.csv"));

    // A byte-order mark and another name change nothing.
    const std::string bytes = TempDir::Read(dir / "board.kicad_sch");
    dir.Write("copy.sch", "\xEF\xBB\xBF" + bytes);
    host.log.clear();
    Process(dir / "copy.sch");
    EXPECT_EQ(host.log.front(), "Открыт файл: copy.sch");
    EXPECT_EQ(TableRows(table).size(), 4u);
}

TEST_F(ProcessFileTest, AMalformedModernFileStopsTheRunBeforeAnythingIsWritten) {
    const std::string path = dir.Write("amp.kicad_sch", "(kicad_sch (symbol (lib_id \"R\")\n");
    EXPECT_THROW(Process(dir / "amp.kicad_pro"), EngineError);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "amp.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "amp.csv"));
}
