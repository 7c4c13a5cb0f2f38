/*
 * Checks that IniDocument parses INI text into lines it can look up, change and write back.
 * Serialize ends every line with CRLF and trims around section names and around "=". It keeps
 * comments, sections it does not use and lines with no "=", and puts one empty line before each
 * section after the first.
 */
#include "IniDocument.h"

#include <gtest/gtest.h>

using namespace korvinta;

// The empty lines after the comment and inside [Other] vanish, while the empty section [Last]
// still gets its header and the empty line before it.
TEST(IniDocumentTest, KeepsCommentsAndForeignSectionsAndDropsEmptyLines) {
    const IniDocument document = IniDocument::Parse(
        "; written by hand\r\n\r\n[Other]\nx = 1 \n; note\n\n\n  [TApplication.Form1]  \r\n"
        "CheckBox1_Checked=0\r\nno equals sign\r\n[Last]\r\n");
    EXPECT_EQ(document.Serialize(),
              "; written by hand\r\n[Other]\r\nx=1\r\n; note\r\n\r\n[TApplication.Form1]\r\n"
              "CheckBox1_Checked=0\r\nno equals sign\r\n\r\n[Last]\r\n");
}

// Sections and keys match ignoring case, and the first of two matching keys wins. Only a matching
// outer pair of double quotes is dropped, so 'x" and a lone " stay as written, and the value is
// everything after the first "=".
TEST(IniDocumentTest, FindsTheFirstKeyWithoutRegardToCaseAndStripsOnePairOfQuotes) {
    const IniDocument document = IniDocument::Parse(
        "[tapplication.form1]\ncheckbox1_checked=0\nCheckBox1_Checked=1\nEdit1_Text=\"';'\"\n"
        "a='x\"\nb=\"\"\nc=\"\nd=k=v\n");
    EXPECT_EQ(document.Value("TApplication.Form1", "CheckBox1_Checked"), "0");
    EXPECT_EQ(document.Value("TApplication.Form1", "Edit1_Text"), "';'");
    EXPECT_EQ(document.Value("TApplication.Form1", "a"), "'x\"");
    EXPECT_EQ(document.Value("TApplication.Form1", "b"), "");
    EXPECT_EQ(document.Value("TApplication.Form1", "c"), "\"");
    EXPECT_EQ(document.Value("TApplication.Form1", "d"), "k=v");
    EXPECT_EQ(document.Value("TApplication.Form1", "missing"), std::nullopt);
    EXPECT_EQ(document.Value("Other", "d"), std::nullopt);
}

// SetValue finds "K1" under "a" despite case and keeps the stored spelling "k1". It adds "k3" at
// the end of [A] and the missing [C] at the end of the file. The byte order mark stays in front,
// and an empty document writes nothing.
TEST(IniDocumentTest, SetsValuesInPlaceOrAppendsThem) {
    IniDocument document = IniDocument::Parse("\xEF\xBB\xBF[A]\nk1=1\nk2=2\n[B]\nz=0\n");
    document.SetValue("a", "K1", "one");
    document.SetValue("A", "k3", "");
    document.SetValue("C", "new", "x y");
    EXPECT_EQ(
        document.Serialize(),
        "\xEF\xBB\xBF[A]\r\nk1=one\r\nk2=2\r\nk3=\r\n\r\n[B]\r\nz=0\r\n\r\n[C]\r\nnew=x y\r\n");
    EXPECT_EQ(IniDocument::Parse("").Serialize(), "");
}

// Only the very start of the text is read as a byte order mark, so after a leading empty line the
// same bytes stay part of an ordinary line, and writing the result again changes nothing.
TEST(IniDocumentTest, ALineBeginningLikeAByteOrderMarkStaysALine) {
    const std::string written = IniDocument::Parse("\n\xEF\xBB\xBF 0\n[A]\nk=v\n").Serialize();
    EXPECT_EQ(written, "\r\n\xEF\xBB\xBF 0\r\n[A]\r\nk=v\r\n");
    EXPECT_EQ(IniDocument::Parse(written).Serialize(), written);
}
