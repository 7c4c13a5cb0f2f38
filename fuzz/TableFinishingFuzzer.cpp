// Table finishing on any table against the procedures as written: the exchange sorts run step by
// step, numbers taken digit by digit. The table is the input cut into rows at LF and into cells
// at TAB; the first byte picks the sort column.
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EngineError.h"
#include "PartsTable.h"
#include "TableFinisher.h"

namespace {

using Table = std::vector<std::array<std::string, 3>>;

// Any byte up to 32 counts as blank, control bytes as well as space; the cast to unsigned keeps
// bytes above 127 from counting.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// The number of a designator, or the error text for one without a number.
std::optional<std::int32_t> Number(const std::string& designator, std::string& error) {
    // Digits are gathered from anywhere in the designator, so "R1A2" gives 12; an empty run, or
    // one past the range of int32 such as "3000000000", fails and yields the error text instead.
    std::string digits;
    for (const char c : designator) {
        if (c >= '0' && c <= '9') digits += c;
    }
    std::int32_t number = 0;
    const auto [end, status] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || status != std::errc() || end != digits.data() + digits.size()) {
        error = "\"" + digits + "\" is an invalid integer";
        return std::nullopt;
    }
    return number;
}

// Returns the error text, empty when every row was sorted.
std::string PlainSortDesignators(Table& table) {
    // Row 0 is passed over as the heading; only the third cell of each later row holds a
    // designator list.
    for (std::size_t row = 1; row < table.size(); ++row) {
        std::vector<std::string> entries;
        std::string_view list = table[row][2];
        while (!list.empty()) {
            const std::size_t comma = list.find(',');
            const std::string_view run = list.substr(0, comma);
            list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
            // Empty runs between commas are skipped, but a run of blanks alone ends the list: "C1,
            // ,C2" keeps only C1.
            if (run.empty()) continue;
            std::string entry = Trim(run);
            if (entry.empty()) break;
            entries.push_back(std::move(entry));
        }
        std::vector<std::int32_t> numbers;
        // A list of one entry is never parsed, so a lone designator without digits raises no error
        // and stays as it is.
        if (entries.size() >= 2) {
            for (const std::string& entry : entries) {
                std::string error;
                const auto number = Number(entry, error);
                // The first bad row ends the sort with rows before it already rewritten; the
                // caller compares the table in that state too.
                if (!number) return error;
                numbers.push_back(*number);
            }
        }
        // Exchange sort: each place is compared with every later one and swapped when larger,
        // entries moving with their numbers; equal numbers never swap, so "R2, C2" keeps its
        // order.
        for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
            for (std::size_t j = i + 1; j < numbers.size(); ++j) {
                if (numbers[i] > numbers[j]) {
                    std::swap(numbers[i], numbers[j]);
                    std::swap(entries[i], entries[j]);
                }
            }
        }
        std::string sorted;
        // Each entry is followed by ", ", the last one too: "R2,R1" becomes "R1, R2, ", and the
        // comma is left for tidying.
        for (const std::string& entry : entries) sorted += entry + ", ";
        table[row][2] = sorted;
    }
    return {};
}

void PlainSortRowsByColumn(Table& table, int column) {
    const std::size_t c = std::size_t(column - 1);
    // The heading row stays first; cells compare byte by byte, so "10" goes before "9".
    for (std::size_t i = 1; i + 1 < table.size(); ++i) {
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            if (table[i][c] > table[j][c]) std::swap(table[i], table[j]);
        }
    }
}

void PlainTidyCells(Table& table) {
    for (auto& row : table) {
        for (std::string& cell : row) {
            cell = Trim(cell);
            // Only one trailing comma is taken off: "R1, R2, " trims to "R1, R2," and then to "R1,
            // R2", while "a,," ends as "a,".
            if (!cell.empty() && cell.back() == ',') cell = Trim(cell.substr(0, cell.size() - 1));
        }
    }
}

Table Rows(const korvinta::PartsTable& table) {
    Table rows(std::size_t(table.RowCount()));
    for (int row = 0; row < table.RowCount(); ++row) {
        for (int column = 0; column < 3; ++column) {
            rows[std::size_t(row)][std::size_t(column)] = table.Cell(column, row);
        }
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int column = 1 + data[0] % 3;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    korvinta::PartsTable table;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const int row = table.AppendRow();
        // The first two cells end at a tab and the third takes the rest of the line with any tabs;
        // an empty line still adds a row with no cells set.
        for (int cell = 0; cell < 3 && !line.empty(); ++cell) {
            const std::size_t tab = cell < 2 ? std::min(line.find('\t'), line.size()) : line.size();
            table.SetCell(cell, row, std::string(line.substr(0, tab)));
            line.remove_prefix(std::min(tab + 1, line.size()));
        }
    }
    Table plain = Rows(table);

    korvinta::TableFinisher finisher(table);
    std::string error;
    try {
        finisher.SortDesignators();
    } catch (const korvinta::EngineError& e) {
        error = e.what();
    }
    // The finisher and the plain procedure must agree on the error text and on the table left
    // behind; after an error nothing more runs.
    if (error != PlainSortDesignators(plain) || Rows(table) != plain) std::abort();
    if (!error.empty()) return 0;
    finisher.SortRowsByColumn(column);
    PlainSortRowsByColumn(plain, column);
    if (Rows(table) != plain) std::abort();
    finisher.TidyCells();
    PlainTidyCells(plain);
    if (Rows(table) != plain) std::abort();
    return 0;
}
