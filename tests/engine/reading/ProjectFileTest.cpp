#include "ProjectFile.h"

#include <gtest/gtest.h>

using namespace korvinta;

TEST(ProjectFileTest, ReadsTheVariantsAndTopLevelSheetsAProjectDeclares) {
    const ProjectFile project = ProjectFile::Parse(R"({
        "meta": {"version": 3},
        "schematic": {
            "variants": [{"name": "Lite", "description": "no USB"}, {"name": "Pro"}, {"x": 1}, 7],
            "top_level_sheets": [
                {"filename": "main.kicad_sch", "name": "Root", "uuid": "a1"},
                {"filename": "power.kicad_sch", "name": "Power", "uuid": "b2"},
                {"name": "no file"}
            ]
        }
    })");
    ASSERT_EQ(project.Variants().size(), 2u);
    EXPECT_EQ(project.Variants()[0].name, "Lite");
    EXPECT_EQ(project.Variants()[0].description, "no USB");
    EXPECT_EQ(project.Variants()[1].name, "Pro");
    EXPECT_EQ(project.Variants()[1].description, "");
    ASSERT_EQ(project.TopLevelSheets().size(), 2u);
    EXPECT_EQ(project.TopLevelSheets()[1].fileName, "power.kicad_sch");
    EXPECT_EQ(project.TopLevelSheets()[1].uuid, "b2");
}

TEST(ProjectFileTest, DeclaresNothingWhenItIsNoProjectOfThatKind) {
    for (const char* text :
         {"", "{", "[]", "(kicad_sch)", R"({"schematic": 3})",
          R"({"schematic": {"variants": {"name": "Lite"}}})", R"({"meta": {"version": 1}})"}) {
        const ProjectFile project = ProjectFile::Parse(text);
        EXPECT_TRUE(project.Variants().empty()) << text;
        EXPECT_TRUE(project.TopLevelSheets().empty()) << text;
    }
    EXPECT_TRUE(ProjectFile::Read("/no/such/project.kicad_pro").TopLevelSheets().empty());
}
