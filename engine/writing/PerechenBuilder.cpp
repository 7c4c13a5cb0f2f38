#include "PerechenBuilder.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "AsciiText.h"
#include "PartsTable.h"
#include "PerechenHeadings.h"
#include "PerechenLayout.h"

namespace korvinta {
namespace {

using Layout = PerechenLayout;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The lines a text takes in a column of this width.
std::vector<std::string> Wrapped(std::string_view text, double columnWidth,
                                 const CellWrapper::Measure& measure) {
    return CellWrapper::Wrap(text, columnWidth - 2 * Layout::kCellPadding, measure);
}

}  // namespace

struct PerechenBuilder::Part {
    std::string designator;
    std::string code;                     // the letters before the number
    std::string digits;                   // the number, without leading zeros
    std::optional<std::uint64_t> number;  // when the designator ends in it and it is not too long
    std::string name;
    std::string note;
};

struct PerechenBuilder::Entry {
    std::string code;
    std::string designators;  // "R3", "R3, R4" or "R3...R7"
    std::size_t count = 0;
    std::string name;
    std::string note;
};

// Rows that stay on one sheet.
struct PerechenBuilder::Block {
    std::vector<PerechenRow> rows;
    bool afterGap = false;  // a blank row comes first, unless the block starts a sheet
};

std::string PerechenBuilder::Designation(std::string_view comment1) {
    const std::string_view text = Trimmed(comment1);
    if (text.ends_with("ПЭ3")) return std::string(text);
    if (text.ends_with("Э3")) {
        return std::string(text.substr(0, text.size() - std::string_view("Э3").size())) + "ПЭ3";
    }
    return text.empty() ? "ПЭ3" : std::string(text) + " ПЭ3";
}

PerechenDocument PerechenBuilder::Build(const PartsTable& table, const TitleBlock& titleBlock,
                                        const CellWrapper::Measure& measure,
                                        const PartsTable* notFitted) const {
    PerechenDocument document;
    document.name = titleBlock.title;
    document.organisation = titleBlock.company;
    document.designation = Designation(titleBlock.comments[0]);
    document.developer = titleBlock.comments[1];
    document.checker = titleBlock.comments[2];
    document.approver = titleBlock.comments[3];
    document.sheets = Sheets(Blocks(Entries(Parts(table, notFitted)), measure));
    return document;
}

std::vector<PerechenBuilder::Part> PerechenBuilder::Parts(const PartsTable& table,
                                                          const PartsTable* notFitted) const {
    std::vector<Part> parts;
    AddParts(table, false, parts);
    if (notFitted) AddParts(*notFitted, true, parts);
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
        if (a.code != b.code) return a.code < b.code;
        if (a.digits.empty() != b.digits.empty()) return b.digits.empty();
        if (a.digits.size() != b.digits.size()) return a.digits.size() < b.digits.size();
        if (a.digits != b.digits) return a.digits < b.digits;
        return a.designator < b.designator;
    });
    return parts;
}

void PerechenBuilder::AddParts(const PartsTable& table, bool allNotFitted,
                               std::vector<Part>& parts) const {
    // The columns by what they hold, wherever the user moved them and whatever they are headed.
    const int valueColumn = table.ValueColumn();
    const int designatorColumn = table.DesignatorColumn();
    const int nameColumn = table.FieldColumn(nameField_);
    const int noteColumn = table.FieldColumn(noteField_);
    const int dnpColumn = table.FieldColumn(FieldColumns::kDnpRole);
    for (int row = 1; row < table.RowCount(); ++row) {
        const std::string& value = table.Cell(valueColumn, row);
        const std::string_view name =
            nameColumn < 0 ? std::string_view() : Trimmed(table.Cell(nameColumn, row));
        const std::string_view note =
            noteColumn < 0 ? std::string_view() : Trimmed(table.Cell(noteColumn, row));
        // A part not fitted is still on the schematic: it is listed, and its note says so.
        const bool fitted =
            !allNotFitted && (dnpColumn < 0 || Trimmed(table.Cell(dnpColumn, row)).empty());
        std::string shownNote(note);
        if (!fitted) shownNote += note.empty() ? "Не устанавливать" : "; Не устанавливать";
        std::string_view list = table.Cell(designatorColumn, row);
        while (!list.empty()) {
            const std::size_t end = std::min(list.find(','), list.size());
            const std::string_view designator = Trimmed(list.substr(0, end));
            list.remove_prefix(std::min(end + 1, list.size()));
            if (designator.empty()) continue;
            Part& part = parts.emplace_back(PartOf(designator));
            part.name = name.empty() ? value : std::string(name);
            part.note = shownNote;
        }
    }
}

PerechenBuilder::Part PerechenBuilder::PartOf(std::string_view designator) {
    Part part;
    part.designator = designator;
    // R? is a part of group R yet to be numbered.
    const std::size_t first = std::min(designator.find_first_of("0123456789?"), designator.size());
    std::size_t last = first;
    while (last < designator.size() && IsDigit(designator[last])) ++last;
    part.code = designator.substr(0, first);
    std::string_view digits = designator.substr(first, last - first);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    part.digits = digits;
    std::uint64_t number = 0;
    if (!digits.empty() && last == designator.size() &&
        std::from_chars(digits.data(), digits.data() + digits.size(), number).ec == std::errc()) {
        part.number = number;
    }
    return part;
}

std::vector<PerechenBuilder::Entry> PerechenBuilder::Entries(const std::vector<Part>& parts) {
    std::vector<Entry> entries;
    for (std::size_t first = 0; first < parts.size();) {
        std::size_t last = first;
        const auto continues = [&](const Part& next) {
            const Part& part = parts[last];
            return next.code == part.code && next.name == part.name && next.note == part.note &&
                   part.number && next.number && *next.number == *part.number + 1;
        };
        while (last + 1 < parts.size() && continues(parts[last + 1])) ++last;
        Entry& entry = entries.emplace_back();
        entry.code = parts[first].code;
        entry.count = last - first + 1;
        entry.designators = parts[first].designator;
        if (entry.count > 1) {
            entry.designators += entry.count == 2 ? ", " : "...";
            entry.designators += parts[last].designator;
        }
        entry.name = parts[first].name;
        entry.note = parts[first].note;
        first = last + 1;
    }
    return entries;
}

std::vector<PerechenBuilder::Block> PerechenBuilder::Blocks(const std::vector<Entry>& entries,
                                                            const CellWrapper::Measure& measure) {
    const bool designUsesVd = std::any_of(entries.begin(), entries.end(), [](const Entry& e) {
        return EqualsIgnoringAsciiCase(e.code, "VD");
    });
    std::vector<Block> blocks;
    for (std::size_t first = 0; first < entries.size();) {
        std::size_t end = first;
        while (end < entries.size() && entries[end].code == entries[first].code) ++end;
        // A heading over a group of one line would only repeat it.
        const std::string_view heading =
            end - first > 1 ? PerechenHeadings::Heading(entries[first].code, designUsesVd) : "";
        for (std::size_t k = first; k < end; ++k) {
            Block& block = blocks.emplace_back();
            block.afterGap = k == first && first > 0;
            if (k == first && !heading.empty()) {
                for (std::string& line : Wrapped(heading, Layout::kNameWidth, measure)) {
                    PerechenRow& row = block.rows.emplace_back();
                    row.name = std::move(line);
                    row.heading = true;
                }
            }
            for (PerechenRow& row : EntryRows(entries[k], measure))
                block.rows.push_back(std::move(row));
        }
        first = end;
    }
    return blocks;
}

std::vector<PerechenRow> PerechenBuilder::EntryRows(const Entry& entry,
                                                    const CellWrapper::Measure& measure) {
    const auto designators = Wrapped(entry.designators, Layout::kDesignatorWidth, measure);
    const auto names = Wrapped(entry.name, Layout::kNameWidth, measure);
    const auto quantities = Wrapped(std::to_string(entry.count), Layout::kQuantityWidth, measure);
    const auto notes = Wrapped(entry.note, Layout::kNoteWidth, measure);
    const std::size_t lines = std::max(
        {std::size_t(1), designators.size(), names.size(), quantities.size(), notes.size()});
    const auto line = [](const std::vector<std::string>& texts, std::size_t i) {
        return i < texts.size() ? texts[i] : std::string();
    };
    std::vector<PerechenRow> rows;
    for (std::size_t i = 0; i < lines; ++i)
        rows.push_back({line(designators, i), line(names, i), line(quantities, i), line(notes, i)});
    return rows;
}

std::vector<std::vector<PerechenRow>> PerechenBuilder::Sheets(const std::vector<Block>& blocks) {
    std::vector<std::vector<PerechenRow>> sheets(1);
    const auto capacity = [&] {
        return std::size_t(sheets.size() == 1 ? Layout::kFirstSheetRows : Layout::kLaterSheetRows);
    };
    for (const Block& block : blocks) {
        const std::size_t gap = block.afterGap && !sheets.back().empty() ? 1 : 0;
        if (!sheets.back().empty() && sheets.back().size() + gap + block.rows.size() > capacity()) {
            sheets.emplace_back();
        } else if (gap) {
            sheets.back().emplace_back();
        }
        // A block longer than a sheet goes on over the next ones.
        for (const PerechenRow& row : block.rows) {
            if (sheets.back().size() == capacity()) sheets.emplace_back();
            sheets.back().push_back(row);
        }
    }
    return sheets;
}

}  // namespace korvinta
