/*
 * Checks ConsoleBuffer, which takes over a stream's output while it lives and hands the UTF-8 it
 * receives to a callback as UTF-16 in whole characters. When it is destroyed it passes on what is
 * left and gives the stream back its own buffer.
 */
#include "ConsoleBuffer.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace korvinta;

TEST(ConsoleBufferTest, HandsOnWholeCharactersAsUtf16) {
    std::ostringstream redirected;
    std::wstring console;
    {
        ConsoleBuffer buffer(redirected, [&](std::wstring_view text) { console += text; });
        const std::string letter = "л";  // two bytes, written apart
        redirected << "Открыт файл: " << letter.substr(0, 1) << std::flush;
        // The lone first byte of "л" is held back until its second byte arrives.
        EXPECT_EQ(console, L"Открыт файл: ");
        redirected << letter.substr(1) << "ист.sch" << '\n';
        EXPECT_EQ(console, L"Открыт файл: лист.sch\n");
        redirected << "\xCF\xEB\xE0\xF2\xE0" << std::endl;  // a value kept in a legacy code page
        // The first 22 UTF-16 units are "Открыт файл: лист.sch\n"; what follows must be U+FFFD
        // replacements ending in '\n'.
        const std::wstring replaced = console.substr(22);
        EXPECT_EQ(replaced.find_first_not_of(L'\uFFFD'), replaced.size() - 1);
        EXPECT_EQ(replaced.back(), L'\n');
        redirected << "R1";
    }
    // "R1" had no newline or flush; the destructor still hands it on.
    EXPECT_EQ(console.substr(console.size() - 2), L"R1");
    redirected << "ok";
    // Only "ok" is in the stream: everything earlier went to the callback, and writing now goes
    // straight to the stream.
    EXPECT_EQ(redirected.str(), "ok");
}
