/*
 * Tests PartsListDocument::Process and Generate, which find a KiCad design from a project or
 * schematic path, read every sheet into the document's PartsTable, log to a RecordingSink and
 * write the table files. They also test the helpers DesignLocator and PartsListEngine.
 * ProcessFileTest keeps one document, one set of options and one sink for every call, so a test
 * can change options between runs and compare the results; each Process stores its RunReport.
 * KeepingRenderer stands in for the list-of-elements renderer: it keeps the PerechenDocument it is
 * given and returns the designation as the file's content. Fixtures are copied into TempDirs.
 */
#include "PartsListDocument.h"
#include "PartsListEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "DesignLocator.h"
#include "EngineError.h"
#include "FileNames.h"
#include "FilesRead.h"
#include "PerechenDocument.h"
#include "PerechenRenderer.h"
#include "RecordingSink.h"
#include "TableRows.h"
#include "TempDir.h"

using namespace korvinta;

using Rows = std::vector<std::string>;

namespace {

// Keeps the list of elements it is given; its file holds the designation.
class KeepingRenderer : public PerechenRenderer {
public:
    // A fixed width of a quarter unit per byte, independent of any font.
    double TextWidth(std::string_view text) override { return double(text.size()) / 4; }
    // The copy lets tests inspect the document after the run; returning the designation makes the
    // written pdf's bytes checkable.
    std::string Render(const PerechenDocument& document) override {
        kept = document;
        return document.designation;
    }
    // "designator|name|quantity" of each row of the first sheet that names a part.
    Rows Lines() const {
        Rows lines;
        for (const PerechenRow& row : kept.sheets.at(0)) {
            if (!row.designator.empty())
                lines.push_back(row.designator + "|" + row.name + "|" + row.quantity);
        }
        return lines;
    }
    PerechenDocument kept;
};

}  // namespace

class ProcessFileTest : public testing::Test {
protected:
    // The request carries the path, options and sink; table refers into the document, so it shows
    // whatever the last run left.
    void Process(const std::string& path) { report = document.Process({path, options, sink}); }

    TempDir dir;
    RecordingSink sink;
    EngineOptions options;
    PartsListDocument document;
    PartsTable& table = document.Table();
    RunReport report;
};

// A .pro or .kicad_pro extension, in any letter case, maps to .sch or .kicad_sch, and the stem
// keeps its case. Any other extension, no extension, ".pro" with no stem, or ".pro" on a folder
// stays as given.
TEST_F(ProcessFileTest, MapsAProjectToItsRootSchematic) {
    const std::pair<std::string, std::string> cases[] = {
        {R"(D:\boards\amp.pro)", R"(D:\boards\amp.sch)"},
        {R"(D:\boards\AMP.PRO)", R"(D:\boards\AMP.sch)"},
        {"amp.Pro", "amp.sch"},
        {R"(D:\boards\amp.kicad_pro)", R"(D:\boards\amp.kicad_sch)"},
        {"AMP.KiCad_Pro", "AMP.kicad_sch"},
        {"amp.kicad_sch", "amp.kicad_sch"},
        {"amp.sch", "amp.sch"},
        {"amp.txt", "amp.txt"},
        {"amp", "amp"},
        {"dir.pro/amp", "dir.pro/amp"},
        {"/x/.pro", "/x/.pro"}};
    for (const auto& [path, schematic] : cases) {
        EXPECT_EQ(DesignLocator::Locate(path).roots.front().path, schematic) << path;
    }
}

TEST_F(ProcessFileTest, ReadsTheWholeDesignOfAProject) {
    dir.CopyFixture("hierarchy");
    options.sortByColumn = false;
    // With the column sort off, the three rows keep the order they were read in. Designators
    // within a row are still sorted, e.g. R1, R101, R201.
    Process(dir / "board.pro");
    EXPECT_TRUE(report.schematicFound);
    EXPECT_EQ(sink.status, "Открыт файл: board.pro");
    EXPECT_EQ(sink.log.front(), "Открыт файл: board.sch");
    EXPECT_EQ(TableRows(table),
              (Rows{"10k|3|R1, R101, R201", "LM358|2|U101, U201", "100n|2|C1, C201"}));
}

TEST_F(ProcessFileTest, AnyOtherNameIsReadAsASchematic) {
    dir.CopyFixture("hierarchy");
    std::filesystem::rename(dir.Path() / "board.sch", dir.Path() / "board");
    // An unknown extension is read as a legacy schematic, and the table files append the extension
    // to the whole name: board gives board.txt. Four rows are the header and three parts.
    Process(dir / "board");
    EXPECT_EQ(table.RowCount(), 4);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "board.txt"));
}

TEST_F(ProcessFileTest, AMissingDesignEmptiesTheTableAndShowsItsName) {
    // A row from an earlier run must be cleared, leaving only the header, with nothing logged or
    // written; the status still names the project.
    table.SetCell(0, table.AppendRow(), "from an earlier run");
    Process(dir / "gone.pro");
    EXPECT_EQ(sink.status, "Открыт файл: gone.pro");
    EXPECT_FALSE(report.schematicFound);
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Cell(2, 0), "Обозначение");
    EXPECT_TRUE(sink.log.empty());
    EXPECT_TRUE(report.tableFiles.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

#ifndef _WIN32
// A FIFO waits for a writer and a device never ends: neither is a design, whichever reader would
// take it.
TEST_F(ProcessFileTest, ANamedFileThatIsNoRegularFileIsMissing) {
    ASSERT_EQ(mkfifo((dir / "pipe.sch").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "pipe.kicad_sch").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.Path() / "zero.sch");
    // pipe.kicad_pro maps to the FIFO pipe.kicad_sch, and zero.sch links to an endless device;
    // each leaves only the header row.
    for (const char* name : {"pipe.sch", "pipe.kicad_pro", "zero.sch"}) {
        Process(dir / name);
        EXPECT_EQ(table.RowCount(), 1) << name;
    }
    EXPECT_TRUE(sink.log.empty());
    EXPECT_TRUE(report.tableFiles.empty());
}
#endif

TEST_F(ProcessFileTest, RunningTwiceGivesTheSameTable) {
    dir.CopyFixture("hierarchy");
    Process(dir / "board.pro");
    const Rows first = TableRows(table);
    // The second run starts from the first run's table and must replace it rather than add to it.
    Process(dir / "board.pro");
    EXPECT_EQ(TableRows(table), first);
}

TEST_F(ProcessFileTest, WritesEveryColumnFollowedByTheSeparator) {
    dir.CopyFixture("fields");
    options.groupFootprint = true;
    options.extraFields = "MPN";
    options.tabSeparator = false;
    // sortColumn counts from 1, so 4 sorts by the footprint column: C_0402, R_0402, R_0805, SOIC.
    // In the merged 10k row, differing MPNs are joined with " / ", and "—" stands for the part
    // without one.
    options.sortColumn = 4;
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
    options.groupFootprint = true;
    options.extraFields = "MPN";
    // The MPN differs among R1, R3 and R4, which share one row; that row is logged once, and no
    // other field is reported.
    Process(dir / "board.sch");
    const auto differs = [](const std::string& line) { return line.starts_with("Поле «"); };
    EXPECT_EQ(std::count_if(sink.log.begin(), sink.log.end(), differs), 1);
    EXPECT_EQ(std::count(sink.log.begin(), sink.log.end(), "Поле «MPN» различается в строке «10k»"),
              1);
}

TEST_F(ProcessFileTest, ReadsFootprintsAndFieldsOnlyForTheColumnsAsked) {
    struct Case {
        bool groupFootprint;
        std::string fields;
        bool groupFields;
        Rows header;
        Rows rows;
    };
    // Each case sets whether the footprint and the extra fields split rows. The header must list
    // exactly the columns asked for, with names as typed but trimmed: " mpn " becomes "mpn", and
    // it still shows the MPN values. LCSC has no values and stays an empty column. With
    // groupFields, every differing MPN gives its own row in read order.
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
    // The same design drawn by KiCad 5 and by KiCad 8.
    for (const std::string file : {"board.sch", "board.kicad_sch"}) {
        for (const Case& c : cases) {
            // A fresh design folder and sink per case, so no file or log line from an earlier case
            // is counted.
            TempDir design;
            design.CopyFixture("fields");
            sink = RecordingSink();
            options.sortByColumn = false;
            options.groupFootprint = c.groupFootprint;
            options.extraFields = c.fields;
            options.groupFields = c.groupFields;
            Process(design / file);
            // Row 0 is the header, joined with '|' the way the rows are joined in TableRows.
            std::string header = table.Cell(0, 0);
            for (int column = 1; column < table.ColumnCount(); ++column) {
                header += "|" + table.Cell(column, 0);
            }
            EXPECT_EQ(Rows{header}, c.header) << file << c.fields;
            EXPECT_EQ(TableRows(table), c.rows) << file << c.fields;
        }
    }
}

TEST_F(ProcessFileTest, CountsThePartsCarryingEachFieldAndLogsAFieldNoneCarries) {
    dir.CopyFixture("fields");
    // "mpn" and "Mpn" are names of their own, though a column matches all three; the two units
    // of U1 are one part.
    const Rows expected = {"Reference|6", "Value|6", "Footprint|6", "Datasheet|6",
                           "MPN|3",       "mpn|1",   "Mpn|1"};
    // LCSC and lcsc match no part and are logged once, under the first spelling. The name field
    // Part matches none either. MPN, as the note field, is found.
    options.extraFields = "mpn; LCSC ;lcsc";
    options.nameField = "Part";
    options.noteField = "MPN";
    // The list of elements names its fields whether drawn or written as a workbook only.
    for (const bool workbookOnly : {false, true}) {
        options.perechen = !workbookOnly;
        options.perechenXlsx = workbookOnly;
        for (const std::string file : {"board.sch", "board.kicad_sch"}) {
            sink = RecordingSink();
            Process(dir / file);
            Rows names;
            // Each entry pairs a field name, as spelled in the design, with the number of parts
            // carrying it.
            for (const Design::FieldName& field : document.LastDesign().fieldNames)
                names.push_back(field.name + "|" + std::to_string(field.parts));
            EXPECT_EQ(names, expected) << file;
            Rows notFound;
            std::copy_if(
                sink.log.begin(), sink.log.end(), std::back_inserter(notFound),
                [](const std::string& line) { return line.ends_with("ни у одного компонента"); });
            EXPECT_EQ(notFound, (Rows{"Поле «LCSC» не найдено ни у одного компонента",
                                      "Поле «Part» не найдено ни у одного компонента"}))
                << file << workbookOnly;
        }
    }
}

// The list of elements shows every part on the schematic that is in the bill of materials, fitted
// or not, whether or not the table shows the parts not fitted.
TEST_F(ProcessFileTest, TheListOfElementsNamesThePartsNotFittedOfTheVariantRead) {
    dir.CopyFixture("kicad10-variants");
    KeepingRenderer renderer;
    options.perechen = true;
    options.mergeComponents = false;
    // Collects designator|note across every sheet of the kept document; the note marks a part not
    // fitted in the variant read.
    const auto notes = [&] {
        Rows lines;
        for (const auto& sheet : renderer.kept.sheets) {
            for (const PerechenRow& row : sheet) {
                if (!row.designator.empty()) lines.push_back(row.designator + "|" + row.note);
            }
        }
        return lines;
    };
    struct Case {
        std::string variant;
        Rows lines;
    };
    // With the default variant, C1 and U5 are not fitted. In Lite, D2 replaces D1, TP1 is absent,
    // and J1 and U201 are not fitted as well. In Pro everything is fitted.
    const Case cases[] = {
        {"",
         {"C1|Не устанавливать", "D1|", "J1|", "R1|", "R2|", "R3|", "R8|", "TP1|",
          "U5|Не устанавливать", "U101|", "U201|"}},
        {"Lite",
         {"C1|Не устанавливать", "D2|", "J1|Не устанавливать", "R1|", "R2|", "R3|", "R8|",
          "U5|Не устанавливать", "U101|", "U201|Не устанавливать"}},
        {"Pro", {"C1|", "D1|", "J1|", "R1|", "R2|", "R3|", "R8|", "TP1|", "U5|", "U101|", "U201|"}},
    };
    // The list of elements must come out the same whether or not the table includes the parts not
    // fitted.
    for (const bool includeDnp : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.variant + (includeDnp ? " with DNP" : ""));
            options.includeDnp = includeDnp;
            options.variant = c.variant;
            document.Process({dir / "board.kicad_pro", options, sink, &renderer});
            EXPECT_EQ(notes(), c.lines);
            // The table shows them only when asked to.
            bool listed = false;
            // Row 0 is the header; the scan asks whether U5, fitted only in Pro, got a table row.
            for (int row = 1; row < table.RowCount(); ++row)
                listed = listed || table.Cell(2, row).starts_with("U5");
            EXPECT_EQ(listed, includeDnp || c.variant == "Pro");
        }
    }
    // Generating again from the table lists them as well.
    options.includeDnp = false;
    options.variant = "Lite";
    document.Process({dir / "board.kicad_pro", options, sink, &renderer});
    // Clearing the kept document makes the check see only what Generate renders from the table and
    // the design read with Lite.
    renderer.kept = {};
    document.Generate({dir / "board.kicad_pro", options, sink, &renderer});
    EXPECT_EQ(notes(), cases[1].lines);
}

TEST_F(ProcessFileTest, ReadsAModernDesignWhateverTheFilesAreNamed) {
    dir.CopyFixture("kicad8");
    options.sortByColumn = false;
    // A KiCad 8 project maps to board.kicad_sch, and both table files are written.
    Process(dir / "board.kicad_pro");
    EXPECT_EQ(sink.log.front(), "Открыт файл: board.kicad_sch");
    EXPECT_EQ(TableRows(table).size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "board.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "board.csv"));

    // A byte-order mark and another name change nothing.
    const std::string bytes = TempDir::Read(dir / "board.kicad_sch");
    // A byte-order mark before the same bytes, under a legacy .sch name, still reads as the four
    // rows; the first log line names the copy.
    dir.Write("copy.sch", "\xEF\xBB\xBF" + bytes);
    sink.log.clear();
    Process(dir / "copy.sch");
    EXPECT_EQ(sink.log.front(), "Открыт файл: copy.sch");
    EXPECT_EQ(TableRows(table).size(), 4u);
}

TEST_F(ProcessFileTest, AMalformedModernFileStopsTheRunBeforeAnythingIsWritten) {
    // The s-expression is never closed, so the read throws before any table file exists.
    const std::string path = dir.Write("amp.kicad_sch", "(kicad_sch (symbol (lib_id \"R\")\n");
    EXPECT_THROW(Process(dir / "amp.kicad_pro"), EngineError);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "amp.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "amp.csv"));
}

TEST_F(ProcessFileTest, AFileThatIsNoSchematicStopsTheRunBeforeAnythingIsWritten) {
    const std::string legacy = "EESchema Schematic File Version 4\n";
    const std::string component = "$Comp\nF 0 \"R1\" H 0 0\nF 1 \"10k\" H 0 0\n$EndComp\n";
    const std::string modern = "(kicad_sch (version 20231120)\n";
    const std::string modernSheet =
        "(sheet (uuid 5e000001) (property \"Sheetfile\" \"sub.sch\"))\n)\n";
    struct Case {
        std::string root;
        std::string sub;    // sub.sch, named by the root's sheet block
        std::string wrong;  // the file named in the error; empty when the design reads
    };
    // License text, a board file, an empty file, and a header after a leading space are not
    // schematics; a byte-order mark before the legacy header is accepted. When the root names
    // sub.sch and that file is text or empty, the error blames sub.sch, even for a modern root.
    const Case cases[] = {
        {"MIT License\n\nPermission is hereby granted", "", "board.sch"},
        {"(kicad_pcb (version 20240108) (generator \"pcbnew\"))\n", "", "board.sch"},
        {"", "", "board.sch"},
        {" " + legacy, "", "board.sch"},
        {"\xEF\xBB\xBF" + legacy + component, "", ""},
        {legacy + "$Sheet\nU 5C8E0001\nF1 \"sub.sch\" 50\n$EndSheet\n", "LICENSE text\n",
         "sub.sch"},
        {legacy + "$Sheet\nU 5C8E0001\nF1 \"sub.sch\" 50\n$EndSheet\n", "", "sub.sch"},
        {modern + modernSheet, "notes\n", "sub.sch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        dir.Write("board.sch", c.root);
        dir.Write("sub.sch", c.sub);
        std::string error;
        try {
            Process(dir / "board.sch");
        } catch (const EngineError& e) {
            error = e.what();
        }
        // A design that reads writes both files; otherwise neither is written, and the message
        // gives the full path of the wrong file.
        const bool reads = c.wrong.empty();
        EXPECT_EQ(error, reads ? "" : "Файл \"" + dir / c.wrong + "\" не является схемой KiCad");
        EXPECT_EQ(std::filesystem::exists(dir.Path() / "board.txt"), reads);
        EXPECT_EQ(std::filesystem::exists(dir.Path() / "board.csv"), reads);
        // Removed so the next case starts with no table files.
        std::filesystem::remove(dir.Path() / "board.txt");
        std::filesystem::remove(dir.Path() / "board.csv");
    }
}

TEST_F(ProcessFileTest, TakesTheUsersPathsAsTheSystemDoesAndAbsoluteSheetPathsAsWritten) {
    const std::string header = "EESchema Schematic File Version 4\n";
    const auto sheet = [](const std::string& stamp, const std::string& file) {
        return "$Sheet\nU " + stamp + "\nF1 \"" + file + "\" 50\n$EndSheet\n";
    };
    const auto part = [](const std::string& reference) {
        return "$Comp\nF 0 \"" + reference + "\" H 0 0\nF 1 \"10k\" H 0 0\n$EndComp\n";
    };
    TempDir elsewhere;
    const std::string psu = elsewhere.Write("psu.sch", header + part("R3"));
    const std::string modernPsu = elsewhere.Write(
        "psu.kicad_sch",
        "(kicad_sch (version 20231120)\n (symbol (lib_id \"Device:R\") (uuid 1) (property "
        "\"Reference\" \"R4\") (property \"Value\" \"10k\"))\n)\n");
    std::string escaped;  // as a string of an s-expression file holds it
    // Doubling each backslash lets a Windows path read back as itself from the s-expression
    // string.
    for (const char c : modernPsu) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
#ifdef _WIN32
    const std::string folder = "board";
#else
    const std::string folder = "back\\slash";  // a backslash in a folder's name
#endif
    // A sheet name written in a design keeps its backslash as a folder separator.
    dir.Write(folder + "/sub/a.sch", header + part("R2"));
    // The backslash in "sub\\a.sch" separates folders, and psu is named by its absolute path in
    // another TempDir. R1, R2 and R3 all land in one 10k row.
    dir.Write(folder + "/board.sch",
              header + part("R1") + sheet("5C8E0001", "sub\\a.sch") + sheet("5C8E0002", psu));
    dir.Write(folder + "/modern.kicad_sch",
              "(kicad_sch (version 20231120)\n (sheet (uuid 5e000001) (property \"Sheetfile\" \"" +
                  escaped + "\"))\n)\n");
    options.sortByColumn = false;
    // The user's path is taken as the system takes it, so on POSIX the backslashed folder name
    // stays one name.
    Process(dir / (folder + "/board.sch"));
    EXPECT_EQ(TableRows(table), Rows{"10k|3|R1, R2, R3"});
    // The third log line names psu.sch, opened through its absolute path.
    EXPECT_EQ(sink.log[2], "Открыт файл: psu.sch");
    Process(dir / (folder + "/modern.kicad_sch"));
    EXPECT_EQ(TableRows(table), Rows{"10k|1|R4"});
}

// KiCad 10 shows every top-level sheet its project lists, with the project's uuid for each.
TEST_F(ProcessFileTest, AKiCad10ProjectReadsEveryTopLevelSheetItLists) {
    dir.CopyFixture("kicad10-sheets");
    options.sortByColumn = false;
    // The project lists multi and power as top-level sheets, and both are opened. Read under the
    // project's uuid, multi's resistor is R1; opened alone it is R99.
    Process(dir / "multi.kicad_pro");
    EXPECT_EQ(TableRows(table), (Rows{"10k|1|R1", "LM7805|1|U1"}));
    EXPECT_EQ(sink.log[0], "Открыт файл: multi.kicad_sch");
    EXPECT_EQ(sink.log[1], "Открыт файл: power.kicad_sch");
    // The schematic opened alone is the root, known by its own uuid.
    Process(dir / "multi.kicad_sch");
    EXPECT_EQ(TableRows(table), Rows{"10k|1|R99"});

    // The project lists its sheets; none needs the project's own name.
    std::filesystem::rename(dir.Path() / "multi.kicad_pro", dir.Path() / "board.kicad_pro");
    Process(dir / "board.kicad_pro");
    EXPECT_TRUE(report.schematicFound);
    EXPECT_EQ(TableRows(table).size(), 2u);
    // The table files take the project's name, not a sheet's.
    EXPECT_EQ(report.tableFiles, (Rows{dir / "board.txt", dir / "board.csv"}));
}

// A table file named like a file the run read would replace it with the table.
TEST_F(ProcessFileTest, NeverWritesATableFileOverAFileItRead) {
    const std::string header = "EESchema Schematic File Version 4\n";
    const std::string notes = header + "some notes\n" + std::string(100, 'x') + "\n";
    const std::string sheet = header + "$Sheet\nU 5C8E0001\nF1 \"board.csv\" 50\n$EndSheet\n";
    const std::string component = header + "$Comp\nF 0 \"R1\" H 0 0\nF 1 \"10k\" H 0 0\n$EndComp\n";
    dir.Write("notes.txt", notes);
    dir.Write("board.sch", sheet);
    dir.Write("board.csv", component);
    std::filesystem::create_directory(dir.Path() / "linked");
    std::vector<std::pair<std::string, std::string>> cases = {
        {"notes.txt", "notes.txt"},   // the file opened
        {"board.sch", "board.csv"}};  // a sub-sheet
    std::error_code noLinks;          // Windows lets only some users make links
    std::filesystem::create_symlink(dir.Path() / "board.sch", dir.Path() / "linked" / "l.txt",
                                    noLinks);
    std::filesystem::create_symlink(dir.Path() / "board.sch", dir.Path() / "linked" / "l.sch",
                                    noLinks);
    if (!noLinks) cases.emplace_back("linked/l.sch", "linked/l.txt");  // a link to the file opened
    // Opening notes.txt as a schematic would write notes.txt. board.sch's sheet board.csv would be
    // overwritten by board.csv. The link l.sch would write l.txt, which links to the same
    // board.sch.
    for (const auto& [opened, clash] : cases) {
        SCOPED_TRACE(opened);
        try {
            Process(dir / opened);
            ADD_FAILURE();
        } catch (const EngineError& e) {
            EXPECT_EQ(e.what(), "Спецификация не записана: файл \"" + dir / clash +
                                    "\" прочитан как файл проекта и был бы перезаписан");
        }
        // No table file is reported; the checks below show that none was written, not even the one
        // that clashes with nothing.
        EXPECT_TRUE(report.tableFiles.empty());
    }
    EXPECT_EQ(TempDir::Read(dir / "notes.txt"), notes);
    EXPECT_EQ(TempDir::Read(dir / "board.csv"), component);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "notes.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "board.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "linked" / "l.csv"));
}

TEST_F(ProcessFileTest, AnOutputFolderTakesTheFilesNamedAsBesideTheDesignAndIsGuardedToo) {
    const std::string header = "EESchema Schematic File Version 4\n";
    const std::string component = header + "$Comp\nF 0 \"R1\" H 0 0\nF 1 \"10k\" H 0 0\n$EndComp\n";
    dir.Write("design/board.sch", component);
    options.outputFolder = dir / "out/bom";  // made as needed
    options.variant = "Lite";                // a legacy design has none: the default is used
    Process(dir / "design/board.sch");
    // InFolder joins the folder and the name, as the run does for each table file.
    EXPECT_EQ(report.tableFiles, (Rows{InFolder(dir / "out/bom", "board.txt"),
                                       InFolder(dir / "out/bom", "board.csv")}));
    EXPECT_NE(TempDir::Read(dir / "out/bom/board.txt").find("10k\t1\tR1"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "design" / "board.txt"));
    // OutputBaseIn keeps the base's last name with its variant and dot and puts it in the folder:
    // "/boards/amp (Lite)." in "/out/" gives "/out/amp (Lite).".
    EXPECT_EQ(PartsListEngine::OutputBaseIn("/out/", "/boards/amp (Lite)."), "/out/amp (Lite).");

    // A sheet read from that folder under a table file's name is not written over.
    dir.Write("design/top.sch",
              header + "$Sheet\nU 5C8E0001\nF1 \"../out/bom/top.csv\" 50\n$EndSheet\n");
    dir.Write("out/bom/top.csv", component);
    // The sheet "../out/bom/top.csv" is the folder's top.csv, which the run would write, so it
    // throws and neither that file nor top.txt changes.
    EXPECT_THROW(Process(dir / "design/top.sch"), EngineError);
    EXPECT_EQ(TempDir::Read(dir / "out/bom/top.csv"), component);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out" / "bom" / "top.txt"));
}

TEST_F(ProcessFileTest, GeneratingAgainNeverWritesOverTheDesign) {
    const std::string design =
        "EESchema Schematic File Version 4\n$Comp\nF 0 \"R1\" H 0 0\nF 1 \"10k\" H 0 0\n$EndComp\n";
    dir.Write("design.txt", design);
    options.writeTxt = false;
    // With txt off, the first run writes only design.csv. Turning txt on would make Generate write
    // design.txt over the design, so it must throw.
    Process(dir / "design.txt");
    ASSERT_EQ(TableRows(table), Rows{"10k|1|R1"});
    options.writeTxt = true;
    EXPECT_THROW(document.Generate({dir / "design.txt", options, sink}), EngineError);
    // A window restored from its settings names a last file no run has read.
    Design unread;
    unread.named = dir / "design.txt";
    unread.outputBase = dir / "design.";
    // A Design that has only named and outputBase set still gets the check, since "design." plus
    // "txt" is the named file.
    EXPECT_THROW(PartsListEngine::GenerateAgain({unread.named, options, sink}, table, unread),
                 EngineError);
    EXPECT_EQ(TempDir::Read(dir / "design.txt"), design);
}

TEST_F(ProcessFileTest, NamesTheTableFilesAfterTheVariant) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "D:\\boards\\amp."},
        {"Lite", "D:\\boards\\amp (Lite)."},
        {"a/b\\c:d*e?f\"g<h>i|j\tk", "D:\\boards\\amp (a_b_c_d_e_f_g_h_i_j_k)."},
        {"Полная", "D:\\boards\\amp (Полная)."}};
    for (const auto& [variant, base] : cases) {
        Design design;
        design.named = "D:\\boards\\amp.kicad_pro";
        design.variant = variant;
        design.variants = {{variant, {}}};
        EXPECT_EQ(DesignLocator::OutputBase(design), base);
    }
}

// What a front-end watches: every file read once, the project file also when the schematic is
// named.
TEST_F(ProcessFileTest, KeepsThePathOfEveryFileReadOnce) {
    dir.CopyFixture("kicad8");
    for (const char* named : {"board.kicad_sch", "board.kicad_pro"}) {
        SCOPED_TRACE(named);
        Process(dir / named);
        std::vector<std::string> read = document.LastDesign().filesRead.Paths();
        // Sorted, so only the set is checked: four files, each once, whichever file was named.
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, (Rows{dir / "board.kicad_pro", dir / "board.kicad_sch",
                              dir / "channel.kicad_sch", dir / "filter/stage.kicad_sch"}));
    }
}

TEST_F(ProcessFileTest, RunsForAVariantTheProjectDeclares) {
    dir.CopyFixture("variants");
    options.variant = "Pro: full";
    // "Pro: full" turns its ':' into '_' in the file names. Both declared variants are reported,
    // Lite first, with their descriptions.
    Process(dir / "board.kicad_pro");
    EXPECT_EQ(report.variant, "Pro: full");
    ASSERT_EQ(report.variants.size(), 2u);
    EXPECT_EQ(report.variants[0].name, "Lite");
    EXPECT_EQ(report.variants[0].description, "без USB");
    EXPECT_EQ(report.tableFiles,
              (Rows{dir / "board (Pro_ full).txt", dir / "board (Pro_ full).csv"}));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "board.txt"));
    EXPECT_NE(std::find(sink.log.begin(), sink.log.end(), "Вариант исполнения: Pro: full"),
              sink.log.end());

    // Generating again writes the files of the variant the table was read for.
    std::filesystem::remove(dir.Path() / "board (Pro_ full).txt");
    options.variant = "Lite";
    // The option now says Lite, but Generate keeps the variant the table was read for: the Pro
    // file comes back and no Lite file appears.
    document.Generate({dir / "board.kicad_pro", options, sink});
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "board (Pro_ full).txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "board (Lite).txt"));
}

TEST_F(ProcessFileTest, AVariantTheDesignLacksFallsBackOrStops) {
    dir.CopyFixture("variants");
    options.variant = "Max";
    // An unknown variant falls back to the default. report.variant is empty, a log line says so,
    // and the files are still written, the csv last.
    Process(dir / "board.kicad_sch");
    EXPECT_EQ(report.variant, "");
    EXPECT_EQ(sink.log.back(), "Записан файл: " + dir / "board.csv");
    EXPECT_NE(std::find(sink.log.begin(), sink.log.end(),
                        "Вариант исполнения «Max» в проекте не найден, взят основной"),
              sink.log.end());

    std::filesystem::remove(dir.Path() / "board.txt");
    try {
        // With unknownVariantStops, the same variant throws; board.txt was removed first, so its
        // absence shows nothing was written.
        document.Process({.design = dir / "board.kicad_pro",
                          .options = options,
                          .sink = sink,
                          .unknownVariantStops = true});
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "Вариант исполнения \"Max\" в проекте не найден");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "board.txt"));
}

// Variants exist that only the schematics' instance data name; they are offered and listed too.
TEST_F(ProcessFileTest, AVariantOnlyTheSchematicsNameIsOneToo) {
    dir.CopyFixture("kicad10-variants");
    // The project declares only Pro; Lite, named only by the schematics, is listed after it.
    dir.Write("board.kicad_pro", "{\"schematic\": {\"variants\": [{\"name\": \"Pro\"}]}}");
    Process(dir / "board.kicad_pro");
    Rows names;
    for (const DesignVariant& variant : report.variants) names.push_back(variant.name);
    EXPECT_EQ(names, (Rows{"Pro", "Lite"}));

    options.variant = "Lite";
    Process(dir / "board.kicad_pro");
    EXPECT_EQ(report.variant, "Lite");
    EXPECT_EQ(sink.log.back(), "Записан файл: " + dir / "board (Lite).csv");
}

// A field that splits rows and names the parts in the list of elements is found by what it
// shows, not by its column's header: «Посадочное место» shows the footprint.
TEST_F(ProcessFileTest, TheListOfElementsNamesPartsByTheFieldAskedWhicheverColumnShowsIt) {
    dir.CopyFixture("fields");
    KeepingRenderer renderer;
    options.perechen = true;
    options.groupFootprint = true;
    // The footprint gives each part's name in the list. Neighbouring designators with the same
    // name share a line, as R3, R4 with quantity 2 do, while R1, parted from them by R2, keeps its
    // own.
    options.nameField = "Footprint";
    report = document.Process({dir / "board.sch", options, sink, &renderer});
    EXPECT_EQ(renderer.Lines(),
              (Rows{"C1|C_0402_1005Metric|1", "R1|R_0402_1005Metric|1", "R2|R_0805_2012Metric|1",
                    "R3, R4|R_0402_1005Metric|2", "U1|SOIC-8_3.9x4.9mm_P1.27mm|1"}));
}

// The top-level sheets of a KiCad 10 project need not bear its name: the first one read gives
// the title block, nothing is reported missing, and generating again needs no file of the design.
TEST_F(ProcessFileTest, AProjectListingItsSheetsIsWrittenFromTheDesignAsRead) {
    dir.CopyFixture("kicad10-sheets");
    std::filesystem::rename(dir.Path() / "multi.kicad_pro", dir.Path() / "board.kicad_pro");
    KeepingRenderer renderer;
    options.perechen = true;
    // The first sheet read supplies the title block; the designation is checked, and no file is
    // reported missing.
    report = document.Process({dir / "board.kicad_pro", options, sink, &renderer});
    EXPECT_TRUE(report.schematicFound);
    EXPECT_EQ(report.missingFile, "");
    EXPECT_EQ(renderer.kept.name, "Блок питания");
    EXPECT_EQ(renderer.kept.organisation, "ООО Корвинта");
    EXPECT_EQ(renderer.kept.designation, "АБВГ.468157.001ПЭ3");
    EXPECT_EQ(renderer.kept.developer, "Иванов");
    EXPECT_EQ(document.LastDesign().projectFile, dir / "board.kicad_pro");

    // With every design file deleted, Generate must work from the table and the design kept from
    // the last run.
    for (const char* name : {"board.kicad_pro", "multi.kicad_sch", "power.kicad_sch"})
        std::filesystem::remove(dir.Path() / name);
    table.SetCell(0, 1, "10 кОм");
    renderer.kept = {};
    report = document.Generate({dir / "board.kicad_pro", options, sink, &renderer});
    // Generate writes the txt, the csv and the list's pdf; the edited cell shows in the txt, and
    // the pdf holds the designation KeepingRenderer returned.
    EXPECT_EQ(report.tableFiles,
              (Rows{dir / "board.txt", dir / "board.csv", dir / "board ПЭ3.pdf"}));
    EXPECT_NE(TempDir::Read(dir / "board.txt").find("10 кОм"), std::string::npos);
    EXPECT_EQ(TempDir::Read(dir / "board ПЭ3.pdf"), "АБВГ.468157.001ПЭ3");
}

// A top-level sheet's path follows the rules of a sub-sheet's; each missing one is logged, and a
// project with none there is missing as a project without its schematic is.
TEST_F(ProcessFileTest, TopLevelSheetsAreFoundAsSubSheetsAreAndEachMissingOneIsLogged) {
    dir.CopyFixture("kicad10-sheets");
    std::filesystem::create_directories(dir.Path() / "sub");
    std::filesystem::rename(dir.Path() / "power.kicad_sch", dir.Path() / "sub" / "power.kicad_sch");
    // Writes a project listing two top-level sheets by the given filenames, each with a fixed
    // uuid.
    const auto project = [&](const std::string& first, const std::string& second) {
        dir.Write("board.kicad_pro",
                  R"({"schematic": {"top_level_sheets": [{"filename": ")" + first +
                      R"(", "uuid": "30000000-0000-4000-8000-00000000aaa1"}, {"filename": ")" +
                      second + R"(", "uuid": "30000000-0000-4000-8000-00000000aaa2"}]}})");
    };
    options.sortByColumn = false;
    // The C++ literal holds "\\" in JSON, one backslash in the filename, so sub\power.kicad_sch is
    // found in sub/ as a sub-sheet's path would be. gone.kicad_sch is logged as missing.
    project("gone.kicad_sch", "sub\\\\power.kicad_sch");
    Process(dir / "board.kicad_pro");
    EXPECT_EQ(sink.log[0], "Не найден файл листа: gone.kicad_sch");
    EXPECT_EQ(sink.log[1], "Открыт файл: power.kicad_sch");
    EXPECT_EQ(TableRows(table), Rows{"LM7805|1|U1"});

    // An absolute path stands for itself, wherever the project is.
    std::string absolute = dir / "multi.kicad_sch";
    // Each backslash is doubled, then the search skips the pair just made; a path without
    // backslashes is left as it is.
    for (std::size_t at = 0; (at = absolute.find('\\', at)) != std::string::npos; at += 2)
        absolute.insert(at, 1, '\\');  // a Windows path, as JSON writes it
    std::filesystem::create_directories(dir.Path() / "elsewhere");
    // The project moves to elsewhere/, yet the absolute first sheet is still found, the missing
    // second is logged, and the files are named after p.
    project(absolute, "gone.kicad_sch");
    std::filesystem::rename(dir.Path() / "board.kicad_pro",
                            dir.Path() / "elsewhere" / "p.kicad_pro");
    sink = RecordingSink();
    Process(dir / "elsewhere/p.kicad_pro");
    EXPECT_EQ(sink.log,
              (Rows{"Открыт файл: multi.kicad_sch", "Не найден файл листа: gone.kicad_sch",
                    "Записан файл: " + dir / "elsewhere/p.txt",
                    "Записан файл: " + dir / "elsewhere/p.csv"}));

    // None there: nothing is read or written, and the first is the file missing.
    project("gone.kicad_sch", "lost.kicad_sch");
    dir.Write("board.txt", "old");
    sink = RecordingSink();
    Process(dir / "board.kicad_pro");
    EXPECT_FALSE(report.schematicFound);
    // missingFile is the full path of the first sheet listed, and board.txt keeps "old".
    EXPECT_EQ(report.missingFile, dir / "gone.kicad_sch");
    EXPECT_EQ(sink.log, (Rows{"Не найден файл листа: gone.kicad_sch",
                              "Не найден файл листа: lost.kicad_sch"}));
    EXPECT_TRUE(report.tableFiles.empty());
    EXPECT_EQ(TempDir::Read(dir / "board.txt"), "old");

#ifndef _WIN32
    // On POSIX a ':' is part of a name, as the system takes it.
    std::filesystem::rename(dir.Path() / "multi.kicad_sch", dir.Path() / "a:b.kicad_sch");
    project("a:b.kicad_sch", "sub/power.kicad_sch");
    sink = RecordingSink();
    Process(dir / "board.kicad_pro");
    EXPECT_EQ(sink.log[0], "Открыт файл: a:b.kicad_sch");
    EXPECT_EQ(TableRows(table), (Rows{"10k|1|R1", "LM7805|1|U1"}));
#endif
}

// A project file KiCad could not open stops the run before anything is written.
TEST_F(ProcessFileTest, AProjectFileThatIsNotJsonStopsTheRun) {
    dir.CopyFixture("variants");
    dir.Write("board.kicad_pro", "{\n  \"schematic\": {\n<<<<<<< HEAD\n");
    dir.Write("board.txt", "old");
    for (const char* named : {"board.kicad_pro", "board.kicad_sch"}) {
        try {
            Process(dir / named);
            ADD_FAILURE() << named;
        } catch (const EngineError& e) {
            EXPECT_EQ(e.what(),
                      "Неверный формат файла \"" + dir / "board.kicad_pro" + "\" (строка 3)");
        }
    }
    EXPECT_EQ(TempDir::Read(dir / "board.txt"), "old");
}

// Variants whose names a file name holds alike get files of their own; a name is shown with its
// control characters escaped, and an empty one is none.
TEST_F(ProcessFileTest, EveryVariantWritesFilesOfItsOwn) {
    dir.CopyFixture("variants");
    dir.Write("board.kicad_pro", R"({"schematic": {"variants": [{"name": "a/b"}, {"name": "a_b"},
        {"name": "a\\b"}, {"name": "a_b 2"}, {"name": "LITE"}, {"name": "Lite"},
        {"name": "x\ty\u001b"}]}})");
    // a/b, a_b and a\b all become "a_b" in a file name. a/b comes first and keeps it. "a_b 2" is a
    // variant of its own, so a_b gets 3 and a\b gets 4. Lite clashes with LITE, declared before
    // it, and gets 2.
    const std::pair<std::string, std::string> cases[] = {
        {"a/b", "board (a_b)"},     {"a_b", "board (a_b 3)"},   {"a\\b", "board (a_b 4)"},
        {"a_b 2", "board (a_b 2)"}, {"Lite", "board (Lite 2)"}, {"x\ty\x1B", "board (x_y_)"}};
    for (const auto& [variant, base] : cases) {
        sink = RecordingSink();
        options.variant = variant;
        Process(dir / "board.kicad_pro");
        EXPECT_EQ(report.tableFiles.at(0), dir / (base + ".txt")) << variant;
    }
    // Control characters are shown escaped as \x followed by two hex digits: the tab as \x09.
    EXPECT_NE(std::find(sink.log.begin(), sink.log.end(), "Вариант исполнения: x\\x09y\\x1B"),
              sink.log.end());
    options.variant = "Lite";
    sink = RecordingSink();
    Process(dir / "board.kicad_pro");
    EXPECT_NE(std::find(sink.log.begin(), sink.log.end(),
                        "Имя файлов варианта «Lite» совпадает с именем файлов варианта «LITE»: "
                        "файлы названы «board (Lite 2)»"),
              sink.log.end());
    // All seven declared variants are reported, the clashing ones included.
    EXPECT_EQ(report.variants.size(), 7u);
}
