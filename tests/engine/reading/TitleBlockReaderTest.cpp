/*
 * Checks that TitleBlockReader takes the title, company, revision, date and numbered comments from
 * both the line-based schematic text and the parenthesised one, undoing their quote and backslash
 * escapes. It also checks that Read on a path gives the same fields, or throws EngineError for a
 * missing file.
 */
#include "TitleBlockReader.h"

#include <gtest/gtest.h>

#include "EngineError.h"
#include "TempDir.h"

using namespace korvinta;

namespace {

// Joins title, company, revision, date and each comment with '|' so that one comparison checks
// every field. The expected strings hold nine comment slots, with unset ones empty, which is why
// an empty text gives twelve bars.
std::string Texts(const TitleBlock& block) {
    std::string text = block.title + "|" + block.company + "|" + block.revision + "|" + block.date;
    for (const std::string& comment : block.comments) text += "|" + comment;
    return text;
}

}  // namespace

TEST(TitleBlockReaderTest, ReadsBothFormatsWithTheirEscapes) {
    // The cases expect several things. Comments are placed by their number whatever their order,
    // comment 10 is dropped, and a CRLF line end is accepted. An escaped \n is read as a space, a
    // Title after $EndDescr is ignored, only the first top-level title_block is read, and an
    // unquoted value is trimmed.
    const std::pair<std::string, std::string> cases[] = {
        {"EESchema Schematic File Version 4\n$Descr A4 11693 8268\nSheet 1 3\n"
         "Title \"Усилитель \\\"А1\\\"\"\nDate \"\"\nComp \"ООО \\\\Завод\\\\\"\n"
         "Comment1 \"АБВГ.468157.001Э3\"\r\nComment2 \"Иванов\"\nComment3 \"\"\n"
         "Comment4 \"Петров\"\nComment9 \"Сергеев\"\nRev \"Б\"\n$EndDescr\nTitle \"not the "
         "block\"\n",
         "Усилитель \"А1\"|ООО \\Завод\\|Б||АБВГ.468157.001Э3|Иванов||Петров|||||Сергеев"},
        {"(kicad_sch (version 20230121) (paper \"A4\")\n"
         "  (title_block\n    (title \"Блок \\\"Б\\\"\\nпитания\")\n    (date \"2024-01-01\")\n"
         "    (company \"Завод\")\n    (comment 2 \"Иванов\")\n    (comment 1 \"АБВГ.1\")\n"
         "    (comment 9 \"Сергеев\") (comment 10 \"ignored\") (comment 4 \"Петров\")\n"
         "    (rev \"A\")\n  )\n  (symbol (title_block (title \"a symbol's\")))\n)\n",
         "Блок \"Б\" питания|Завод|A|2024-01-01|АБВГ.1|Иванов||Петров|||||Сергеев"},
        // Only the file's own block counts, not a list of that name deeper in, nor a text.
        {"(kicad_sch (text \"(title_block (title x))\") (sheet (title_block (title \"deep\"))))",
         "||||||||||||"},
        {"(kicad_sch (title_block (title)) (title_block (title \"second\")))", "||||||||||||"},
        {"EESchema Schematic File Version 2\n$Descr A4\nTitle unquoted text \n$EndDescr\n",
         "unquoted text||||||||||||"},
        {"", "||||||||||||"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Texts(TitleBlockReader::FromText(text)), expected) << text;
    }
}

TEST(TitleBlockReaderTest, ReadsTheFileOrFailsAsTheReadersDo) {
    TempDir dir;
    const std::string path =
        dir.Write("a.kicad_sch", "(kicad_sch (title_block (company \"Завод\")))");
    EXPECT_EQ(TitleBlockReader::Read(path).company, "Завод");
    // The missing path fails with the same EngineError type as the other readers, not with an
    // empty block.
    EXPECT_THROW(TitleBlockReader::Read(dir / "missing.sch"), EngineError);
}
