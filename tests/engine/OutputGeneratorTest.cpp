/*
 * Checks how OutputGenerator turns a PartsTable into txt and csv files at a base name. A FakeHost
 * supplies the options and records the questions asked and the folders opened. Each test starts
 * from the two-row table built in the fixture, runs GenerateOutputs, then compares the files, the
 * table's rows and the host's counters. The tests pin the bytes written: a separator after every
 * cell and CRLF line ends. They also pin the options that turn sorting and files off, and show
 * that a failed write leaves the earlier files in place with no temporary file beside them.
 */
#include "OutputGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#ifndef _WIN32
#include <sys/resource.h>
#endif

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
    // The rows go in an order that sorting must change: 4k7 before 10k, and "R2, R1," out of order
    // with a trailing comma. A default run therefore differs visibly from its input.
    OutputGeneratorTest() {
        for (const auto& [value, quantity, designators] :
             {PartsTable::Row{"4k7", "1", "R3,"}, PartsTable::Row{"10k", "2", "R2, R1,"}}) {
            const int row = table.AppendRow();
            table.SetCell(0, row, value);
            table.SetCell(1, row, quantity);
            table.SetCell(2, row, designators);
        }
    }
    // A new generator on each call, so repeated calls in one test share only the host, the table
    // and the files on disk.
    void Generate() { OutputGenerator(host, table).GenerateOutputs(base); }
    // base ends in a dot, so "плата." plus "txt" reads "плата.txt".
    std::string Txt() const { return TempDir::Read(base + "txt"); }
    // The names in the folder, sorted: a temporary file left behind shows here.
    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            const auto name = entry.path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    FakeHost host;
    PartsTable table;
    // A Cyrillic base ending in the dot; tests reassign it to aim the writes elsewhere.
    std::string base = dir / "плата.";
};

// By default both files hold the same bytes: the header, then the rows sorted by the first column
// ("10k" before "4k7" as text), with designators sorted and the trailing comma dropped. Each cell
// is followed by a tab and each line by CRLF. One question is asked, and with the default answer
// no folder opens.
TEST_F(OutputGeneratorTest, WritesTheFinishedTableWithTabsByDefault) {
    Generate();
    const std::string expected =
        "Название\tКоличество\tОбозначение\t\r\n10k\t2\tR1, R2\t\r\n4k7\t1\tR3\t\r\n";
    EXPECT_EQ(Txt(), expected);
    EXPECT_EQ(TempDir::Read(base + "csv"), expected);
    EXPECT_EQ(TableRows(table), (Rows{"10k|2|R1, R2", "4k7|1|R3"}));
    EXPECT_EQ(host.questionsAsked, 1);
    EXPECT_TRUE(host.openedFolders.empty());
}

// The separator ends every cell, the last included, so an empty one runs the cells together; the
// designator cell keeps its own ", " between R1 and R2.
TEST_F(OutputGeneratorTest, EndsCellsWithTheChosenSeparator) {
    host.options.tabSeparator = false;
    host.options.separator = ", ";
    Generate();
    EXPECT_EQ(Txt(), "Название, Количество, Обозначение, \r\n10k, 2, R1, R2, \r\n4k7, 1, R3, \r\n");
    host.options.separator = "";
    Generate();
    EXPECT_EQ(Txt(), "НазваниеКоличествоОбозначение\r\n10k2R1, R2\r\n4k71R3\r\n");
}

// With both sorts off the rows and designators keep their order, though the trailing commas still
// go. With no file written, no question is asked.
TEST_F(OutputGeneratorTest, FollowsTheSortAndFileOptions) {
    host.options.sortDesignators = false;
    host.options.sortByColumn = false;
    host.options.writeTxt = false;
    host.options.writeCsv = false;
    Generate();
    EXPECT_EQ(TableRows(table), (Rows{"4k7|1|R3", "10k|2|R2, R1"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    EXPECT_EQ(host.questionsAsked, 0);

    // Only the csv now, with the end message off: still no question.
    host.options.writeCsv = true;
    host.options.showEndMessage = false;
    Generate();
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "плата.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "плата.csv"));
    EXPECT_EQ(host.questionsAsked, 0);
}

TEST_F(OutputGeneratorTest, OpensTheFolderOnlyWhenTheUserSaysYes) {
    host.answerOpenFolder = true;
    Generate();
    // The folder opened is the base's directory, passed as its string.
    EXPECT_EQ(host.openedFolders, std::vector<std::string>{dir.Path().string()});
}

TEST_F(OutputGeneratorTest, GeneratingAgainWritesTheSameBytes) {
    // A second run on the already sorted table must give identical bytes.
    Generate();
    const std::string first = Txt();
    Generate();
    EXPECT_EQ(Txt(), first);
}

TEST_F(OutputGeneratorTest, AFileThatCannotBeCreatedStopsTheGeneration) {
    // The base now runs through a regular file, so the txt file cannot be created. The error names
    // the full path, no question is asked, and the table has already been sorted.
    base = dir.Write("file", "") + "/plata.";
    try {
        Generate();
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.what(), "Unable to create file \"" + base + "txt\"");
    }
    EXPECT_EQ(host.questionsAsked, 0);
    EXPECT_EQ(TableRows(table), (Rows{"10k|2|R1, R2", "4k7|1|R3"}));

    // With the txt file writable and the csv name taken by a folder, neither file changes.
    base = dir / "plata.";
    dir.Write("plata.txt", "old");
    std::filesystem::create_directory(dir.Path() / "plata.csv");
    try {
        Generate();
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.what(), "Unable to create file \"" + base + "csv\"");
    }
    // The txt file could be written, yet it still holds "old": neither file is replaced unless
    // both can be.
    EXPECT_EQ(Txt(), "old");
    EXPECT_EQ(FileNames(), (Rows{"file", "plata.csv", "plata.txt"}));
    EXPECT_EQ(host.questionsAsked, 0);
}

#ifndef _WIN32
// A full disk, as a file-size limit that holds for root too: the write fails part-way.
TEST_F(OutputGeneratorTest, AWriteThatFailsPartWayKeepsTheOldFiles) {
    dir.Write("плата.txt", "old txt");
    dir.Write("плата.csv", "old csv");
    // A 16-byte limit is shorter than the header row, so the first write fails part-way. SIGXFSZ
    // is ignored so that the write returns an error instead of the process ending.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    tight.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tight);
    try {
        Generate();
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
    // Limit and signal handler are restored before the checks, so later tests run with the old
    // limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(Txt(), "old txt");
    EXPECT_EQ(TempDir::Read(base + "csv"), "old csv");
    EXPECT_EQ(FileNames(), (Rows{"плата.csv", "плата.txt"}));
}
#endif

TEST_F(OutputGeneratorTest, ReplacesALinkedFileAndKeepsTheLink) {
    const std::string elsewhere = dir.Write("elsewhere/kept.txt", "old");
    std::filesystem::create_symlink(std::filesystem::path(elsewhere), dir.Path() / "плата.txt");
    Generate();
    // The link survives and its target now holds the new table, the same bytes as the csv: the new
    // content goes to the file the link points at.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "плата.txt"));
    EXPECT_EQ(TempDir::Read(elsewhere), TempDir::Read(base + "csv"));
}

TEST_F(OutputGeneratorTest, AnUnannotatedPartStopsBeforeAnyFileIsWritten) {
    // Row 2 is the 10k row; its "R?" designator makes the run throw before any file appears.
    table.SetCell(2, 2, "R?, R1,");
    EXPECT_THROW(Generate(), EngineError);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(OutputGeneratorTest, TheGenerateCommandWritesEditedCellsBesideTheLastFile) {
    PartsListEngine engine(host, table);
    table.SetCell(0, 1, "4,7 кОм");
    // GenerateAgain takes the project path and writes beside it under the project's stem, so
    // "плата.pro" gives the "плата." files. The edited cell appears as typed and sorts after
    // "10k".
    engine.GenerateAgain(dir / "плата.pro");
    EXPECT_EQ(Txt(),
              "Название\tКоличество\tОбозначение\t\r\n10k\t2\tR1, R2\t\r\n4,7 кОм\t1\tR3\t\r\n");

    // A table holding only its header writes no file.
    PartsTable headerOnly;
    PartsListEngine(host, headerOnly).GenerateAgain(dir / "other.pro");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "other.txt"));
}
