/*
 * Reads KiCad S-expression schematics, from copied fixtures or from texts built in place, through
 * ModernSchematicReader into a PartsTable. It compares the resulting rows and the RecordingSink's
 * log. Each test reads a root file whose sheets lead to further files, read once for each use, and
 * covers per-instance designators, values and footprints, assembly variants, DNP marking and
 * broken files. Read builds a new ComponentMerger and FilesRead on every call, so only the table
 * and the sink carry over between reads, and the looping tests clear the table for that reason.
 */
#include "ModernSchematicReader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ComponentMerger.h"
#include "EngineError.h"
#include "FilesRead.h"
#include "RecordingSink.h"
#include "SchematicFormat.h"
#include "TableRows.h"
#include "TempDir.h"

using namespace korvinta;

using Rows = std::vector<std::string>;
using Log = std::vector<std::string>;

class ModernSchematicReaderTest : public testing::Test {
protected:
    // Merging follows options.mergeComponents as it stands at the moment of the call.
    void Read(const std::string& path) {
        ComponentMerger merger(table, sink, options.mergeComponents);
        FilesRead filesRead;
        ModernSchematicReader(sink, merger, filesRead).ReadSchematic(path);
    }
    // The error text of reading path, or "" when it reads.
    std::string ReadError(const std::string& path) {
        try {
            Read(path);
        } catch (const EngineError& e) {
            return e.what();
        }
        return "";
    }
    // A schematic as KiCad 7 writes it, one list per line.
    static std::string File(const std::string& items,
                            const std::string& uuid = "10000000-0000-0000-0000-000000000001") {
        // The root's uuid gives its path, "/" followed by the uuid, which instance lists must name
        // to count for it. The lib_symbols entry, with its own Reference property and nested
        // symbol, never shows up as a row.
        return "(kicad_sch (version 20230121) (generator eeschema)\n  (uuid " + uuid +
               ")\n  (paper \"A4\")\n  (lib_symbols\n    (symbol \"Device:R\" (in_bom yes)\n"
               "      (property \"Reference\" \"R\" (at 0 0 0))\n      (symbol \"R_0_1\" "
               "(rectangle (start 0 0) (end 1 1)))\n    )\n  )\n" +
               items + ")\n";
    }
    static std::string Symbol(const std::string& reference, const std::string& value,
                              const std::string& more = "") {
        // Every symbol built here shares one uuid and has no instances list, so its designator is
        // its own Reference property. The more text is appended inside the symbol list, after
        // Value.
        return "  (symbol (lib_id \"Device:R\") (at 0 0 0) (unit 1) (in_bom yes) (on_board yes) "
               "(dnp no)\n    (uuid 20000000-0000-0000-0000-000000000001)\n    (property "
               "\"Reference\" \"" +
               reference + "\" (at 0 0 0))\n    (property \"Value\" \"" + value +
               "\" (at 0 0 0) (effects (font (size 1.27 1.27))))" + more + "\n  )\n";
    }
    static std::string Sheet(const std::string& file, const std::string& uuid = "5e000001") {
        // The uuid tells two uses of one file apart.
        return "  (sheet (at 0 0) (size 10 10) (uuid " + uuid +
               ")\n    (property \"Sheetname\" \"S\" (at 0 0 0))\n    (property \"Sheetfile\" \"" +
               file + "\" (at 0 0 0))\n  )\n";
    }

    TempDir dir;
    RecordingSink sink;
    EngineOptions options;
    PartsTable table;
};

// The root's instance table supplies the designators, and channel.kicad_sch is opened once for
// each of its two sheet uses. R1, R101 and R201 share the value 10k and merge into quantity 3.
TEST_F(ModernSchematicReaderTest, TakesKiCad6DesignatorsFromTheRootsSymbolInstances) {
    dir.CopyFixture("kicad6");
    Read(dir / "amp.kicad_sch");
    EXPECT_EQ(TableRows(table),
              (Rows{"10k|3|R1, R101, R201,", "LM358|2|U101, U201,", "100n|1|C7,"}));
    EXPECT_EQ(sink.log, (Log{"Открыт файл: amp.kicad_sch", "Открыт файл: channel.kicad_sch",
                             "Открыт файл: channel.kicad_sch"}));
}

// KiCad 6 keeps each instance's value and footprint in the root's table, often with an empty Value
// property; a symbol's first Value property is its own, a later one a user field.
TEST_F(ModernSchematicReaderTest, TakesKiCad6InstanceValuesAndFootprintsOverTheSymbols) {
    dir.CopyFixture("kicad6-values");
    options.mergeComponents = false;
    options.extraFields = "Footprint;Value";
    FieldColumns columns(options);
    table.SetExtraColumns(columns.Headers());
    // The merger gets the columns, so it fills the Footprint and Value cells. With merging off,
    // each part keeps its own row, and C3 shows an empty value and footprint.
    ComponentMerger merger(table, sink, false, columns);
    FilesRead filesRead;
    ModernSchematicReader(sink, merger, filesRead).ReadSchematic(dir / "filter.kicad_sch");
    EXPECT_EQ(
        TableRows(table),
        (Rows{"33pF|1|C1,|C_0402_1005Metric|33pF", "100n|1|C2,|C_0603_1608Metric|100n", "|1|C3,||",
              "10k|1|R101,|R_0603_1608Metric|10k", "22k|1|R201,|R_0805_2012Metric|22k"}));
}

// A KiCad 10 design with two assembly variants: per-instance overrides of symbols and sheets,
// DNP sheets, both meanings of a variant's in_bom, "~" before and after 20250318, a private field.
TEST_F(ModernSchematicReaderTest, ListsTheDesignAsEachAssemblyVariantHasIt) {
    dir.CopyFixture("kicad10-variants");
    options.mergeComponents = false;
    options.extraFields = "Footprint;MPN";
    struct Case {
        std::string variant;
        Rows rows;
    };
    const Case cases[] = {
        {"",
         {"10k|1|R1,|R_0603_1608Metric|RC0603-10K", "USB_C|1|J1,||", "TestPoint|1|TP1,||",
          "~|1|R2,||", "1k|1|R3,||", "LM358|1|U101,||", "LM358|1|U201,||", "1N4148|1|D1,||",
          "|1|R8,||"}},
        {"Lite",
         {"10k|1|R1,|R_0603_1608Metric|RC0603-10K", "~|1|R2,||", "1k|1|R3,||", "LM358|1|U101,||",
          "BAT54|1|D2,||", "|1|R8,||"}},
        {"Pro",
         {"22k|1|R1,|R_0805_2012Metric|RC0805-22K", "100n|1|C1,||", "USB_C|1|J1,||",
          "TestPoint|1|TP1,||", "~|1|R2,||", "1k|1|R3,||", "LM358|1|U101,||", "LM358|1|U201,||",
          "LM7805|1|U5,||", "1N4148|1|D1,||", "|1|R8,||"}},
        // A name the design does not have lists the default variant.
        {"pro",
         {"10k|1|R1,|R_0603_1608Metric|RC0603-10K", "USB_C|1|J1,||", "TestPoint|1|TP1,||",
          "~|1|R2,||", "1k|1|R3,||", "LM358|1|U101,||", "LM358|1|U201,||", "1N4148|1|D1,||",
          "|1|R8,||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        table.ClearComponents();
        sink.log.clear();
        // The columns and the merger are rebuilt for each variant over the cleared table, whose
        // extra columns are set again.
        FieldColumns columns(options);
        table.SetExtraColumns(columns.Headers());
        ComponentMerger merger(table, sink, false, columns);
        FilesRead filesRead;
        // The variant is the fourth argument; "pro" gives the same rows as "", so variant names
        // are matched with their letter case.
        ModernSchematicReader(sink, merger, filesRead, c.variant)
            .ReadSchematic(dir / "board.kicad_sch");
        EXPECT_EQ(TableRows(table), c.rows);
        // The rule area's exclusion is not applied, and the log says so once for its file.
        EXPECT_EQ(sink.log[1],
                  "Область правил с исключением из спецификации не учтена: board.kicad_sch");
        EXPECT_EQ(
            std::count_if(sink.log.begin(), sink.log.end(),
                          [](const std::string& line) { return line.starts_with("Область"); }),
            1);
    }
}

// What a file's instances foresee is kept for its further uses; a use beyond them reads the file
// again, with the same parts, and the log tells of its rule area once.
TEST_F(ModernSchematicReaderTest, ReadsASheetAgainForAUseItsInstancesDoNotForesee) {
    options.mergeComponents = false;
    // Two sheets with different uuids both point to sub.kicad_sch, whose symbol has no instances
    // list.
    dir.Write("board.kicad_sch",
              File(Sheet("sub.kicad_sch", "5e000001") + Sheet("sub.kicad_sch", "5e000002")));
    dir.Write("sub.kicad_sch", File(Symbol("R1", "1k") + "  (rule_area (in_bom no))\n"));
    Read(dir / "board.kicad_sch");
    // With merging off, each use adds its own R1 row, and the rule-area notice appears only after
    // the first opening of sub.
    EXPECT_EQ(TableRows(table), (Rows{"1k|1|R1,", "1k|1|R1,"}));
    EXPECT_EQ(sink.log,
              (Log{"Открыт файл: board.kicad_sch", "Открыт файл: sub.kicad_sch",
                   "Область правил с исключением из спецификации не учтена: sub.kicad_sch",
                   "Открыт файл: sub.kicad_sch"}));
}

// Parts not fitted, by their own flag, their sheet's or the variant's, join the table marked when
// asked for, in rows of their own; excluded parts stay out.
TEST_F(ModernSchematicReaderTest, MarksThePartsEachAssemblyVariantDoesNotFit) {
    dir.CopyFixture("kicad10-variants");
    options.includeDnp = true;
    struct Case {
        std::string variant;
        Rows rows;
    };
    const Case cases[] = {
        {"",
         {"10k|1|R1,|", "100n|1|C1,|DNP", "USB_C|1|J1,|", "TestPoint|1|TP1,|", "~|1|R2,|",
          "1k|1|R3,|", "LM358|2|U101, U201,|", "LM7805|1|U5,|DNP", "1N4148|1|D1,|", "|1|R8,|"}},
        {"Lite",
         {"10k|1|R1,|", "100n|1|C1,|DNP", "USB_C|1|J1,|DNP", "~|1|R2,|", "1k|1|R3,|",
          "LM358|1|U101,|", "LM358|1|U201,|DNP", "LM7805|1|U5,|DNP", "BAT54|1|D2,|", "|1|R8,|"}},
        {"Pro",
         {"22k|1|R1,|", "100n|1|C1,|", "USB_C|1|J1,|", "TestPoint|1|TP1,|", "~|1|R2,|", "1k|1|R3,|",
          "LM358|2|U101, U201,|", "LM7805|1|U5,|", "1N4148|1|D1,|", "|1|R8,|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        table.ClearComponents();
        FieldColumns columns(options);
        // Here the columns' Fields also reach the table, and each row ends in one extra cell,
        // which holds DNP for parts that are not fitted.
        table.SetExtraColumns(columns.Headers(), columns.Fields());
        // Merging is on, yet a part marked DNP stays out of its fitted peers' row: in Lite, U201
        // is apart from U101.
        ComponentMerger merger(table, sink, true, columns);
        FilesRead filesRead;
        ModernSchematicReader(sink, merger, filesRead, c.variant)
            .ReadSchematic(dir / "board.kicad_sch");
        EXPECT_EQ(TableRows(table), c.rows);
    }
}

TEST_F(ModernSchematicReaderTest, TakesEachInstancesDesignatorInANestedHierarchy) {
    dir.CopyFixture("kicad8");
    // Each sheet use gives its own designators, such as C101 and C201 from the two uses of
    // channel. Each opening of channel opens stage again.
    Read(dir / "board.kicad_sch");
    EXPECT_EQ(TableRows(table), (Rows{"10k|1|R1,", "Клемма \"A\" (2 шт.)|1|X1,",
                                      "100n|2|C101, C201,", "4.7µH|2|L101, L201,"}));
    EXPECT_EQ(sink.log, (Log{"Открыт файл: board.kicad_sch", "Открыт файл: channel.kicad_sch",
                             "Открыт файл: stage.kicad_sch", "Открыт файл: channel.kicad_sch",
                             "Открыт файл: stage.kicad_sch"}));
}

TEST_F(ModernSchematicReaderTest, LeavesOutFlagsAndWhatIsNotForTheBillOfMaterials) {
    options.mergeComponents = false;
    // The #PWR flag, TP1 with in_bom no and J1 with dnp yes stay out, as does X1, which has no
    // lib_id. on_board no does not exclude R2, and with merging off both units of U1 give rows of
    // their own.
    dir.Write(
        "board.kicad_sch",
        File(Symbol("#PWR01", "GND") + Symbol("TP1", "TestPoint", " (in_bom no)") +
             Symbol("J1", "Conn", " (dnp yes)") + Symbol("R1", "10k", " (dnp no)") +
             Symbol("R2", "10k", " (on_board no) (exclude_from_sim yes)") +
             "  (symbol (uuid 1) (property \"Reference\" \"X1\") (property \"Value\" \"v\"))\n" +
             Symbol("U1", "LM358") + Symbol("U1", "LM358", " (unit 2)")));
    Read(dir / "board.kicad_sch");
    EXPECT_EQ(TableRows(table), (Rows{"10k|1|R1,", "10k|1|R2,", "LM358|1|U1,", "LM358|1|U1,"}));
}

TEST_F(ModernSchematicReaderTest, ReadsQuotedTextsWithTheirEscapes) {
    dir.Write(
        "board.kicad_sch",
        File(Symbol("R1", R"(a \"b\" \\ c\(d\x\))") + Symbol("R2", R"(1\n2\r3\t4	5)") +
             Symbol("R3", "(x) \"\"") + Symbol("R4", "") +
             "  (symbol (lib_id \"Device:R\") (property Reference R5) (property Value 1k))\n"));
    Read(dir / "board.kicad_sch");
    EXPECT_EQ(TableRows(table), (Rows{R"(a "b" \ c(dx)|1|R1,)", "1 2 3 4 5|1|R2,", R"((x) |1|R3,)",
                                      "|1|R4,", "1k|1|R5,"}));
}

// Instance lists are read item by item as they stream past; what they hold out of the ordinary
// counts as it always has: the project named right after the word, lists of no interest not
// counting as items, the first of several texts, a symbol's first instances list.
TEST_F(ModernSchematicReaderTest, TakesInstanceDataThroughOddAndEscapedLists) {
    // The root path an instances entry must name to count for this file, built from File's default
    // uuid.
    const std::string root = "/10000000-0000-0000-0000-000000000001";
    // The project named board, like the root file, wins over x, even when its name is escaped as
    // "bo\ard". A list between the word and the name is skipped, while a name after a list names
    // nothing. Entries without a path text, a reference or a reference text are passed over, and
    // the first reference text wins. Only the first instances list is read.
    const std::pair<std::string, std::string> cases[] = {
        {R"((project "board" (path ")" + root + R"(" (reference "R\"1\\"))))", R"(R"1\)"},
        // The project named by an escaped text, and this project's entry over another's.
        {R"((project "x" (path ")" + root + R"(" (reference "X2"))) (project "bo\ard" (path ")" +
             root + R"(" (reference "R2"))))",
         "R2"},
        {R"((project (unit 1) "board" (path ")" + root +
             R"(" (reference "R3"))) (project "x" )"
             R"((path ")" +
             root + R"(" (reference "X3"))))",
         "R3"},
        // A list where the name belongs names no project.
        {R"((project (path ")" + root +
             R"(" (reference "X4")) "board") (project "board" )"
             R"((path ")" +
             root + R"(" (reference "R4"))))",
         "R4"},
        {R"(foo () ((x)) "s" (path ")" + root +
             R"(" (reference "X5")) (project "board" (page 1) )"
             R"((path (reference "X5")) (path ")" +
             root + R"(" (unit 1)) (path ")" + root +
             R"(" (reference) (reference "R5") (reference "X5"))))",
         "R5"},
        {R"((project "board" (path ")" + root +
             R"(" (reference "R6")))) (instances (project )"
             R"("board" (path ")" +
             root + R"(" (reference "X6"))))",
         "R6"},
        // No designator for this use: the symbol's own.
        {R"((project "board" (path "/other" (reference "X7")) (path ")" + root + R"(")))", "S7"},
    };
    std::string symbols;
    Rows expected;
    int n = 0;
    for (const auto& [instances, reference] : cases) {
        const std::string number = std::to_string(++n);
        // Each symbol gets uuid 2000000N, designator SN and value vN, so every row can be told
        // apart by its value.
        symbols += "  (symbol (lib_id \"Device:R\") (uuid 2000000" + number +
                   ")\n    (property \"Reference\" \"S" + number + "\") (property \"Value\" \"v" +
                   number + "\")\n    (instances " + instances + ")\n  )\n";
        expected.push_back("v" + number + "|1|" + reference + ",");
    }
    dir.Write("board.kicad_sch", File(symbols));
    options.mergeComponents = false;
    Read(dir / "board.kicad_sch");
    Rows rows = TableRows(table);
    // Sorting makes the check independent of row order; the expected texts, v1 to v7 with single
    // digits, are already in that order.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, expected);
}

TEST_F(ModernSchematicReaderTest, TakesKiCad6TableEntriesThroughOddAndEscapedLists) {
    std::string symbols;
    for (const char* number : {"1", "2", "3", "4", "5", "6"}) {
        symbols += std::string("  (symbol (lib_id \"Device:R\") (uuid 2000000") + number +
                   ")\n    (property \"Reference\" \"S" + number +
                   "?\" (id 0))"
                   " (property \"Value\" \"v" +
                   number + "\" (id 1))\n  )\n";
    }
    // Each path is "/" plus a symbol's uuid, and the first entry for a path wins (R"1 over X1). An
    // entry without a path text, an entry wrapped in a further list and the second
    // symbol_instances list count for nothing, which leaves S3? and S5? with their "?". A
    // reference inside an unknown list is not taken, so R6 wins. An empty (reference) or (value)
    // passes on to the next text or to the symbol's own v4, and a "~" footprint shows as empty.
    dir.Write("board.kicad_sch", File(symbols + R"(  (symbol_instances x () ((y)) "s" (unit 1)
    (path "/20000001" (reference "R\"1") (unit 1) (value "a\\b") (footprint "~"))
    (path "/20000001" (reference "X1"))
    (path "/20000002" (unit 1) (value "w2"))
    (path "/20000002" (reference "R2") (value "~") (value "") (value "w2") (footprint "F2"))
    (path (reference "X3"))
    (path "/20000004" (reference) (reference "R4") (reference "X4") (value))
    ((path "/20000005" (reference "X5")))
    (path "/20000006" (foo (reference "X6")) (reference "R6"))
  )
  (symbol_instances (path "/20000003" (reference "X3")))
)"));
    options.mergeComponents = false;
    options.extraFields = "Footprint";
    FieldColumns columns(options);
    table.SetExtraColumns(columns.Headers());
    ComponentMerger merger(table, sink, false, columns);
    FilesRead filesRead;
    ModernSchematicReader(sink, merger, filesRead).ReadSchematic(dir / "board.kicad_sch");
    EXPECT_EQ(TableRows(table), (Rows{R"(a\b|1|R"1,|)", "w2|1|R2,|F2", "v3|1|S3?,|", "v4|1|R4,|",
                                      "v5|1|S5?,|", "v6|1|R6,|"}));
}

TEST_F(ModernSchematicReaderTest, FindsTheSheetFileByNameByIdOrByPlace) {
    struct Case {
        std::string properties;
        std::string file;
    };
    // Property names are matched ignoring case and blanks, and the first match wins. When no name
    // is known, the property with id 1 is the file. When there are no ids either, the second
    // property is taken.
    const Case cases[] = {
        {"(property \"Sheet name\" \"x\") (property \"sheet file\" \"a.kicad_sch\")", "a"},
        {"(property \"SHEETFILE\" \"a.kicad_sch\") (property \"Sheet file\" \"b.kicad_sch\")", "a"},
        {"(property \"Fichier de feuille\" \"a.kicad_sch\" (id 1)) (property \"Nom\" "
         "\"b.kicad_sch\" "
         "(id 0))",
         "a"},
        {"(property \"Name\" \"b.kicad_sch\") (property \"Datei\" \"a.kicad_sch\") (property \"c\" "
         "\"c.kicad_sch\")",
         "a"},
    };
    dir.Write("a.kicad_sch", File(Symbol("R1", "a")));
    dir.Write("b.kicad_sch", File(Symbol("R1", "b")));
    dir.Write("c.kicad_sch", File(Symbol("R1", "c")));
    for (const Case& c : cases) {
        dir.Write("board.kicad_sch", File("  (sheet (uuid 5e000001) " + c.properties + ")\n"));
        table.ClearComponents();
        Read(dir / "board.kicad_sch");
        EXPECT_EQ(TableRows(table), Rows{c.file + "|1|R1,"}) << c.properties;
    }
}

TEST_F(ModernSchematicReaderTest, FollowsSheetFilesWithTheirOwnFolders) {
    // gone.kicad_sch is never written, so its sheet is logged as not found and reading goes on.
    dir.Write("board.kicad_sch", File(Sheet("power/supply.kicad_sch") + Sheet("gone.kicad_sch")));
    // The escaped text reads as ..\filter.kicad_sch, a backslash path taken from the including
    // file's folder, not from the root's.
    dir.Write("power/supply.kicad_sch",
              File(Sheet(R"(..\\filter.kicad_sch)") + Symbol("U1", "LM7805")));
    dir.Write("filter.kicad_sch", File(Symbol("L1", "10uH")));
    Read(dir / "board.kicad_sch");
    // The rows follow reading order: supply's sheet comes before its own symbol, so L1 precedes
    // U1.
    EXPECT_EQ(TableRows(table), (Rows{"10uH|1|L1,", "LM7805|1|U1,"}));
    EXPECT_EQ(sink.log,
              (Log{"Открыт файл: board.kicad_sch", "Открыт файл: supply.kicad_sch",
                   "Открыт файл: filter.kicad_sch", "Не найден файл листа: gone.kicad_sch"}));
}

TEST_F(ModernSchematicReaderTest, SkipsASheetAlreadyBeingReadAndGoesOn) {
    // a including itself is a cycle, and so is b including board; each is logged and skipped while
    // the rest of its file is read.
    dir.Write("board.kicad_sch", File(Sheet("a.kicad_sch") + Symbol("R1", "10k")));
    dir.Write("a.kicad_sch",
              File(Sheet("a.kicad_sch") + Sheet("b.kicad_sch") + Symbol("R2", "10k")));
    dir.Write("b.kicad_sch", File(Sheet("board.kicad_sch") + Symbol("R3", "10k")));
    Read(dir / "board.kicad_sch");
    // Sheets are read before the symbols that follow them, so the designators gather as R3 from b,
    // R2 from a, then R1 from board, merged by their shared 10k.
    EXPECT_EQ(TableRows(table), Rows{"10k|3|R3, R2, R1,"});
    EXPECT_EQ(sink.log,
              (Log{"Открыт файл: board.kicad_sch", "Открыт файл: a.kicad_sch",
                   "Пропущен лист с циклической ссылкой: a.kicad_sch", "Открыт файл: b.kicad_sch",
                   "Пропущен лист с циклической ссылкой: board.kicad_sch"}));
}

TEST_F(ModernSchematicReaderTest, StopsAtAFileThatIsNoWellFormedSchematic) {
    struct Case {
        std::string bytes;
        int line;
    };
    const Case cases[] = {
        {"(kicad_sch (version 1)\n(symbol (lib_id \"R\")\n", 2},
        {"(kicad_sch\r\n  (symbol (property \"Value\" \"10k))\r\n)\r\n", 3},
        {"(kicad_sch (symbol (property \"Value\" \"a\\\")))\n\n", 2},
        {"(kicad_sch (symbol \"\\", 1},
        {"(kicad_sch (symbol (instances (project \"p\" (path \"/a\"\n(reference \"R1\")\n", 2},
        {"(kicad_sch\n(symbol_instances (path \"/a\" (reference \"R\\\"1)))\n\n", 3},
        {"(kicad_sch (sheet (instances (project (path \"/a\" (page \"2\"\n", 1},
        {"\n\n(kicad_sch", 3},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Write("bad.kicad_sch", c.bytes);
        EXPECT_EQ(ReadError(path),
                  "Неверный формат файла \"" + path + "\" (строка " + std::to_string(c.line) + ")")
            << c.bytes;
    }
    // Only a modern file may stand below a modern one.
    dir.Write("board.kicad_sch", File(Symbol("R1", "1k") + "\n" + Sheet("old.sch")));
    const std::string old = dir.Write("old.sch", "EESchema Schematic File Version 4\n");
    EXPECT_EQ(ReadError(dir / "board.kicad_sch"),
              "Неверный формат файла \"" + old + "\" (строка 1)");
}

TEST_F(ModernSchematicReaderTest, IgnoresWhatFollowsTheFileAndUnknownItems) {
    // At the top level only symbol items count. An unknown atom, an unknown list with a symbol
    // inside (Q1), an empty list and a list headed by a list are all skipped, as is everything
    // after the root list closes, even unbalanced text. A quoted ")" inside a deep unknown field
    // closes no list.
    dir.Write("board.kicad_sch",
              File("  future_atom \"text\" (future (symbol (lib_id \"X\") (property \"Reference\" "
                   "\"Q1\"))) ()\n  ((odd) list)\n" +
                   Symbol("R1", "10k", " (new_field (deep (deeper \")\")))")) +
                  "garbage ) ( \"unclosed");
    Read(dir / "board.kicad_sch");
    EXPECT_EQ(TableRows(table), Rows{"10k|1|R1,"});
}

TEST_F(ModernSchematicReaderTest, SurvivesDeepNestingAndDeepHierarchies) {
    // 200000 nested empty lists in one symbol and a chain of 3000 sheet files must both be read
    // without the program failing.
    const int nesting = 200000;
    dir.Write(
        "board.kicad_sch",
        File(Symbol("R1", "10k", " " + std::string(nesting, '(') + std::string(nesting, ')')) +
             Sheet("s1.kicad_sch")));
    const int depth = 3000;
    for (int level = 1; level <= depth; ++level) {
        dir.Write(
            "s" + std::to_string(level) + ".kicad_sch",
            File((level < depth ? Sheet("s" + std::to_string(level + 1) + ".kicad_sch") : "") +
                 Symbol("R1", "10k")));
    }
    Read(dir / "board.kicad_sch");
    // One opening line is logged per file: the root plus s1 to s3000, 3001 in all.
    EXPECT_EQ(sink.log.size(), std::size_t(depth + 1));
    // Each of the 3001 files holds a 10k R1, and the table shows them as a single row with
    // quantity 1.
    EXPECT_EQ(TableRows(table), Rows{"10k|1|R1,"});
}

TEST_F(ModernSchematicReaderTest, RecognisesModernFilesByTheirFirstWord) {
    // The first word must be exactly kicad_sch, unquoted, and may follow only blanks, line breaks
    // and the second case's three leading bytes. Longer words, quoted words, words after other
    // text and an empty file do not count as modern.
    const std::pair<std::string, bool> cases[] = {
        {"(kicad_sch (version 20231120))", true},
        {"\xEF\xBB\xBF\r\n\t ( kicad_sch\n", true},
        {"(kicad_sch", true},
        {"(kicad_schematic)", false},
        {"(\"kicad_sch\")", false},
        {"EESchema Schematic File Version 4\n(kicad_sch)", false},
        {"x(kicad_sch)", false},
        {"", false},
    };
    for (const auto& [bytes, modern] : cases) {
        EXPECT_EQ(
            SchematicFormat::OfFile(dir.Write("f.sch", bytes)) == SchematicFormat::Kind::kModern,
            modern)
            << bytes;
    }
    // A missing file has no format at all, kNone, rather than merely not being modern.
    EXPECT_EQ(SchematicFormat::OfFile(dir / "missing.kicad_sch"), SchematicFormat::Kind::kNone);
}
