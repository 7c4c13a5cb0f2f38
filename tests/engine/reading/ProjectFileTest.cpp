#include "ProjectFile.h"

#include <gtest/gtest.h>

using namespace korvinta;

TEST(ProjectFileTest, ReadsVariantsAndTopLevelSheetsInOrder) {
    const ProjectFile project = ProjectFile::Parse(R"({
      "meta": {"version": 3},
      "schematic": {
        "variants": [{"name": "Lite", "description": "без USB"}, {"name": "Pro"}, {"name": ""},
                     "odd", {"description": "no name"}],
        "top_level_sheets": [
          {"filename": "main.kicad_sch", "name": "Root", "uuid": "u1"},
          {"filename": "power.kicad_sch", "name": "Power", "uuid": "u2"}, {"name": "no file"}]
      }})");
    ASSERT_EQ(project.variants.size(), 2u);
    EXPECT_EQ(project.variants[0].name, "Lite");
    EXPECT_EQ(project.variants[0].description, "без USB");
    EXPECT_EQ(project.variants[1].name, "Pro");
    EXPECT_EQ(project.variants[1].description, "");
    ASSERT_EQ(project.topLevelSheets.size(), 2u);
    EXPECT_EQ(project.topLevelSheets[1].fileName, "power.kicad_sch");
    EXPECT_EQ(project.topLevelSheets[1].name, "Power");
    EXPECT_EQ(project.topLevelSheets[1].uuid, "u2");
}

// KiCad goes by the schematic alone when the project file says nothing it understands.
TEST(ProjectFileTest, AFileThatIsNoProjectDeclaresNothing) {
    for (const char* text :
         {"", "{}", "{\"schematic\": []}", "{\"schematic\": {\"variants\": 3}}", "[1, 2]",
          "{\"schematic\": {\"variants\": [{\"name\": \"A\"}]", "\xEF\xBB\xBF garbage"}) {
        const ProjectFile project = ProjectFile::Parse(text);
        EXPECT_TRUE(project.variants.empty()) << text;
        EXPECT_TRUE(project.topLevelSheets.empty()) << text;
    }
    EXPECT_TRUE(ProjectFile::Read("/no/such/folder/x.kicad_pro").variants.empty());
}
