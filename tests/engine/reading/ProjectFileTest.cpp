/*
 * Checks how ProjectFile turns the JSON text of a project file into variants, top-level sheets and
 * text variables. Parse takes the text and an optional path that is used only in error messages,
 * while Read takes a path and opens the file. The tests fix three outcomes: entries of the wrong
 * shape are skipped, text that is JSON but no project yields an empty result, and text that is not
 * JSON stops with an EngineError naming the file and line. Read refuses a file larger than
 * ProjectFile::kMaxSize before parsing it.
 */
#include "ProjectFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineError.h"
#include "TempDir.h"

using namespace korvinta;

TEST(ProjectFileTest, ReadsVariantsTopLevelSheetsAndTextVariablesInOrder) {
    // Bad entries sit beside good ones. A variant with a name that is missing, empty or not a
    // string is dropped, and so is one that is not an object. A sheet without a filename is
    // dropped, and so is a text variable whose value is not a string. Keys under board, or inside
    // other schematic members, are not taken.
    const ProjectFile project = ProjectFile::Parse(R"({
      "meta": {"version": 3},
      "text_variables": {"REV": "B", "ORDER": "АБВГ.1", "odd": 3},
      "board": {"text_variables": {"REV": "not the project's"}},
      "schematic": {
        "variants": [{"name": "Lite", "description": "без USB"}, {"name": "Pro"}, {"name": ""},
                     "odd", {"description": "no name"}, {"name": {"name": "nested"}}],
        "top_level_sheets": [
          {"filename": "main.kicad_sch", "name": "Root", "uuid": "u1"},
          {"filename": "power.kicad_sch", "name": "Power", "uuid": "u2"}, {"name": "no file"}],
        "other": {"variants": [{"name": "elsewhere"}]}
      }})");
    // Of the six variant entries only Lite and Pro survive, in file order. Pro has no description,
    // so its description is empty.
    ASSERT_EQ(project.variants.size(), 2u);
    EXPECT_EQ(project.variants[0].name, "Lite");
    EXPECT_EQ(project.variants[0].description, "без USB");
    EXPECT_EQ(project.variants[1].name, "Pro");
    EXPECT_EQ(project.variants[1].description, "");
    ASSERT_EQ(project.topLevelSheets.size(), 2u);
    EXPECT_EQ(project.topLevelSheets[1].fileName, "power.kicad_sch");
    EXPECT_EQ(project.topLevelSheets[1].name, "Power");
    EXPECT_EQ(project.topLevelSheets[1].uuid, "u2");
    // REV keeps the top-level value B, not the one under board.
    EXPECT_EQ(project.textVariables,
              (std::map<std::string, std::string>{{"REV", "B"}, {"ORDER", "АБВГ.1"}}));
}

// KiCad goes by the schematic alone when the project file says nothing it understands.
TEST(ProjectFileTest, JsonThatIsNoProjectDeclaresNothing) {
    // Each text parses as nothing or as valid JSON of the wrong shape, with or without a leading
    // byte order mark. Each yields an empty project rather than an error.
    for (const char* text : {"", " \r\n", "{}", "{\"schematic\": []}",
                             "{\"schematic\": {\"variants\": 3}}", "[1, 2]", "\xEF\xBB\xBF{}"}) {
        const ProjectFile project = ProjectFile::Parse(text);
        EXPECT_TRUE(project.variants.empty()) << text;
        EXPECT_TRUE(project.topLevelSheets.empty()) << text;
    }
    // A file that cannot be opened is treated the same way: Read returns an empty project instead
    // of throwing.
    EXPECT_TRUE(ProjectFile::Read("/no/such/folder/x.kicad_pro").variants.empty());
}

// A project file KiCad would not open either loses what it lists: the run stops, naming the line.
TEST(ProjectFileTest, AFileThatIsNotJsonStopsNamingItsLine) {
    const std::pair<const char*, int> cases[] = {
        {"{\n  \"schematic\": {\n<<<<<<< HEAD\n", 3},                        // a merge conflict
        {"{\n  \"schematic\": {\"top_level_sheets\": [\n", 3},               // cut short
        {"{\"a\": 1,\n}", 2},                                                // a stray comma
        {"{\"schematic\": {\"variants\": [{\"name\": \"\xC0\xEE\"}]}}", 1},  // cp1251 text
        {"\xEF\xBB\xBF garbage", 1},
    };
    for (const auto& [text, line] : cases) {
        try {
            // The path is only quoted in the message, so it need not exist.
            ProjectFile::Parse(text, "/d/board.kicad_pro");
            ADD_FAILURE() << text;
        } catch (const EngineError& e) {
            // The message is compared whole: the path in quotes, then the line number in
            // parentheses.
            EXPECT_EQ(e.what(), "Неверный формат файла \"/d/board.kicad_pro\" (строка " +
                                    std::to_string(line) + ")");
        }
    }
}

TEST(ProjectFileTest, AFileBeyondAnyRealProjectIsRefusedUnread) {
    TempDir dir;
    const std::string path = dir / "big.kicad_pro";
    dir.Write("big.kicad_pro", "[");
    // The file holds only "[" and is stretched to one byte past kMaxSize. Getting the size error
    // rather than a format error shows that the size is checked before any parsing.
    std::filesystem::resize_file(dir.Path() / "big.kicad_pro", ProjectFile::kMaxSize + 1);
    try {
        ProjectFile::Read(path);
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.what(), "Файл проекта \"" + path + "\" слишком велик (более 64 МБ)");
    }
}
