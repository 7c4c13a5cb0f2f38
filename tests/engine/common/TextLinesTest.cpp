/*
 * Checks that TextLines splits bytes into lines at any style of line break. It also checks that
 * TextFileBuilder writes CRLF-ended lines that TextLines reads back, and that EngineError names a
 * path that cannot be opened or created.
 */
#include "TextLines.h"

#include <gtest/gtest.h>

#include "EngineError.h"
#include "TempDir.h"
#include "TextFileBuilder.h"

using namespace korvinta;

std::vector<std::string> Lines(const std::string& bytes) {
    const TextLines text(bytes);
    const auto lines = text.Lines();
    return {lines.begin(), lines.end()};
}

TEST(TextLinesTest, CutsAtEveryKindOfLineBreak) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Lines(""), V{});
    EXPECT_EQ(Lines("a"), V{"a"});
    EXPECT_EQ(Lines("a\r\n"), V{"a"});
    EXPECT_EQ(Lines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    // "\n\r" is two breaks, not one, so an empty line lies between them.
    EXPECT_EQ(Lines("a\n\rb"), (V{"a", "", "b"}));
    // A final break ends its line without opening an empty one, so "\n\n" is two empty lines.
    EXPECT_EQ(Lines("\n\n"), (V{"", ""}));
    // All other bytes, leading and control bytes included, stay in the line.
    EXPECT_EQ(Lines("\xEF\xBB\xBFx\t\x01y\n"), V{"\xEF\xBB\xBFx\t\x01y"});
}

TEST(TextLinesTest, WritesEveryLineWithCrLfAndReadsItBack) {
    TempDir dir;
    const std::string path = dir / "Спецификация.txt";
    TextFileBuilder file;
    for (const char* line : {"Название;", "", "10k;"}) file.AppendLine(line);
    file.WriteTo(path);
    EXPECT_EQ(TempDir::Read(path), "Название;\r\n\r\n10k;\r\n");
    const TextLines back = TextLines::ReadFile(path);
    EXPECT_EQ(back.Lines(), (std::vector<std::string_view>{"Название;", "", "10k;"}));

    // A builder with no lines writes an empty file, not a lone line break.
    TextFileBuilder().WriteTo(path);
    EXPECT_EQ(TempDir::Read(path), "");
}

TEST(TextLinesTest, ReportsFilesThatCannotBeOpenedOrCreated) {
    TempDir dir;
    const std::string missing = dir / "missing.sch";
    try {
        TextLines::ReadFile(missing);
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.what(), "Unable to open file \"" + missing + "\"");
    }
    // A path below a regular file can be created by nobody, root included.
    const std::string blocked = dir.Write("file", "x") + "/out.txt";
    try {
        TextFileBuilder().WriteTo(blocked);
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.what(), "Unable to create file \"" + blocked + "\"");
    }
}
