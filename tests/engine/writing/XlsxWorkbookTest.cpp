/*
 * Tests the xlsx writer by writing PartsTable objects to workbooks and comparing what comes back.
 * On systems other than Windows, the worksheet XML is unpacked with the unzip program and parsed
 * by ReadSheet into a map keyed by (row, column). Expected builds the same map from the table, so
 * each round-trip test compares the two. Other tests cover sheet naming, the plain-integer rule,
 * the messages given when the file cannot be created or outgrows a file size limit, and the cell
 * length limit.
 */
#include "XlsxWorkbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <random>
#include <utility>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "EngineError.h"
#include "PartsTable.h"
#include "TempDir.h"

using namespace korvinta;

namespace {

// Reading a workbook back takes the unzip program, which Windows does not have.
#ifndef _WIN32
// One member of a zip file as `unzip -p` prints it; the arguments go to the program as they are.
std::string Unzip(const std::filesystem::path& zip, const std::string& member) {
    // Runs unzip in a forked child whose standard output is a pipe; the parent reads the pipe
    // until end of file, then reaps the child.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        // The child's standard output becomes the pipe's write end, so what `unzip -p` prints
        // reaches the parent.
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        execlp("unzip", "unzip", "-p", zip.c_str(), member.c_str(), static_cast<char*>(nullptr));
        // Reached only when execlp fails; _exit skips the test process's exit handlers in the
        // child, and status 127 fails the parent's check.
        _exit(127);
    }
    // The parent must drop its copy of the write end, or read never sees end of file and the loop
    // below waits forever.
    close(pipeEnds[1]);
    std::string bytes;
    char buffer[65536];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    // Waiting reaps the child and yields the status checked next; a failing unzip is reported, but
    // whatever bytes it printed are still returned.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "unzip " << member;
    return bytes;
}

// One parsed cell. `number` is set for a cell holding a value rather than an inline string, and
// `styled` for a cell carrying any s attribute. The defaulted == lets whole sheets be compared
// with EXPECT_EQ.
struct SheetCell {
    std::string text;
    bool number = false;
    bool styled = false;  // the header's bold format
    bool operator==(const SheetCell&) const = default;
};
using Sheet = std::map<std::pair<int, int>, SheetCell>;  // (row, column), from 0

// Replaces only the four entities listed; any other `&` sequence is kept as written.
std::string Unescaped(std::string_view xml) {
    std::string text;
    for (std::size_t i = 0; i < xml.size(); ++i) {
        bool replaced = false;
        for (const auto& [entity, c] : {std::pair{"&amp;", '&'}, std::pair{"&lt;", '<'},
                                        std::pair{"&gt;", '>'}, std::pair{"&quot;", '"'}}) {
            if (xml.substr(i).starts_with(entity)) {
                text += c;
                // Steps to the entity's last character, because the loop's ++i then moves past it:
                // for "&lt;b", i goes from 0 to 3, then to 4, at 'b'.
                i += std::string_view(entity).size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) text += xml[i];
    }
    return text;
}

// Encodes a code point below 0x10000 in one to three UTF-8 bytes, which is enough for four hex
// digits. For example, 0x416 gives 0xC0|0x10 = 0xD0, then 0x80|0x16 = 0x96.
std::string Utf8Of(unsigned code) {
    std::string text;
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xC0 | (code >> 6));
        text += char(0x80 | (code & 0x3F));
    } else {
        text += char(0xE0 | (code >> 12));
        text += char(0x80 | ((code >> 6) & 0x3F));
        text += char(0x80 | (code & 0x3F));
    }
    return text;
}

// The workbook's own escapes, "_x0041_" for "A", as a reader of the workbook takes them.
std::string Decoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        // Only "_x", exactly four hex digits and "_" form an escape. "_x12_" is shorter than seven
        // characters and stays as written.
        if (rest.size() >= 7 && rest.starts_with("_x") && rest[6] == '_' &&
            std::all_of(rest.begin() + 2, rest.begin() + 6,
                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
            decoded += Utf8Of(unsigned(std::stoul(std::string(rest.substr(2, 4)), nullptr, 16)));
            // Together with the loop's ++i, this skips all seven characters. "_x005F_x0041_"
            // decodes to "_" followed by the literal "x0041_".
            i += 6;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string Between(std::string_view text, std::string_view open, std::string_view close) {
    // Returns empty when `open` is absent. When `close` is absent, end is npos and substr takes
    // everything after `open`.
    const std::size_t begin = text.find(open);
    if (begin == std::string_view::npos) return {};
    const std::size_t end = text.find(close, begin + open.size());
    return std::string(text.substr(begin + open.size(), end - begin - open.size()));
}

// The cells of a worksheet's XML as libxlsxwriter writes them: inline strings and numbers.
Sheet ReadSheet(const std::string& xml) {
    Sheet sheet;
    for (std::size_t at = xml.find("<c r=\""); at != std::string::npos;
         at = xml.find("<c r=\"", at + 1)) {
        const std::size_t headEnd = xml.find('>', at);
        const std::string_view head(xml.data() + at, headEnd - at);
        const bool empty = xml[headEnd - 1] == '/';
        const std::size_t end = empty ? headEnd : xml.find("</c>", headEnd);
        const std::string_view body(xml.data() + headEnd + 1, end - headEnd - 1);
        // Index 6 is the first character after `<c r="`, where the column letters begin.
        std::size_t k = 6;
        int column = 0;
        // Letters form a base-26 number with digits 1 to 26, so "AB" gives 1*26+2 = 28.
        for (; head[k] >= 'A' && head[k] <= 'Z'; ++k) column = column * 26 + (head[k] - 'A' + 1);
        // stoi reads the row digits and stops at the closing quote.
        const int row = std::stoi(std::string(head.substr(k)));
        SheetCell cell;
        cell.styled = head.find(" s=\"") != std::string_view::npos;
        if (head.find("t=\"inlineStr\"") != std::string_view::npos) {
            // The text starts after the `>` of the first `<t` tag, whatever attributes that tag
            // has, and ends at the last `</t>`.
            const std::size_t textStart = body.find('>', body.find("<t")) + 1;
            // XML entities are undone first and the workbook's _x escapes second, the order in
            // which a reader of the workbook takes them.
            cell.text = Decoded(Unescaped(body.substr(textStart, body.rfind("</t>") - textStart)));
        } else if (!empty) {
            cell.number = true;
            cell.text = Between(body, "<v>", "</v>");
        }
        // The references are 1-based; the map keys are 0-based.
        sheet[{row - 1, column - 1}] = cell;
    }
    return sheet;
}

// What the worksheet must hold for the table: every cell but the empty ones, the header bold,
// plain integers in the quantity column as numbers.
Sheet Expected(const PartsTable& table) {
    Sheet sheet;
    for (int row = 0; row < table.RowCount(); ++row) {
        for (int column = 0; column < table.ColumnCount(); ++column) {
            const std::string& text = table.Cell(column, row);
            // Empty body cells are left out, but header cells are always expected, even when
            // empty.
            if (text.empty() && row > 0) continue;
            // Only body cells in the quantity column whose text passes IsPlainInteger are numbers,
            // and only row 0 is styled.
            sheet[{row, column}] = {
                text,
                row > 0 && column == table.QuantityColumn() && XlsxWorkbook::IsPlainInteger(text),
                row == 0};
        }
    }
    return sheet;
}

#endif

// Each inner vector needs at least four entries, since columns 0 to 3 are read from it.
PartsTable TableOf(const std::vector<std::vector<std::string>>& rows) {
    PartsTable table;
    table.SetExtraColumns({"MPN"});
    for (const auto& cells : rows) {
        const int row = table.AppendRow();
        for (int column = 0; column < 4; ++column)
            table.SetCell(column, row, cells[std::size_t(column)]);
    }
    return table;
}

}  // namespace

TEST(XlsxWorkbookTest, NamesTheSheetAfterTheDesignFile) {
    // The 26 letters plus ten digits are cut to 31 characters, and so are 34 Ж, so the limit
    // counts characters, not bytes.
    const std::pair<const char*, const char*> cases[] = {
        {"/boards/amp.", "amp"},
        {"D:\\платы\\усилитель.", "усилитель"},
        {"/x/a[1]b*c?d.", "a_1_b_c_d"},
        {"/x/'quoted'.", "_quoted_"},
        {"/x/abcdefghijklmnopqrstuvwxyz0123456789.", "abcdefghijklmnopqrstuvwxyz01234"},
        {"/x/ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ.", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"},
        {"/x/.", "_"},
        // A name in cp1251, and control characters: what a sheet name can hold.
        {"/x/\xCF\xEB\xE0\xF2\xE0.", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"/x/a\tb\x1b\x7f\xEF\xBF\xBF.", "a_b___"},
    };
    for (const auto& [base, name] : cases) EXPECT_EQ(XlsxWorkbook::SheetName(base), name) << base;
}

#ifndef _WIN32
// A KiCad 5 value in cp1251 or a stray byte must not cost the rows after it; what XML cannot hold
// comes back through the workbook's escapes, and a text that looks like an escape as itself.
TEST(XlsxWorkbookTest, GivesBackEveryTextOrAReplacementForEachInvalidByte) {
    const std::string replaced = "\uFFFD";
    const std::pair<std::string, std::string> cases[] = {
        {"\xD0\xE5\xE7\xE8\xF1\xF2\xEE\xF0",
         replaced + replaced + replaced + replaced + replaced + replaced + replaced + replaced},
        {"10k\xC0\x80", "10k" + replaced + replaced},                     // overlong
        {"\xED\xA0\x80", replaced + replaced + replaced},                 // a surrogate
        {"\xF4\x90\x80\x80", replaced + replaced + replaced + replaced},  // beyond U+10FFFF
        {"cut\xE2\x82", "cut" + replaced + replaced},
        {"Ω ок € 𝄞", "Ω ок € 𝄞"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\x1b[0m\x01\x1f", "\x1b[0m\x01\x1f"},
        {"line\r\nnext\tcell", "line\r\nnext\tcell"},
        {"_x005F_x0041_", "_x005F_x0041_"},
        {"_x0041_ _xabcd_ _x12_", "_x0041_ _xabcd_ _x12_"},
        {"_x0041\x1b _x0042\xEF\xBF\xBF", "_x0041\x1b _x0042\xEF\xBF\xBF"},  // escapes after
        {"\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBE\xEF\xBF\xBF"},
    };
    std::vector<std::vector<std::string>> rows;
    // A fixed "after" in column 3 shows that a bad byte in column 0 loses nothing later in its row
    // or in the rows that follow.
    for (const auto& [text, back] : cases) rows.push_back({text, "1", "R1", "after"});
    const PartsTable table = TableOf(rows);
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "t.xlsx";
    XlsxWorkbook::Write(table, "t", file, "t.xlsx");
    const std::string xml = Unzip(file, "xl/worksheets/sheet1.xml");
    const Sheet sheet = ReadSheet(xml);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Row 0 holds the header, so case i sits on row i+1.
        const int row = int(i) + 1;
        EXPECT_EQ(sheet.at({row, 0}).text, cases[i].second) << "row " << row;
        EXPECT_EQ(sheet.at({row, 3}).text, "after") << "row " << row;
    }
    // Nothing a reader would refuse or change: no control character but TAB and LF.
    for (const char c : xml) {
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
            << "byte " << int(c);
    }
}

// With no room for the library's working files it still packs a workbook, of parts cut short.
TEST(XlsxWorkbookTest, AWorkbookCutShortIsNeverTakenForWritten) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 5000; ++i)
        rows.push_back({"Резистор " + std::to_string(i % 10), "1", "R" + std::to_string(i), ""});
    const PartsTable table = TableOf(rows);
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "t.xlsx";
    XlsxWorkbook::Write(table, "t", file, "t.xlsx");
    // The size of an unconstrained write sets the limit for the second write.
    const auto packed = std::filesystem::file_size(file);
    std::filesystem::remove(file);
    // Room for the packed workbook, not for the worksheet's text.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the test
    // process.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    // Twice the packed size leaves room for the zip file, but not for the uncompressed text of
    // 5000 rows.
    tight.rlim_cur = packed * 2;
    setrlimit(RLIMIT_FSIZE, &tight);
    std::string error, reason;
    try {
        XlsxWorkbook::Write(table, "t", file, "t.xlsx");
    } catch (const EngineError& e) {
        error = e.what();
        reason = e.ReasonLine();
    }
    // The limit and the signal handler are restored before any assertion, so later tests and
    // gtest's own output are unaffected.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(error, "Stream write error");
    EXPECT_EQ(reason, "Причина: File too large (файл \"t.xlsx\")");
}

// What the library prints names our hidden files; the user reads our message and its reason.
TEST(XlsxWorkbookTest, SaysWhyItFailedInItsOwnWordsOnly) {
    const PartsTable table = TableOf({{"a", "1", "R1", ""}});
    TempDir dir;
    const std::string printed = dir / "stderr";
    // Keeps the original standard error so it can be put back after the write.
    const int saved = dup(2);
    const int capture = open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Anything printed to standard error during the write lands in the file, which must stay
    // empty.
    dup2(capture, 2);
    close(capture);
    std::string error, reason;
    try {
        // The folder "missing" does not exist, so the file cannot be created.
        XlsxWorkbook::Write(table, "t", dir.Path() / "missing" / "t.xlsx", "t.xlsx");
    } catch (const EngineError& e) {
        error = e.what();
        reason = e.ReasonLine();
    }
    dup2(saved, 2);
    close(saved);
    EXPECT_EQ(error, "Unable to create file \"t.xlsx\"");
    EXPECT_EQ(reason, "Причина: No such file or directory");
    EXPECT_EQ(TempDir::Read(printed), "");
}
#endif

TEST(XlsxWorkbookTest, TakesOnlyPlainDecimalIntegersAsNumbers) {
    // Up to 15 digits are accepted; the 16-digit case below is refused, as are leading zeros,
    // signs, exponents, blanks and units.
    for (const char* number : {"0", "7", "12", "123456789012345"})
        EXPECT_TRUE(XlsxWorkbook::IsPlainInteger(number)) << number;
    for (const char* text :
         {"", "007", "1e3", "+5", "-1", "4 $", "5 %", "1.5", " 3", "1234567890123456"})
        EXPECT_FALSE(XlsxWorkbook::IsPlainInteger(text)) << text;
}

#ifndef _WIN32
TEST(XlsxWorkbookTest, GivesBackEveryCellWithItsType) {
    const PartsTable table = TableOf({
        {"Разъём \"USB\" <угловой> & 90°", "2", "X1, X2", "Molex 'A'"},
        {"две\nстроки", "0805", "R1", ""},
        {"1e3", "12", "C1", "=A1"},
        {"+5V", "4 $", "U1", "0805"},
        {"5 %", "", "D1", "  blanks  "},
    });
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "t.xlsx";
    XlsxWorkbook::Write(table, "плата", file, "t.xlsx");
    EXPECT_EQ(ReadSheet(Unzip(file, "xl/worksheets/sheet1.xml")), Expected(table));

    const std::string sheetXml = Unzip(file, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheetXml.find("state=\"frozen\""), std::string::npos);
    // A1:D6 spans the header and the five body rows across the four columns.
    EXPECT_NE(sheetXml.find("<autoFilter ref=\"A1:D6\"/>"), std::string::npos);
    EXPECT_NE(sheetXml.find("<col min=\"1\" max=\"1\" width=\"30."), std::string::npos)
        << Between(sheetXml, "<cols>", "</cols>");  // 28 characters and a margin
    EXPECT_NE(Unzip(file, "xl/workbook.xml").find("<sheet name=\"плата\""), std::string::npos);
    EXPECT_NE(Unzip(file, "xl/styles.xml").find("<b/>"), std::string::npos);
}

// The quantities stay numbers wherever the user moved their column, and nothing else becomes one.
TEST(XlsxWorkbookTest, TakesTheQuantitiesWhereverTheirColumnStands) {
    PartsTable table = TableOf({{"12", "2", "R1, R2", "7"}, {"4", "1", "R3", ""}});
    // Moving the quantity column to the front leaves "12", now in column 1, as text.
    table.MoveColumn(1, 0);
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "t.xlsx";
    XlsxWorkbook::Write(table, "t", file, "t.xlsx");
    const Sheet sheet = ReadSheet(Unzip(file, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(sheet, Expected(table));
    EXPECT_TRUE(sheet.at({1, 0}).number);
    EXPECT_FALSE(sheet.at({1, 1}).number);
}

TEST(XlsxWorkbookTest, HoldsTenThousandRows) {
    std::vector<std::vector<std::string>> rows;
    // A fixed seed makes every run write the same table.
    std::mt19937 random(3);
    for (int i = 0; i < 10000; ++i) {
        rows.push_back({"Резистор " + std::to_string(random() % 500), std::to_string(i % 37),
                        "R" + std::to_string(i), i % 3 ? "" : "MPN-" + std::to_string(i)});
    }
    const PartsTable table = TableOf(rows);
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "big.xlsx";
    XlsxWorkbook::Write(table, "big", file, "big.xlsx");
    EXPECT_EQ(ReadSheet(Unzip(file, "xl/worksheets/sheet1.xml")), Expected(table));
}
#endif

TEST(XlsxWorkbookTest, ACellLongerThanAWorksheetHoldsStopsBeforeTheFileIsMade) {
    PartsTable table = TableOf({{"a", "1", std::string(32767, 'R'), ""}});
    TempDir dir;
    XlsxWorkbook::Write(table, "s", dir.Path() / "ok.xlsx", "ok.xlsx");  // the limit itself fits
    // 32766 'R' plus a two-byte Ж is 32768 bytes but 32767 characters, and it still fits.
    table.SetCell(2, 1, std::string(32766, 'R') + "Ж");
    XlsxWorkbook::Write(table, "s", dir.Path() / "cyrillic.xlsx", "cyrillic.xlsx");
    // One character over the limit must throw before the file exists.
    table.SetCell(2, 1, std::string(32768, 'R'));
    try {
        XlsxWorkbook::Write(table, "s", dir.Path() / "long.xlsx", "long.xlsx");
        // Reached only when Write does not throw.
        ADD_FAILURE();
    } catch (const EngineError& e) {
        // The message counts from 1: table row 1, column 2 appear as row 2, column 3.
        EXPECT_STREQ(e.what(),
                     "Таблица не помещается в xlsx-файл: в ячейке строки 2, столбца 3 больше "
                     "32767 знаков");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "long.xlsx"));
}
