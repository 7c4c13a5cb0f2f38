// The workbook written from any table and read back: every cell must come back as the text held,
// with U+FFFD for each byte that is not UTF-8, quantities as numbers only when plain integers,
// and the sheet name something a reader loads. The table is the input cut into rows at LF and
// into four cells at TAB; the first row is the header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "EngineError.h"
#include "PartsTable.h"
#include "ScratchFolder.h"
#include "WorkbookCheck.h"
#include "XlsxWorkbook.h"

namespace {

const ScratchFolder scratch;

// The code point at the start of the text and its length, by value: nullopt-like length 0 for a
// byte that starts no valid sequence.
std::pair<std::uint32_t, std::size_t> Decode(std::string_view text) {
    const auto byte = [&](std::size_t i) { return std::uint32_t(std::uint8_t(text[i])); };
    const std::uint32_t lead = byte(0);
    std::size_t length = lead < 0x80       ? 1
                         : lead >> 5 == 6  ? 2
                         : lead >> 4 == 14 ? 3
                         : lead >> 3 == 30 ? 4
                                           : 0;
    if (length == 0 || text.size() < length) return {0, 0};
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (byte(i) >> 6 != 2) return {0, 0};
        code = code << 6 | (byte(i) & 0x3F);
    }
    constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return {0, 0};
    return {code, length};
}

std::string Encode(std::uint32_t code) {
    std::string text;
    if (code < 0x80) return std::string(1, char(code));
    if (code < 0x800) return {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
    if (code < 0x10000)
        return {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)),
                char(0x80 | (code & 0x3F))};
    return {char(0xF0 | code >> 18), char(0x80 | (code >> 12 & 0x3F)),
            char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
}

// What a reader must get back: the text, each invalid byte as U+FFFD.
std::string Expected(std::string_view text) {
    std::string expected;
    while (!text.empty()) {
        const auto [code, length] = Decode(text);
        expected += length == 0 ? std::string("\xEF\xBF\xBD") : std::string(text.substr(0, length));
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return expected;
}

bool Hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The XML text as a reader takes it: entities, then the workbook's "_xHHHH_" escapes. A byte
// that XML forbids, or a carriage return a reader would turn into a line feed, is a fault.
std::string Read(std::string_view xml) {
    std::string entities;
    for (std::size_t i = 0; i < xml.size(); ++i) {
        const unsigned char c = std::uint8_t(xml[i]);
        if (c < 0x20 && c != '\t' && c != '\n') std::abort();
        bool replaced = false;
        for (const auto& [entity, text] : {std::pair{"&amp;", '&'}, std::pair{"&lt;", '<'},
                                           std::pair{"&gt;", '>'}, std::pair{"&quot;", '"'}}) {
            if (xml.substr(i).starts_with(entity)) {
                entities += text;
                i += std::string_view(entity).size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) entities += char(c);
    }
    std::string text;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const std::string_view rest = std::string_view(entities).substr(i);
        if (rest.size() >= 7 && rest.starts_with("_x") && rest[6] == '_' && Hex(rest[2]) &&
            Hex(rest[3]) && Hex(rest[4]) && Hex(rest[5])) {
            text += Encode(std::uint32_t(std::stoul(std::string(rest.substr(2, 4)), nullptr, 16)));
            i += 6;
        } else {
            text += entities[i];
        }
    }
    return text;
}

// (row, column) from 0 → (text, is a number), from the inline strings libxlsxwriter writes.
std::map<std::pair<int, int>, std::pair<std::string, bool>> Cells(const std::string& xml) {
    std::map<std::pair<int, int>, std::pair<std::string, bool>> cells;
    for (std::size_t at = xml.find("<c r=\""); at != std::string::npos;
         at = xml.find("<c r=\"", at + 1)) {
        const std::size_t headEnd = xml.find('>', at);
        const std::string_view head(xml.data() + at, headEnd - at);
        std::size_t k = 6;
        int column = 0;
        for (; head[k] >= 'A' && head[k] <= 'Z'; ++k) column = column * 26 + (head[k] - 'A' + 1);
        const int row = std::stoi(std::string(head.substr(k)));
        if (xml[headEnd - 1] == '/') {  // a blank cell of the bold header
            cells[{row - 1, column - 1}] = {"", false};
            continue;
        }
        const std::size_t end = xml.find("</c>", headEnd);
        const std::string_view body(xml.data() + headEnd + 1, end - headEnd - 1);
        const bool inline_ = head.find("t=\"inlineStr\"") != std::string_view::npos;
        std::string text;
        if (inline_) {
            const std::size_t start = body.find('>', body.find("<t")) + 1;
            text = Read(body.substr(start, body.rfind("</t>") - start));
        } else {
            const std::size_t start = body.find("<v>") + 3;
            text = std::string(body.substr(start, body.find("</v>") - start));
        }
        cells[{row - 1, column - 1}] = {text, !inline_};
    }
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::size_t nameEnd = std::min(rest.find('\n'), rest.size());
    const std::string sheetName =
        korvinta::XlsxWorkbook::SheetName("/boards/" + std::string(rest.substr(0, nameEnd)) + ".");
    rest.remove_prefix(std::min(nameEnd + 1, rest.size()));

    korvinta::PartsTable table;
    table.SetExtraColumns({"MPN"});
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const int row = table.AppendRow();
        for (int cell = 0; cell < 4 && !line.empty(); ++cell) {
            const std::size_t tab = cell < 3 ? std::min(line.find('\t'), line.size()) : line.size();
            table.SetCell(cell, row, std::string(line.substr(0, tab)));
            line.remove_prefix(std::min(tab + 1, line.size()));
        }
    }
    scratch.Clear();
    const std::filesystem::path file = scratch / "t.xlsx";
    korvinta::XlsxWorkbook::Write(table, sheetName, file, "t.xlsx");

    const auto cells = Cells(korvinta::WorkbookCheck::Part(file, "xl/worksheets/sheet1.xml"));
    std::size_t found = 0;
    for (int row = 0; row < table.RowCount(); ++row) {
        for (int column = 0; column < table.ColumnCount(); ++column) {
            const std::string& text = table.Cell(column, row);
            const auto cell = cells.find({row, column});
            if (text.empty() && row > 0) continue;
            if (cell == cells.end()) std::abort();
            ++found;
            const bool number = row > 0 && column == table.QuantityColumn() &&
                                korvinta::XlsxWorkbook::IsPlainInteger(text);
            if (cell->second.second != number) std::abort();
            if (!number && cell->second.first != Expected(text)) std::abort();
            if (number && cell->second.first != text) std::abort();
        }
    }
    if (found != cells.size()) std::abort();

    // The sheet name: UTF-8 without control characters, as named in the workbook.
    const std::string workbook = korvinta::WorkbookCheck::Part(file, "xl/workbook.xml");
    const std::size_t nameAt = workbook.find("<sheet name=\"");
    if (nameAt == std::string::npos) std::abort();
    const std::size_t nameStart = nameAt + 13;
    const std::string written =
        Read(workbook.substr(nameStart, workbook.find('"', nameStart) - nameStart));
    if (written != sheetName || Expected(written) != written) std::abort();
    for (const char c : written) {
        if (std::uint8_t(c) < 0x20) std::abort();
    }
    return 0;
}
