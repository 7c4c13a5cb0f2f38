/*
 * Drives SchematicReader over legacy schematic files written into a temporary folder. It checks
 * three things: the parts table filled through a ComponentMerger, the messages sent to a
 * RecordingSink, and the files recorded in FilesRead. Each test builds files with the fixture's
 * helpers or copies the hierarchy fixture, then reads a root. TableRows output reads
 * value|count|designators, followed by any extra columns. The cases cover sheet recursion and
 * loops, per-instance designators from AR lines, block markers and escapes, line endings, missing
 * and non-regular files, format errors with their line, depth and memory, and the cap on sheet
 * instances.
 */
#include "SchematicReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "ComponentMerger.h"
#include "EngineError.h"
#include "FilesRead.h"
#include "RecordingSink.h"
#include "TableRows.h"
#include "TempDir.h"

using namespace korvinta;

using Rows = std::vector<std::string>;
using Log = std::vector<std::string>;

// table, sink and filesRead last for the whole test, so a second Read adds to what the first one
// left.
class SchematicReaderTest : public testing::Test {
protected:
    // A new merger is built on each call from options as they are at that moment, so a test can
    // change mergeComponents before reading.
    void Read(const std::string& path) {
        ComponentMerger merger(table, sink, options.mergeComponents);
        SchematicReader(sink, merger, filesRead).ReadSchematic(path);
    }
    // A component block as KiCad 5 writes it, with extra lines placed before the fields.
    static std::string Component(const std::string& reference, const std::string& value,
                                 const std::string& extra = "") {
        // The U line gives the timestamp 5C000001, which AR paths end in. extra goes after the P
        // line, where AR lines sit. The two tab-indented lines after the fields close the block
        // the way KiCad 5 writes it.
        return "$Comp\nL Device:X " + reference + "\nU 1 1 5C000001\nP 1000 1000\n" + extra +
               "F 0 \"" + reference + "\" H 1000 1000 50  0000 L CNN\nF 1 \"" + value +
               "\" H 1000 900 50  0000 L CNN\nF 2 \"\" H 1000 1000 50  0001 C CNN\n\t1    1000 "
               "1000\n"
               "\t1    0    0    -1  \n$EndComp\n";
    }
    // A legacy schematic file: the header line KiCad 5 begins every schematic with, then body.
    std::string Write(const std::string& name, const std::string& body) const {
        return dir.Write(name, "EESchema Schematic File Version 4\n" + body);
    }
    static std::string Sheet(const std::string& timestamp, const std::string& file) {
        return "$Sheet\nS 3000 1000 1000 500\nU " + timestamp + "\nF0 \"" + file + "\" 50\nF1 \"" +
               file + "\" 50\nF2 \"IN\" I L 3000 1100 50\n$EndSheet\n";
    }

    TempDir dir;
    RecordingSink sink;
    EngineOptions options;
    PartsTable table;
    FilesRead filesRead;
};

// The root names channel.sch twice and also a missing.sch. Each instance of channel.sch is read
// and takes its own designators, such as R101 and R201. The missing sheet is logged and skipped.
TEST_F(SchematicReaderTest, ReadsSheetsDepthFirstWithEachInstancesDesignators) {
    dir.CopyFixture("hierarchy");
    Read(dir / "board.sch");
    // Merged rows group equal values, with the designators in reading order and a trailing comma.
    EXPECT_EQ(TableRows(table),
              (Rows{"10k|3|R1, R101, R201,", "LM358|2|U101, U201,", "100n|2|C201, C1,"}));
    EXPECT_EQ(sink.log, (Log{"Открыт файл: board.sch", "Открыт файл: channel.sch",
                             "Не найден файл листа: missing.sch", "Открыт файл: channel.sch"}));
}

TEST_F(SchematicReaderTest, WithoutMergingListsEveryComponentInReadingOrder) {
    dir.CopyFixture("hierarchy");
    options.mergeComponents = false;
    Read(dir / "board.sch");
    // Unmerged, each block is its own row in file order. A designator that repeats, such as U101,
    // gives two rows here, while merging counted it once.
    EXPECT_EQ(TableRows(table), (Rows{"10k|1|R1,", "10k|1|R101,", "LM358|1|U101,", "LM358|1|U101,",
                                      "100n|1|C201,", "10k|1|R201,", "LM358|1|U201,",
                                      "LM358|1|U201,", "100n|1|C201,", "100n|1|C1,"}));
}

TEST_F(SchematicReaderTest, MarkersCountOnlyAsTheFirstWordsOutsideQuotes) {
    // A quoted $EndComp must not end C2's block early. A value whose text begins with F 1 $Comp
    // must not open a block either. An end marker indented by two blanks must still count as the
    // first word.
    const std::string fields =
        "F 4 \"10uF 16V\" H 0 0 50  0001 C CNN \"Note\"\n"
        "F 10 \"RES TF 1.8K\" H 0 0 50  0001 C CNN \"Extra\"\n"
        "F 19 \"$EndComp\" H 0 0 50  0001 C CNN \"Odd\"\n";
    Write("board.sch", Component("C1", "10uF 0805") +
                           "$Comp\nL Device:C C2\nU 1 1 5C000002\nF 0 \"C2\" H 0 0\n" + fields +
                           "F 1 \"22uF\" H 0 0\n  $EndComp\n" + Component("C3", "F 1 $Comp"));
    Read(dir / "board.sch");
    EXPECT_EQ(TableRows(table), (Rows{"10uF 0805|1|C1,", "22uF|1|C2,", "F 1 $Comp|1|C3,"}));
}

TEST_F(SchematicReaderTest, TakesFieldTextsWithEscapesAndEmptyQuotes) {
    Write("board.sch", Component("J1", R"(HEADER 16PS.1\" DL)") + Component("K1", R"(Э \\)") +
                           Component("X1", ""));
    Read(dir / "board.sch");
    EXPECT_EQ(TableRows(table), (Rows{R"(HEADER 16PS.1" DL|1|J1,)", R"(Э \|1|K1,)", "|1|X1,"}));
}

TEST_F(SchematicReaderTest, LeavesPowerSymbolsAndFlagsOut) {
    // A reference that starts with # is dropped whatever follows it, even a question mark. R1
    // stays although its value is GND, because only the reference is looked at.
    Write("board.sch", Component("#PWR01", "GND") + Component("#FLG02", "PWR_FLAG") +
                           Component("#GND_056", "GND") + Component("R1", "GND") +
                           Component("#PWR?", "+5V"));
    Read(dir / "board.sch");
    EXPECT_EQ(TableRows(table), Rows{"GND|1|R1,"});
}

TEST_F(SchematicReaderTest, KeepsTheLastReferenceForABlockWithoutOne) {
    // The second block has no F 0 line, so it takes R1 from the block before it instead of an
    // empty designator.
    Write("board.sch", Component("R1", "10k") + "$Comp\nF 1 \"4k7\" H 0 0\n$EndComp\n");
    Read(dir / "board.sch");
    EXPECT_EQ(TableRows(table), (Rows{"10k|1|R1,", "4k7|1|R1,"}));
}

TEST_F(SchematicReaderTest, TakesOnlyTheInstanceLineOfItsOwnPath) {
    // In the root the path is /5C000001, so the first AR line applies and R2 becomes R?. In
    // sub.sch the path is /5C8E0001/5C000001, which neither line names, so the F 0 reference R1
    // stands. The DEAD path matches nothing.
    const std::string stale =
        "AR Path=\"/5C000001\" Ref=\"R?\"  Part=\"1\" \n"
        "AR Path=\"/DEAD0001/5C000001\" Ref=\"R9\"  Part=\"1\" \n";
    Write("board.sch", Sheet("5C8E0001", "sub.sch") + Component("R2", "1k", stale));
    Write("sub.sch", Component("R1", "1k", stale));
    Read(dir / "board.sch");
    EXPECT_EQ(TableRows(table), Rows{"1k|2|R1, R?,"});
}

TEST_F(SchematicReaderTest, ReadsCrLfAndLfFilesAlike) {
    std::string crlf;
    // Every \n becomes \r\n, so a marker or field line that ends in \r must still be recognised.
    for (char c : Component("R1", "10k") + Sheet("5C8E0001", "sub.sch")) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    Write("board.sch", crlf);
    Write("sub.sch", Component("R2", "10k"));
    Read(dir / "board.sch");
    EXPECT_EQ(TableRows(table), Rows{"10k|2|R1, R2,"});
}

// A sheet opened below one still being read, after a larger one was finished, once read into a
// buffer that was no longer there.
TEST_F(SchematicReaderTest, ReadsASubSheetOpenedAfterALargerSheetWasFinished) {
    // a.sch ends in 20000 empty lines, making its text larger than any file read after it. b.sch
    // opens c.sch before its own component, which gives the order R1, R3, R2.
    Write("board.sch", Sheet("5C8E0001", "a.sch") + Sheet("5C8E0002", "b.sch"));
    Write("a.sch", Component("R1", "10k") + std::string(20000, '\n'));
    Write("b.sch", Sheet("5C8E0003", "c.sch") + Component("R2", "10k"));
    Write("c.sch", Component("R3", "10k"));
    Read(dir / "board.sch");
    EXPECT_EQ(TableRows(table), Rows{"10k|3|R1, R3, R2,"});

    // The same in small: a sheet used twice that names a further sheet.
    table.ClearComponents();
    // twice.sch and leaf.sch are read once per instance. Both instances give C1, so merging counts
    // it once.
    Write("board.sch", Sheet("5C8E0001", "twice.sch") + Sheet("5C8E0002", "twice.sch"));
    Write("twice.sch", Sheet("5C8E0003", "leaf.sch"));
    Write("leaf.sch", Component("C1", "100n"));
    sink.log.clear();
    Read(dir / "board.sch");
    EXPECT_EQ(sink.log,
              (Log{"Открыт файл: board.sch", "Открыт файл: twice.sch", "Открыт файл: leaf.sch",
                   "Открыт файл: twice.sch", "Открыт файл: leaf.sch"}));
    EXPECT_EQ(TableRows(table), Rows{"100n|1|C1,"});
}

TEST_F(SchematicReaderTest, ReadsEmptySheets) {
    // Write adds the header, so empty.sch holds a header and nothing else. It is logged as opened
    // without error, which makes two log lines with the root.
    Write("board.sch", Sheet("5C8E0001", "empty.sch") + Component("R1", "10k"));
    Write("empty.sch", "");
    Read(dir / "board.sch");
    EXPECT_EQ(TableRows(table), Rows{"10k|1|R1,"});
    EXPECT_EQ(sink.log.size(), 2u);
}

TEST_F(SchematicReaderTest, NamesEverySubSheetThatIsNoFileInTheLog) {
    // A missing file, a folder of that name, and a path into a folder that does not exist are each
    // logged as not found, under the base name alone. Reading then goes on to R1.
    Write("board.sch", Sheet("5C8E0001", "gone.sch") + Sheet("5C8E0002", "folder.sch") +
                           Sheet("5C8E0003", "sub/deeper.sch") + Component("R1", "10k"));
    std::filesystem::create_directory(dir.Path() / "folder.sch");
    Read(dir / "board.sch");
    EXPECT_EQ(TableRows(table), Rows{"10k|1|R1,"});
    EXPECT_EQ(sink.log,
              (Log{"Открыт файл: board.sch", "Не найден файл листа: gone.sch",
                   "Не найден файл листа: folder.sch", "Не найден файл листа: deeper.sch"}));
}

#ifndef _WIN32
// Opening a FIFO waits for a writer for ever; it is no file to read.
TEST_F(SchematicReaderTest, SkipsAFifo) {
    const std::string fifo = dir / "pipe.sch";
    // Read on the FIFO itself logs nothing, just like a missing root. Named as a sub-sheet, it is
    // logged as not found, and the test finishes rather than blocking on an open.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Write("board.sch", Sheet("5C8E0001", "pipe.sch") + Component("R1", "10k"));
    Read(fifo);
    EXPECT_TRUE(sink.log.empty());
    Read(dir / "board.sch");
    EXPECT_EQ(sink.log, (Log{"Открыт файл: board.sch", "Не найден файл листа: pipe.sch"}));
}
#endif

// Paths are compared by the file they name, not by their text: channel.sch matches through a /./
// in the path. Sheets that were not read as schematics are absent.
TEST_F(SchematicReaderTest, RecordsEveryFileItReads) {
    dir.CopyFixture("hierarchy");
    Read(dir / "board.sch");
    EXPECT_TRUE(filesRead.Contains(dir / "board.sch"));
    EXPECT_TRUE(filesRead.Contains(dir.Utf8() + "/./channel.sch"));
    EXPECT_FALSE(filesRead.Contains(dir / "missing.sch"));
    EXPECT_FALSE(filesRead.Contains(dir / "board.pro"));
}

TEST_F(SchematicReaderTest, SkipsMissingFilesSilentlyAndLogsFilesWithoutComponents) {
    // A missing root, and a folder given as the root, are both skipped without a log line.
    Read(dir / "missing.sch");
    Read(dir.Utf8());
    EXPECT_TRUE(sink.log.empty());
    // End markers with no open block cause no error. The file is still logged as opened.
    Write("empty.sch", "$EndComp\n$EndSCHEMATC\n");
    Read(dir / "empty.sch");
    EXPECT_EQ(sink.log, Log{"Открыт файл: empty.sch"});
    EXPECT_EQ(table.RowCount(), 1);
}

TEST_F(SchematicReaderTest, FollowsSheetNamesWithTheirOwnFolders) {
    // A sheet name resolves against the folder of the file that names it. ..\filter.sch in
    // power/supply.sch, written with a backslash, reaches filter.sch beside board.sch. L1 comes
    // first because the sheet block precedes U1.
    Write("board.sch", Sheet("5C8E0001", "power/supply.sch"));
    Write("power/supply.sch", Sheet("5C8E0002", R"(..\filter.sch)") + Component("U1", "LM7805"));
    Write("filter.sch", Component("L1", "10uH"));
    Read(dir / "board.sch");
    EXPECT_EQ(TableRows(table), (Rows{"10uH|1|L1,", "LM7805|1|U1,"}));
}

TEST_F(SchematicReaderTest, SkipsASheetAlreadyBeingReadAndGoesOn) {
    // a.sch names itself, and b.sch names the root. Each is skipped with a log line because it is
    // still open higher up, and reading goes on. So the components come out depth first: R3, R2,
    // R1.
    Write("board.sch", Sheet("5C8E0001", "a.sch") + Component("R1", "10k"));
    Write("a.sch",
          Sheet("5C8E0002", "a.sch") + Sheet("5C8E0003", "b.sch") + Component("R2", "10k"));
    Write("b.sch", Sheet("5C8E0004", "board.sch") + Component("R3", "10k"));
    Read(dir / "board.sch");
    EXPECT_EQ(TableRows(table), Rows{"10k|3|R3, R2, R1,"});
    EXPECT_EQ(sink.log, (Log{"Открыт файл: board.sch", "Открыт файл: a.sch",
                             "Пропущен лист с циклической ссылкой: a.sch", "Открыт файл: b.sch",
                             "Пропущен лист с циклической ссылкой: board.sch"}));
}

TEST_F(SchematicReaderTest, OnWindowsCatchesALoopThroughANameInOtherLetterCase) {
#ifndef _WIN32
    GTEST_SKIP() << "file names that differ in letter case name different files here";
#endif
    // ЛИСТ.SCH is лист.sch in other letter case, so the loop can only be seen if names are
    // compared without regard to case, Cyrillic letters included.
    Write("Мои проекты/лист.sch", Sheet("5C8E0001", "b.sch") + Component("R1", "10k"));
    Write("Мои проекты/b.sch", Sheet("5C8E0002", "ЛИСТ.SCH") + Component("R2", "10k"));
    Read(dir / "Мои проекты/лист.sch");
    EXPECT_EQ(TableRows(table), Rows{"10k|2|R2, R1,"});
    EXPECT_EQ(sink.log, (Log{"Открыт файл: лист.sch", "Открыт файл: b.sch",
                             "Пропущен лист с циклической ссылкой: ЛИСТ.SCH"}));
}

TEST_F(SchematicReaderTest, ReadsAVeryDeepHierarchy) {
    // This builds 5000 nested files, each with R1 10k, giving one log line per file. All the
    // components share one designator and value, so they merge into a single row with count 1.
    const int depth = 5000;
    for (int level = 0; level < depth; ++level) {
        const std::string next = "s" + std::to_string(level + 1) + ".sch";
        Write("s" + std::to_string(level) + ".sch",
              (level + 1 < depth ? Sheet("5C8E0001", next) : "") + Component("R1", "10k"));
    }
    Read(dir / "s0.sch");
    EXPECT_EQ(sink.log.size(), std::size_t(depth));
    EXPECT_EQ(TableRows(table), Rows{"10k|1|R1,"});
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer a data-size limit does not fit the sanitizer's own memory use, so the
// memory test below is left out.
#define KORVINTA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVINTA_ADDRESS_SANITIZER 1
#endif
#endif

#if !defined(_WIN32) && !defined(KORVINTA_ADDRESS_SANITIZER)
// Were every level to hold its whole instance path, 10,000 levels would take about 500 MB.
TEST_F(SchematicReaderTest, ReadsADeepHierarchyInMemoryInProportionToItsDepth) {
    const int depth = 10000;
    for (int level = 0; level < depth; ++level) {
        const std::string next = "s" + std::to_string(level + 1) + ".sch";
        Write("s" + std::to_string(level) + ".sch",
              (level + 1 < depth ? Sheet("5C8E0001", next) : "") + Component("R1", "10k"));
    }
    // The read runs in a child process so that hitting the limit cannot take the test runner down.
    // The exit status is 0 on success, 2 for any exception and 3 for a wrong table.
    const pid_t child = fork();
    if (child == 0) {
        // 256 << 20 bytes is 256 MiB, about half the 500 MB that full paths at every level would
        // need.
        const rlimit limit{256 << 20, 256 << 20};
        setrlimit(RLIMIT_DATA, &limit);
        try {
            Read(dir / "s0.sch");
        } catch (...) {
            _exit(2);
        }
        // _exit ends the child at once, without running the copied parent's destructors or exit
        // handlers.
        _exit(TableRows(table) == Rows{"10k|1|R1,"} ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}
#endif

// Read alone, b.sch has the path /5C000001, which no line names, so F 0 gives R1. Through
// board.sch, each of the four instances finds its own line. The second line is in lower case, so
// path comparison ignores letter case. The R98 and R99 paths are prefixes of a real path and must
// not match. That makes five designators.
TEST_F(SchematicReaderTest, MatchesInstanceLinesAtEveryDepth) {
    // Two instances of a.sch, each holding two of b.sch: four paths to the same component.
    const std::string ar =
        "AR Path=\"/5C8E0001/5C8E0011/5C000001\" Ref=\"R11\"  Part=\"1\" \n"
        "AR Path=\"/5c8e0001/5c8e0012/5c000001\" Ref=\"R12\"  Part=\"1\" \n"
        "AR Path=\"/5C8E0002/5C8E0011/5C000001\" Ref=\"R21\"  Part=\"1\" \n"
        "AR Path=\"/5C8E0002/5C8E0012/5C000001\" Ref=\"R22\"  Part=\"1\" \n"
        "AR Path=\"/5C8E0002/5C8E0012/5C00000\" Ref=\"R98\"  Part=\"1\" \n"
        "AR Path=\"/5C8E0002/5C8E0012\" Ref=\"R99\"  Part=\"1\" \n";
    Write("board.sch", Sheet("5C8E0001", "a.sch") + Sheet("5C8E0002", "a.sch"));
    Write("a.sch", Sheet("5C8E0011", "b.sch") + Sheet("5C8E0012", "b.sch"));
    Write("b.sch", Component("R1", "1k", ar));
    Read(dir / "b.sch");
    Read(dir / "board.sch");
    EXPECT_EQ(TableRows(table), Rows{"1k|5|R1, R11, R12, R21, R22,"});
}

TEST_F(SchematicReaderTest, TakesTheFieldsOfTheWholeBlock) {
    // MPN and Value become extra columns after the designators. R1 has no MPN, so that column is
    // empty.
    options.extraFields = "MPN;Value";
    const std::string mpn = "F 4 \"A\\\"1\" H 0 0 50  0001 C CNN \"MPN\"\n";
    std::string r2 = Component("R2", "1k");
    r2.insert(r2.find("\t1 "), mpn);  // after the value line, as KiCad writes user fields
    // The fields up to the end of the block count, however the block is laid out.
    Write("board.sch", Component("R1", "10k") + r2 +
                           "$Comp\nF 0 \"R3\" H 0 0\nF 1 \"4k7\" H 0 0\n" + mpn + "$EndComp\n");
    // The table is given the headers from FieldColumns before the merger, which also takes the
    // columns, adds any row.
    FieldColumns columns(options);
    table.SetExtraColumns(columns.Headers());
    ComponentMerger merger(table, sink, options.mergeComponents, columns);
    SchematicReader(sink, merger, filesRead).ReadSchematic(dir / "board.sch");
    // The MPN text written as A\"1 is unescaped to A"1. R3's block has no L, U or P line, yet its
    // MPN is still taken.
    EXPECT_EQ(TableRows(table), (Rows{"10k|1|R1,||10k", "1k|1|R2,|A\"1|1k", "4k7|1|R3,|A\"1|4k7"}));
}

TEST_F(SchematicReaderTest, KnowsASheetByItsFileWhateverPathNamesIt) {
    // One file reached by three path texts: a loop through it is caught, and each use is read.
    Write("board.sch", Sheet("5C8E0001", "sub/a.sch") + Sheet("5C8E0002", "sub/../sub/a.sch"));
    // ./a.sch inside sub/a.sch names that same file, so it is caught as a loop even though the
    // text differs. sub/../sub/a.sch is a second use of the same file: it is read again and the
    // loop is caught again.
    Write("sub/a.sch", Sheet("5C8E0003", "./a.sch") + Component("R1", "10k"));
    Read(dir / "board.sch");
    EXPECT_EQ(TableRows(table), Rows{"10k|1|R1,"});
    EXPECT_EQ(sink.log, (Log{"Открыт файл: board.sch", "Открыт файл: a.sch",
                             "Пропущен лист с циклической ссылкой: a.sch", "Открыт файл: a.sch",
                             "Пропущен лист с циклической ссылкой: a.sch"}));
}

TEST_F(SchematicReaderTest, StopsAtABlockLeftOpenOrASheetOfAnotherFormat) {
    const std::string comp = "$Comp\nF 0 \"R1\" H 0 0\nF 1 \"10k\" H 0 0\n";
    const std::string sheet = "$Sheet\nU 5C8E0001\nF1 \"sub.sch\" 50\n";
    struct Case {
        std::string body;  // after the header line
        std::string file;  // the file named in the error
        int line;
    };
    const Case cases[] = {
        {comp + sheet + "$EndSheet\n", "board.sch", 2},                         // a sheet in a part
        {Component("R2", "1k") + comp + comp + "$EndComp\n", "board.sch", 12},  // a part in a part
        {sheet + comp + "$EndComp\n$EndSheet\n", "board.sch", 2},               // a part in a sheet
        {sheet + sheet + "$EndSheet\n", "board.sch", 2},  // a sheet in a sheet
        {Component("R2", "1k") + comp, "board.sch", 12},  // a part at the end
        {sheet, "board.sch", 2},                          // a sheet at the end
        {sheet + "$EndSheet\n", "sub.sch", 1},            // a sub-sheet saved by KiCad 6 or later
    };
    dir.Write("sub.sch", "(kicad_sch (version 20211123) (generator eeschema)\n)\n");
    for (const Case& c : cases) {
        Write("board.sch", c.body);
        std::string error;
        try {
            Read(dir / "board.sch");
        } catch (const EngineError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, "Неверный формат файла \"" + dir / c.file + "\" (строка " +
                             std::to_string(c.line) + ")")
            << c.body;
    }
}

TEST_F(SchematicReaderTest, StopsAHierarchyOfMoreThanAHundredThousandSheetInstances) {
    // Each block gets a distinct timestamp, 5C8E followed by its index.
    const auto blocks = [](int count, const std::string& file) {
        std::string text;
        for (int i = 0; i < count; ++i) text += Sheet("5C8E" + std::to_string(i), file);
        return text;
    };
    const std::string tooMany = "Слишком много экземпляров листов (более 100000)";
    struct Case {
        std::string root;
        std::string error;
    };
    // Three files of 100 blocks each naming the next: a million instances from 42 KB.
    Write("a.sch", blocks(100, "b.sch"));
    Write("b.sch", blocks(100, "leaf.sch"));
    Write("leaf.sch", Component("R1", "10k"));
    // A root with 100 blocks naming a.sch reaches a million leaf instances, far past the cap.
    // 99999 blocks plus the root make exactly 100,000, which passes; 100,000 blocks plus the root
    // is one too many.
    const Case cases[] = {
        {blocks(100, "a.sch"), tooMany},
        {blocks(99999, "leaf.sch"), ""},  // with the root, 100,000 instances
        {blocks(100000, "leaf.sch"), tooMany},
    };
    for (const Case& c : cases) {
        Write("board.sch", c.root);
        sink.log.clear();
        std::string error;
        try {
            Read(dir / "board.sch");
        } catch (const EngineError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        // The log never holds more than 100,000 lines, so the cap stops reading before every
        // instance has been opened.
        EXPECT_LE(sink.log.size(), 100000u);
    }
}
