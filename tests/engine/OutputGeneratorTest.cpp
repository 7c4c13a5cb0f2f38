#include "OutputGenerator.h"

#include <gtest/gtest.h>

#include "EngineError.h"
#include "FakeHost.h"
#include "PartsListEngine.h"
#include "PartsTable.h"
#include "TableRows.h"
#include "TempDir.h"

using namespace korvinta;

using Rows = std::vector<std::string>;

class OutputGeneratorTest : public testing::Test {
protected:
    OutputGeneratorTest() {
        for (const auto& [value, quantity, designators] :
             {PartsTable::Row{"4k7", "1", "R3,"}, PartsTable::Row{"10k", "2", "R2, R1,"}}) {
            const int row = table.AppendRow();
            table.SetCell(0, row, value);
            table.SetCell(1, row, quantity);
            table.SetCell(2, row, designators);
        }
    }
    void Generate() { OutputGenerator(host, table).GenerateOutputs(base); }
    std::string Txt() const { return TempDir::Read(base + "txt"); }

    TempDir dir;
    FakeHost host;
    PartsTable table;
    std::string base = dir / "плата.";
};

TEST_F(OutputGeneratorTest, WritesTheFinishedTableWithTabsByDefault) {
    Generate();
    const std::string expected =
        "Название\tКоличество\tОбозначение\t\r\n10k\t2\tR1, R2\t\r\n4k7\t1\tR3\t\r\n";
    EXPECT_EQ(Txt(), expected);
    EXPECT_EQ(TempDir::Read(base + "csv"), expected);
    EXPECT_EQ(TableRows(table), (Rows{"10k|2|R1, R2", "4k7|1|R3"}));
    EXPECT_EQ(host.questionsAsked, 1);
    EXPECT_TRUE(host.openedFolders.empty());
    EXPECT_EQ(host.log, (Rows{"Записан файл: " + base + "txt", "Записан файл: " + base + "csv"}));
}

TEST_F(OutputGeneratorTest, NamesEachWrittenFileByItsFullPath) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    host.options.writeTxt = false;
    base = "плата.";
    Generate();
    std::filesystem::current_path(before);
    EXPECT_EQ(host.log, Rows{"Записан файл: " + (dir / "плата.csv")});
}

TEST_F(OutputGeneratorTest, EndsCellsWithTheChosenSeparator) {
    host.options.tabSeparator = false;
    host.options.separator = ", ";
    Generate();
    EXPECT_EQ(Txt(), "Название, Количество, Обозначение, \r\n10k, 2, R1, R2, \r\n4k7, 1, R3, \r\n");
    host.options.separator = "";
    Generate();
    EXPECT_EQ(Txt(), "НазваниеКоличествоОбозначение\r\n10k2R1, R2\r\n4k71R3\r\n");
}

TEST_F(OutputGeneratorTest, FollowsTheSortAndFileOptions) {
    host.options.sortDesignators = false;
    host.options.sortByColumn = false;
    host.options.writeTxt = false;
    host.options.writeCsv = false;
    Generate();
    EXPECT_EQ(TableRows(table), (Rows{"4k7|1|R3", "10k|2|R2, R1"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    EXPECT_EQ(host.questionsAsked, 0);

    host.options.writeCsv = true;
    host.options.showEndMessage = false;
    Generate();
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / u8"плата.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / u8"плата.csv"));
    EXPECT_EQ(host.questionsAsked, 0);
}

TEST_F(OutputGeneratorTest, OpensTheFolderOnlyWhenTheUserSaysYes) {
    host.answerOpenFolder = true;
    Generate();
    EXPECT_EQ(host.openedFolders, std::vector<std::string>{dir.Utf8()});
}

TEST_F(OutputGeneratorTest, GeneratingAgainWritesTheSameBytes) {
    Generate();
    const std::string first = Txt();
    Generate();
    EXPECT_EQ(Txt(), first);
}

TEST_F(OutputGeneratorTest, AFileThatCannotBeCreatedStopsTheGeneration) {
    base = dir.Write("file", "") + "/plata.";
    try {
        Generate();
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.what(), "Unable to create file \"" + base + "txt\"");
    }
    EXPECT_EQ(host.questionsAsked, 0);
    EXPECT_EQ(TableRows(table), (Rows{"10k|2|R1, R2", "4k7|1|R3"}));

    // With the txt file writable and the csv name taken by a folder, the txt file stays written.
    base = dir / "plata.";
    std::filesystem::create_directory(dir.Path() / "plata.csv");
    EXPECT_THROW(Generate(), EngineError);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / "plata.txt"));
    EXPECT_EQ(host.questionsAsked, 0);
    EXPECT_TRUE(host.log.empty());  // a failed generation names no file as written
}

TEST_F(OutputGeneratorTest, AnUnannotatedPartStopsBeforeAnyFileIsWritten) {
    table.SetCell(2, 2, "R?, R1,");
    EXPECT_THROW(Generate(), EngineError);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    EXPECT_EQ(host.log, Rows{"Обозначение без номера: R?"});
}

TEST_F(OutputGeneratorTest, TheGenerateCommandWritesEditedCellsBesideTheLastFile) {
    PartsListEngine engine(host, table);
    table.SetCell(0, 1, "4,7 кОм");
    engine.GenerateAgain(dir / "плата.pro");
    EXPECT_EQ(Txt(),
              "Название\tКоличество\tОбозначение\t\r\n10k\t2\tR1, R2\t\r\n4,7 кОм\t1\tR3\t\r\n");

    PartsTable headerOnly;
    PartsListEngine(host, headerOnly).GenerateAgain(dir / "other.pro");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "other.txt"));
}
