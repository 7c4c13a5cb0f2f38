/*
 * Tests PartsListEngine::GenerateAgain as a run would call it: on a fixture table of two parts,
 * for a design whose output base is a Cyrillic name in a TempDir. Each test sets EngineOptions and
 * the design, calls Generate, and checks the finished table, the bytes of the txt, csv, xlsx and
 * PDF files, the report and the sink's log. Several tests make one output fail through a folder, a
 * file-size limit or a file the run read. They then check that every file of the group stays as it
 * was. FakeRenderer records what the list of elements was given and writes a short text instead of
 * a PDF.
 */
#include "OutputGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <utility>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "Design.h"
#include "EngineError.h"
#include "FilesRead.h"
#include "PartsListEngine.h"
#include "PartsTable.h"
#include "PerechenDocument.h"
#include "PerechenRenderer.h"
#include "RecordingSink.h"
#include "TableRows.h"
#include "TempDir.h"

using namespace korvinta;

using Rows = std::vector<std::string>;

namespace {

// Reads CSV as RFC 4180 spreadsheets do: a quoted cell may hold anything, "" being one quote;
// cells end at the separator and rows at CR LF outside quotes.
std::vector<std::vector<std::string>> ReadCsv(const std::string& bytes,
                                              const std::string& separator) {
    // Starts with one empty row. Every CR LF outside quotes closes the current row and opens
    // another, so the rows end with an empty one.
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Inside quotes a doubled quote is one quote character. For example, with ";" the bytes
        // a;"b""c" then CR LF read as one row, a and b"c.
        if (quoted && bytes[i] == '"' && bytes.compare(i, 2, "\"\"") == 0) {
            cell += '"';
            ++i;
        } else if (bytes[i] == '"') {
            // Any other quote opens or closes quoting. Quotes are never part of a cell except when
            // doubled inside quotes.
            quoted = !quoted;
        } else if (!quoted && bytes.compare(i, separator.size(), separator) == 0) {
            rows.back().push_back(std::exchange(cell, {}));
            // Skips the rest of the separator; the loop's ++i steps past its last byte.
            i += separator.size() - 1;
        } else if (!quoted && bytes.compare(i, 2, "\r\n") == 0) {
            rows.back().push_back(std::exchange(cell, {}));
            rows.emplace_back();
            ++i;
        } else {
            cell += bytes[i];
        }
    }
    // The empty row opened by the final CR LF. The bytes are expected to end with CR LF.
    rows.pop_back();  // after the last row's CR LF
    return rows;
}

std::vector<std::vector<std::string>> Cells(const PartsTable& table) {
    std::vector<std::vector<std::string>> rows;
    // Every row from 0, the headers included, and cells in column order.
    for (int row = 0; row < table.RowCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < table.ColumnCount(); ++column)
            rows.back().push_back(table.Cell(column, row));
    }
    return rows;
}

// Draws a list of elements as a text naming what it was given.
class FakeRenderer : public PerechenRenderer {
public:
    double TextWidth(std::string_view text) override { return double(text.size()); }
    std::string Render(const PerechenDocument& document) override {
        ++renders;
        // The last row of the first sheet. What the tests check is the last part listed.
        const PerechenRow& last = document.sheets[0].back();
        lastRow = last.designator + "|" + last.name + "|" + last.quantity;
        // The fake PDF's text holds the document's designation and last designator, so a test can
        // see both by reading the file.
        return "%PDF " + document.designation + " " + last.designator;
    }
    int renders = 0;
    std::string lastRow;  // "designator|name|quantity"
};

}  // namespace

class OutputGeneratorTest : public testing::Test {
protected:
    OutputGeneratorTest() {
        // Raw cells as a design's parts give them: unsorted designators with trailing commas.
        // AppendRow returns 1 for the 4k7 row and 2 for the 10k row, and later SetCell calls use
        // those numbers.
        for (const auto& [value, quantity, designators] :
             {PartsTable::Row{"4k7", "1", "R3,"}, PartsTable::Row{"10k", "2", "R2, R1,"}}) {
            const int row = table.AppendRow();
            table.SetCell(0, row, value);
            table.SetCell(1, row, quantity);
            table.SetCell(2, row, designators);
        }
    }
    // Generates as the generate command does, for a design named after base.
    void Generate() {
        // base ends with ".", so base + "txt" and base + "csv" are the table files' names.
        design.named = base + "pro";
        design.outputBase = base;
        // GenerateAgain finishes the table in place and writes the files. A throw leaves report as
        // it was before the call.
        report =
            PartsListEngine::GenerateAgain({base + "pro", options, sink, renderer}, table, design);
    }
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
    RecordingSink sink;
    EngineOptions options;
    PartsTable table;
    Design design;  // as a run read it
    FilesRead& filesRead = design.filesRead;
    RunReport report;
    std::string base = dir / "плата.";
    // With no renderer no PDF is drawn, whatever the options ask.
    PerechenRenderer* renderer = nullptr;
};

TEST_F(OutputGeneratorTest, WritesTheFinishedTableWithTabsByDefault) {
    Generate();
    // The separator also ends the last cell, hence the tab before each CR LF. Rows are sorted by
    // designator, so 10k with R1 comes first.
    const std::string expected =
        "Название\tКоличество\tОбозначение\t\r\n10k\t2\tR1, R2\t\r\n4k7\t1\tR3\t\r\n";
    EXPECT_EQ(Txt(), expected);
    EXPECT_EQ(TempDir::Read(base + "csv"), expected);
    // Designators are sorted and tidied in the table itself, and the trailing comma is gone.
    EXPECT_EQ(TableRows(table), (Rows{"10k|2|R1, R2", "4k7|1|R3"}));
    EXPECT_TRUE(report.AsksToOpenFolder(options));
    EXPECT_EQ(report.tableFiles, (Rows{base + "txt", base + "csv"}));
    EXPECT_EQ(sink.log, (Rows{"Записан файл: " + base + "txt", "Записан файл: " + base + "csv"}));
}

TEST_F(OutputGeneratorTest, NamesEachWrittenFileByItsFullPath) {
    const std::filesystem::path before = std::filesystem::current_path();
    // A relative base resolved against the current folder. That folder is restored before the
    // check so later tests start where they expect.
    std::filesystem::current_path(dir.Path());
    options.writeTxt = false;
    base = "плата.";
    Generate();
    std::filesystem::current_path(before);
    EXPECT_EQ(sink.log, Rows{"Записан файл: " + (dir / "плата.csv")});
}

TEST_F(OutputGeneratorTest, EndsCellsWithTheChosenSeparator) {
    options.tabSeparator = false;
    options.separator = ", ";
    Generate();
    EXPECT_EQ(Txt(), "Название, Количество, Обозначение, \r\n10k, 2, R1, R2, \r\n4k7, 1, R3, \r\n");
    options.separator = "";
    Generate();
    // An empty separator joins the cells with nothing between them.
    EXPECT_EQ(Txt(), "НазваниеКоличествоОбозначение\r\n10k2R1, R2\r\n4k71R3\r\n");
}

TEST_F(OutputGeneratorTest, FollowsTheSortAndFileOptions) {
    options.sortDesignators = false;
    options.sortByColumn = false;
    options.writeTxt = false;
    options.writeCsv = false;
    Generate();
    // With both sorts off, the rows and designators keep their order, yet the trailing commas are
    // still removed.
    EXPECT_EQ(TableRows(table), (Rows{"4k7|1|R3", "10k|2|R2, R1"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    // Nothing was written, so there is no folder to open.
    EXPECT_FALSE(report.AsksToOpenFolder(options));

    options.writeCsv = true;
    // A file was written, but with the end message off the report does not ask to open the folder.
    options.showEndMessage = false;
    Generate();
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / u8"плата.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / u8"плата.csv"));
    EXPECT_FALSE(report.AsksToOpenFolder(options));
}

TEST_F(OutputGeneratorTest, NamesTheFolderOfTheFilesForOpening) {
    Generate();
    EXPECT_EQ(report.outputFolder, dir.Utf8());
}

TEST_F(OutputGeneratorTest, GeneratingAgainWritesTheSameBytes) {
    Generate();
    const std::string first = Txt();
    Generate();
    EXPECT_EQ(Txt(), first);
}

TEST_F(OutputGeneratorTest, AFileThatCannotBeCreatedStopsTheGeneration) {
    // The base lies inside a regular file, so the txt file, the first of the group, cannot be
    // created.
    base = dir.Write("file", "") + "/plata.";
    try {
        Generate();
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.what(), "Unable to create file \"" + base + "txt\"");
    }
    EXPECT_TRUE(report.tableFiles.empty());
    // The table is finished even though no file was written.
    EXPECT_EQ(TableRows(table), (Rows{"10k|2|R1, R2", "4k7|1|R3"}));

    // With the txt file writable and the csv name taken by a folder, neither file changes.
    base = dir / "plata.";
    dir.Write("plata.txt", "old");
    // A folder in the csv file's place: the txt file could be written but is not replaced.
    std::filesystem::create_directory(dir.Path() / "plata.csv");
    try {
        Generate();
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.what(), "Unable to create file \"" + base + "csv\"");
    }
    EXPECT_EQ(Txt(), "old");
    EXPECT_EQ(FileNames(), (Rows{"file", "plata.csv", "plata.txt"}));
    EXPECT_TRUE(report.tableFiles.empty());
    EXPECT_TRUE(sink.log.empty());  // a failed generation names no file as written
}

#ifndef _WIN32
// A full disk, as a file-size limit that holds for root too: the write fails part-way.
TEST_F(OutputGeneratorTest, AWriteThatFailsPartWayKeepsTheOldFiles) {
    dir.Write("плата.txt", "old txt");
    dir.Write("плата.csv", "old csv");
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    // 16 bytes, fewer than the txt file's first line, so the first write already fails partway.
    tight.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tight);
    try {
        Generate();
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(Txt(), "old txt");
    EXPECT_EQ(TempDir::Read(base + "csv"), "old csv");
    // No temporary file of the failed group is left.
    EXPECT_EQ(FileNames(), (Rows{"плата.csv", "плата.txt"}));
}
#endif

TEST_F(OutputGeneratorTest, ReplacesALinkedFileAndKeepsTheLink) {
    const std::string elsewhere = dir.Write("elsewhere/kept.txt", "old");
    std::error_code noLinks;  // Windows lets only some users make links
    std::filesystem::create_symlink(std::filesystem::path(elsewhere), dir.Path() / u8"плата.txt",
                                    noLinks);
    if (noLinks) GTEST_SKIP() << "no links here: " << noLinks.message();
    // A link naming a file yet to be made, by a path relative to the link.
    std::filesystem::create_symlink("elsewhere/new.csv", dir.Path() / u8"плата.csv");
    Generate();
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / u8"плата.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / u8"плата.csv"));
    // With the default separator the txt and csv bytes are the same, as the first test shows. So
    // the file behind each link holds the new table.
    EXPECT_EQ(TempDir::Read(elsewhere), TempDir::Read(dir / "elsewhere/new.csv"));
    EXPECT_EQ(TempDir::Read(elsewhere), TempDir::Read(base + "csv"));
}

TEST_F(OutputGeneratorTest, AnUnannotatedPartStopsBeforeAnyFileIsWritten) {
    // Row 2 is the 10k row. "R?" has no number, so generation stops before writing and logs the
    // designator.
    table.SetCell(2, 2, "R?, R1,");
    EXPECT_THROW(Generate(), EngineError);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    EXPECT_EQ(sink.log, Rows{"Обозначение без номера: R?"});
}

TEST_F(OutputGeneratorTest, TheGenerateCommandWritesEditedCellsBesideTheLastFile) {
    table.SetCell(0, 1, "4,7 кОм");
    Generate();
    EXPECT_EQ(Txt(),
              "Название\tКоличество\tОбозначение\t\r\n10k\t2\tR1, R2\t\r\n4,7 кОм\t1\tR3\t\r\n");

    PartsTable headerOnly;
    design.named = dir / "other.pro";
    design.outputBase = dir / "other.";
    // No renderer is given here. The table with no rows added makes no file at all.
    PartsListEngine::GenerateAgain({design.named, options, sink}, headerOnly, design);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "other.txt"));
}

TEST_F(OutputGeneratorTest, ASpreadsheetCsvGivesBackTheExactCells) {
    options.csvForSpreadsheets = true;
    options.sortDesignators = false;
    options.sortByColumn = false;
    table.SetCell(0, 1, "Разъём \"USB\"; угловой, 90°");
    table.SetCell(0, 2, "две\r\nстроки\rи\nещё¦");
    struct Case {
        bool tab;
        std::string text, separator;
    };
    // Each case pairs the separator asked for the txt file with the separator the spreadsheet CSV
    // is expected to use.
    const Case cases[] = {{true, ",", ";"},   {false, ", ", ","}, {false, "", ";"},
                          {false, "¦|", "¦"}, {false, "\"", ";"}, {false, "\n", ";"}};
    for (const Case& c : cases) {
        options.tabSeparator = c.tab;
        options.separator = c.text;
        Generate();
        const std::string csv = TempDir::Read(base + "csv");
        // The CSV starts with the UTF-8 byte order mark; the reader skips those three bytes.
        ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF")) << c.text;
        // The cells read back equal the table's cells exactly, quotes, separators and line breaks
        // within them included.
        EXPECT_EQ(ReadCsv(csv.substr(3), c.separator), Cells(table)) << c.text;
        EXPECT_TRUE(Txt().starts_with("Название" + (c.tab ? "\t" : c.text) + "Количество"));
    }
}

TEST_F(OutputGeneratorTest, TheWorkbookJoinsTheTableFilesAllOrNothing) {
    options.writeXlsx = true;
    Generate();
    EXPECT_EQ(FileNames(), (Rows{"плата.csv", "плата.txt", "плата.xlsx"}));
    EXPECT_EQ(sink.log.back(), "Записан файл: " + base + "xlsx");
    EXPECT_EQ(report.tableFiles.back(), base + "xlsx");

    // The xlsx name taken by a folder: the txt and csv files stay as they were.
    const std::string txt = Txt();
    dir.Write("плата.txt", "old");
    std::filesystem::remove(dir.Path() / u8"плата.xlsx");
    std::filesystem::create_directory(dir.Path() / u8"плата.xlsx");
    try {
        Generate();
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.what(), "Unable to create file \"" + base + "xlsx\"");
    }
    EXPECT_EQ(Txt(), "old");
    EXPECT_EQ(FileNames(), (Rows{"плата.csv", "плата.txt", "плата.xlsx"}));

    // Nor may it replace a file the run read.
    std::filesystem::remove(dir.Path() / u8"плата.xlsx");
    // A table file may not be written over a file the run read, even when its name is free.
    filesRead.Add(base + "xlsx");
    EXPECT_THROW(Generate(), EngineError);
    EXPECT_EQ(Txt(), "old");
}

#ifndef _WIN32
TEST_F(OutputGeneratorTest, AWorkbookThatFailsPartWayLeavesNoFile) {
    options.writeXlsx = true;
    // A file-size limit that the txt and csv files fit and the workbook does not.
    dir.Write("плата.txt", "old txt");
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    // 1024 bytes, which fits the txt and csv files here but not the workbook.
    tight.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &tight);
    EXPECT_THROW(Generate(), EngineError);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(Txt(), "old txt");
    // Neither the workbook nor the new csv file remains, and the old txt is back.
    EXPECT_EQ(FileNames(), Rows{"плата.txt"});
}

TEST_F(OutputGeneratorTest, AWorkbookInAFolderThatCannotBeWrittenLeavesNoFile) {
    options.writeXlsx = true;
    options.writeTxt = options.writeCsv = false;
    const std::filesystem::path folder = dir.Path() / "read-only";
    std::filesystem::create_directory(folder);
    // Read and enter only, so creating any file inside fails for a user the mode applies to.
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    base = dir / "read-only/плата.";
    // A user who can write there anyway, such as root, would not see the failure.
    if (access(folder.c_str(), W_OK) == 0) GTEST_SKIP() << "this user writes any folder";
    try {
        Generate();
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.what(), "Unable to create file \"" + base + "xlsx\"");
    }
    // No temporary file or writer's folder was left inside.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}
#endif

TEST_F(OutputGeneratorTest, RangesAndNaturalOrderFinishTheTableAgainAlike) {
    options.designatorRanges = true;
    options.rangeSign = "...";
    options.naturalOrder = true;
    table.SetCell(2, 1, "R3, R14, R2, R4,");
    table.SetCell(1, 1, "4");
    Generate();
    // R2, R3 and R4 run on, so they become "R2...R4". R14 follows by number, not by bytes.
    EXPECT_EQ(TableRows(table), (Rows{"10k|2|R1, R2", "4k7|4|R2...R4, R14"}));
    const std::string first = Txt();
    // Reading "R2...R4" back expands it, so a second run writes the same bytes.
    Generate();  // the collapsed list is sorted and collapsed once more
    EXPECT_EQ(Txt(), first);

    // The rows by their designators' numbers: R2 before R10.
    options.designatorRanges = false;
    table.SetCell(2, 1, "R10,");
    table.SetCell(2, 2, "R9,");
    Generate();
    // Natural order compares the numbers, so R9 sorts before R10.
    EXPECT_EQ(TableRows(table), (Rows{"4k7|4|R9", "10k|2|R10"}));
}

TEST_F(OutputGeneratorTest, WritesTheListOfElementsWithTheTableFilesWhenAskedAndDrawn) {
    FakeRenderer fake;
    renderer = &fake;
    Generate();
    EXPECT_EQ(FileNames(), (Rows{"плата.csv", "плата.txt"}));
    // A renderer alone draws nothing: the list of elements must also be asked for.
    EXPECT_EQ(fake.renders, 0);

    options.perechen = true;
    design.titleBlock.comments[0] = "АБВГ.1Э3";
    Generate();
    const std::string pdf = dir / "плата ПЭ3.pdf";
    // The name is the design's base with " ПЭ3.pdf". The designation comes from comments[0] as
    // "АБВГ.1ПЭ3", and R3 is the last part.
    EXPECT_EQ(TempDir::Read(pdf), "%PDF АБВГ.1ПЭ3 R3");
    EXPECT_EQ(report.tableFiles, (Rows{base + "txt", base + "csv", pdf}));
    EXPECT_EQ(sink.log.back(), "Записан файл: " + pdf);

    // With no table file asked for.
    options.writeTxt = options.writeCsv = false;
    Generate();
    EXPECT_EQ(report.tableFiles, Rows{pdf});

    // A front-end that cannot draw it writes the table files alone.
    renderer = nullptr;
    options.writeTxt = true;
    std::filesystem::remove(dir.Path() / u8"плата ПЭ3.pdf");
    Generate();
    EXPECT_EQ(FileNames(), (Rows{"плата.csv", "плата.txt"}));
}

TEST_F(OutputGeneratorTest, TheListOfElementsIsWrittenWithTheTableFilesOrNoneIs) {
    FakeRenderer fake;
    renderer = &fake;
    options.perechen = true;
    options.csvForSpreadsheets = true;
    dir.Write("плата.txt", "old");
    // A folder in the PDF's place makes the whole group fail, so the txt file keeps "old".
    std::filesystem::create_directory(dir.Path() / u8"плата ПЭ3.pdf");
    EXPECT_THROW(Generate(), EngineError);
    EXPECT_EQ(Txt(), "old");
    EXPECT_EQ(FileNames(), (Rows{"плата ПЭ3.pdf", "плата.txt"}));

    // Nor is it written over a file the run read.
    std::filesystem::remove(dir.Path() / u8"плата ПЭ3.pdf");
    // Adds the path returned by Write to the files the run read.
    filesRead.Add(dir.Write("плата ПЭ3.pdf", "read"));
    try {
        Generate();
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), EngineError::TableFileIsInput(dir / "плата ПЭ3.pdf").what());
    }
    EXPECT_EQ(Txt(), "old");
}

// The list of elements takes the designators one by one, whatever the table files show: a table
// finished with ranges before is expanded again first.
TEST_F(OutputGeneratorTest, TheListOfElementsCountsEachPartWhateverTheRangesOption) {
    FakeRenderer fake;
    renderer = &fake;
    options.perechen = true;
    options.designatorRanges = true;
    table.SetCell(2, 1, "R4, R3, R5, R6,");
    table.SetCell(1, 1, "4");
    for (int run = 0; run < 2; ++run) {
        Generate();
        // The list of elements gets "R3...R6" even though the table shows "R3-R6". Run 1 reads the
        // collapsed cell, expands it and counts 4 again.
        EXPECT_EQ(fake.lastRow, "R3...R6|4k7|4") << run;
        EXPECT_EQ(TableRows(table), (Rows{"10k|2|R1, R2", "4k7|4|R3-R6"})) << run;
    }
}

// The designators are sorted, tidied and made ranges under «Обозначение» wherever it was moved.
TEST_F(OutputGeneratorTest, RangesAreMadeInTheDesignatorColumnWhereverItStands) {
    options.designatorRanges = true;
    options.sortByColumn = false;
    table.SetCell(2, 1, "R5, R4, R3,");
    // Moves the designator column to the front; ranges must still be made in it.
    table.MoveColumn(2, 0);
    Generate();
    EXPECT_EQ(Txt(),
              "Обозначение\tНазвание\tКоличество\t\r\nR3-R5\t4k7\t1\t\r\n"
              "R1, R2\t10k\t2\t\r\n");
}

TEST_F(OutputGeneratorTest, RefusesARangeSignThatWouldPartCellsOrDesignators) {
    options.designatorRanges = true;
    options.tabSeparator = false;
    options.separator = "|";
    // Each sign holds the chosen separator "|", a comma, a tab, CR or LF.
    for (const char* sign : {",", " , ", "\t", "-\n", "\r", "a|b"}) {
        options.rangeSign = sign;
        try {
            Generate();
            ADD_FAILURE() << sign;
        } catch (const EngineError& e) {
            EXPECT_STREQ(e.what(), EngineError::UnusableRangeSign(sign).what());
        }
        EXPECT_EQ(FileNames(), Rows{}) << sign;
        // The sign is refused before the table is finished, so its cells stay raw.
        EXPECT_EQ(TableRows(table), (Rows{"4k7|1|R3,", "10k|2|R2, R1,"}));
    }
    // Only a sign in use is refused.
    options.designatorRanges = false;
    Generate();
    options.designatorRanges = true;
    options.rangeSign = "...";
    EXPECT_NO_THROW(Generate());
}

TEST_F(OutputGeneratorTest, TheListOfElementsLeavesOutTheChosenPrefixesAndLogsItsWarnings) {
    FakeRenderer fake;
    renderer = &fake;
    options.perechen = true;
    table.SetCell(2, 1, "R3, TP1, С4,");
    Generate();
    const std::string pdf = dir / "плата ПЭ3.pdf";
    // Two spaces because no designation was set. The last part is С4, whose letter is Cyrillic and
    // is logged as a warning.
    EXPECT_EQ(TempDir::Read(pdf), "%PDF  С4");
    EXPECT_NE(std::find(sink.log.begin(), sink.log.end(),
                        "Обозначение «С4» содержит кириллические буквы"),
              sink.log.end());
    // Prefixes separated by "; ". Excluding С and TP leaves R3 as the last part in the list.
    options.perechenExclude = "С; TP";
    Generate();
    EXPECT_EQ(TempDir::Read(pdf), "%PDF  R3");
    // The table files keep every part.
    EXPECT_NE(Txt().find("4k7\t1\tTP1, R3, С4\t"), std::string::npos) << Txt();
}

TEST_F(OutputGeneratorTest, TheListOfElementsToCorrectIsAWorkbookInTheSameSet) {
    FakeRenderer fake;
    renderer = &fake;
    options.perechenXlsx = true;
    Generate();
    const std::string workbook = dir / "плата ПЭ3.xlsx";
    // An xlsx workbook is a ZIP archive, and ZIP data starts with "PK".
    EXPECT_EQ(TempDir::Read(workbook).substr(0, 2), "PK");
    EXPECT_EQ(report.tableFiles, (Rows{base + "txt", base + "csv", workbook}));
    EXPECT_EQ(fake.renders, 0) << "no PDF asked for";

    // All of them or none.
    options.perechen = true;
    std::filesystem::remove(dir.Path() / u8"плата ПЭ3.xlsx");
    std::filesystem::create_directory(dir.Path() / u8"плата ПЭ3.xlsx");
    // A folder in the workbook's place fails the group, so the PDF that is now asked for is not
    // written.
    EXPECT_THROW(Generate(), EngineError);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / u8"плата ПЭ3.pdf"));
}
