#include "PerechenBuilder.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "AsciiText.h"
#include "FieldColumns.h"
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

// KiCad writes `~` for an empty text.
std::string_view Shown(std::string_view text) {
    text = Trimmed(text);
    return text == "~" ? std::string_view() : text;
}

// The text with its Cyrillic capitals made small, for comparing words.
std::string CyrillicLower(std::string_view text) {
    std::string lower(text);
    for (std::size_t i = 0; i + 1 < lower.size(); ++i) {
        auto& lead = reinterpret_cast<unsigned char&>(lower[i]);
        auto& next = reinterpret_cast<unsigned char&>(lower[i + 1]);
        if (lead == 0xD0 && next >= 0x90 && next <= 0x9F) {
            next += 0x20;  // А..П -> а..п
        } else if (lead == 0xD0 && next >= 0xA0 && next <= 0xAF) {
            lead = 0xD1;  // Р..Я -> р..я
            next -= 0x20;
        } else if (lead == 0xD0 && next == 0x81) {
            lead = 0xD1;  // Ё -> ё
            next = 0x91;
        }
    }
    return AsciiLower(lower);
}

// True when the text holds a Cyrillic letter that looks like a Latin one (С, Р, Х...).
bool HasLatinLookingCyrillic(std::string_view text) {
    // Second bytes after 0xD0, then after 0xD1, of А В Е К М Н О Р С Т У Х а е о р с у х.
    constexpr std::string_view kAfterD0 =
        "\x90\x92\x95\x9A\x9C\x9D\x9E\xA0\xA1\xA2\xA3\xA5\xB0\xB5\xBE";
    constexpr std::string_view kAfterD1 = "\x80\x81\x83\x85";
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const std::string_view seconds = text[i] == '\xD0'   ? kAfterD0
                                         : text[i] == '\xD1' ? kAfterD1
                                                             : "";
        if (seconds.find(text[i + 1]) != std::string_view::npos) return true;
    }
    return false;
}

// KiCad's ISO date (2024-08-27) as ЕСКД title blocks write dates (27.08.24); any other text as
// it is.
std::string EskdDate(std::string_view date) {
    const bool iso =
        date.size() == 10 && date[4] == '-' && date[7] == '-' &&
        std::all_of(date.begin(), date.end(), [](char c) { return IsDigit(c) || c == '-'; });
    if (!iso) return std::string(date);
    return std::string(date.substr(8, 2)) + "." + std::string(date.substr(5, 2)) + "." +
           std::string(date.substr(2, 2));
}

// The name with its type word before it, unless it begins with that word already.
std::string WithTypeWord(std::string_view typeWord, const std::string& name) {
    if (typeWord.empty() || CyrillicLower(name).starts_with(CyrillicLower(typeWord))) return name;
    return name.empty() ? std::string(typeWord) : std::string(typeWord) + " " + name;
}

}  // namespace

// Its designator and the parts of it are views of the table's cell, which outlives the build.
struct PerechenBuilder::Part {
    std::string_view designator;
    std::string_view code;                // the letters before the number
    std::string_view digits;              // the number, without leading zeros
    std::optional<std::uint64_t> number;  // when the designator ends in it and it is not too long
    std::string name;
    std::string note;
    bool nameIsValue = false;  // no name field: the value names the part
};

struct PerechenBuilder::Entry {
    std::string code;
    std::string designators;  // "R3", "R3, R4" or "R3...R7"
    std::size_t count = 0;
    std::string name;
    std::string note;
    bool nameIsValue = false;
};

// Rows that stay on one sheet.
struct PerechenBuilder::Block {
    std::vector<PerechenRow> rows;
    bool afterGap = false;  // a blank row comes first, unless the block starts a sheet
};

PerechenBuilder::PerechenBuilder(std::string nameField, std::string noteField,
                                 std::string_view excluded)
    : nameField_(std::move(nameField)), noteField_(std::move(noteField)) {
    while (!excluded.empty()) {
        const std::size_t end = std::min(excluded.find(';'), excluded.size());
        const std::string_view prefix = Trimmed(excluded.substr(0, end));
        if (!prefix.empty()) excluded_.emplace_back(prefix);
        excluded.remove_prefix(std::min(end + 1, excluded.size()));
    }
}

std::string PerechenBuilder::Designation(std::string_view comment1) {
    const std::string_view text = Shown(comment1);
    if (text.empty()) return {};
    // The schematic's code: Э and its type's digit.
    const std::string_view schematic = "Э";
    const std::size_t digits =
        text.size() - std::min(text.size(), text.find_last_not_of("0123456789") + 1);
    const std::string_view code = text.substr(0, text.size() - digits);
    if (digits > 0 && code.ends_with(schematic)) {
        if (code.substr(0, code.size() - schematic.size()).ends_with("П")) return std::string(text);
        return std::string(code.substr(0, code.size() - schematic.size())) + "П" +
               std::string(text.substr(code.size() - schematic.size()));
    }
    return std::string(text) + "ПЭ3";
}

PerechenDocument PerechenBuilder::Build(const PartsTable& table, const TitleBlock& titleBlock,
                                        const CellWrapper::Measure& measure,
                                        const TextVariables& variables,
                                        const PartsTable* notFitted) const {
    const auto field = [&](const std::string& text) {
        return variables.ResolvedField(Shown(text));
    };
    PerechenDocument document;
    document.name = field(titleBlock.title);
    document.organisation = field(titleBlock.company);
    document.designation = Designation(field(titleBlock.comments[0]));
    document.developer = field(titleBlock.comments[1]);
    document.checker = field(titleBlock.comments[2]);
    document.approver = field(titleBlock.comments[3]);
    document.technicalControl = field(titleBlock.comments[4]);
    document.normControl = field(titleBlock.comments[5]);
    document.firstUse = field(titleBlock.comments[6]);
    document.referenceNumber = field(titleBlock.comments[7]);
    document.letter = field(titleBlock.revision);
    document.date = EskdDate(field(titleBlock.date));
    std::vector<Entry> entries;
    {
        // The parts are done with once drawn up as entries: a list of many is large.
        const std::vector<Part> parts = Listed(Parts(table, notFitted), variables);
        document.warnings = Warnings(parts);
        entries = Entries(parts);
    }
    document.sheets = Sheets(Blocks(entries, measure));
    return document;
}

std::vector<PerechenBuilder::Part> PerechenBuilder::Parts(const PartsTable& table,
                                                          const PartsTable* notFitted) const {
    std::vector<Part> parts;
    parts.reserve(std::size_t(table.RowCount()));
    AddParts(table, false, parts);
    if (notFitted) AddParts(*notFitted, true, parts);
    const auto before = [](const Part& a, const Part& b) {
        if (a.code != b.code) return a.code < b.code;
        if (a.digits.empty() != b.digits.empty()) return b.digits.empty();
        if (a.digits.size() != b.digits.size()) return a.digits.size() < b.digits.size();
        if (a.digits != b.digits) return a.digits < b.digits;
        return a.designator < b.designator;
    };
    // Sorted by place, then moved once: a part is several texts, slow to move about.
    std::vector<std::size_t> order(parts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
        return before(parts[left], parts[right]);
    });
    std::vector<Part> sorted;
    sorted.reserve(parts.size());
    for (std::size_t i : order) sorted.push_back(std::move(parts[i]));
    return sorted;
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
            nameColumn < 0 ? std::string_view() : Shown(table.Cell(nameColumn, row));
        const std::string_view note =
            noteColumn < 0 ? std::string_view() : Shown(table.Cell(noteColumn, row));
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
            part.name = name.empty() ? Shown(value) : name;
            part.nameIsValue = name.empty();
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

std::vector<PerechenBuilder::Part> PerechenBuilder::Listed(std::vector<Part> parts,
                                                           const TextVariables& variables) const {
    std::erase_if(parts, [&](const Part& part) {
        return std::any_of(excluded_.begin(), excluded_.end(), [&](const std::string& prefix) {
            return EqualsIgnoringAsciiCase(part.code, prefix);
        });
    });
    // Texts naming no variable, nearly all, stay as they are.
    for (Part& part : parts) {
        if (part.name.find("${") != std::string::npos) part.name = variables.Resolved(part.name);
        if (part.note.find("${") != std::string::npos) part.note = variables.Resolved(part.note);
    }
    return parts;
}

std::vector<std::string> PerechenBuilder::Warnings(const std::vector<Part>& parts) {
    std::vector<std::string> warnings;
    for (const Part& part : parts) {
        if (!HasLatinLookingCyrillic(part.designator)) continue;
        std::string warning =
            "Обозначение «" + std::string(part.designator) + "» содержит кириллические буквы";
        if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end())
            warnings.push_back(std::move(warning));
    }
    return warnings;
}

std::vector<PerechenBuilder::Entry> PerechenBuilder::Entries(const std::vector<Part>& parts) {
    std::vector<Entry> entries;
    entries.reserve(parts.size());
    for (std::size_t first = 0; first < parts.size();) {
        std::size_t last = first;
        const auto continues = [&](const Part& next) {
            const Part& part = parts[last];
            return next.code == part.code && next.name == part.name && next.note == part.note &&
                   next.nameIsValue == part.nameIsValue && part.number && next.number &&
                   *next.number == *part.number + 1;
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
        entry.nameIsValue = parts[first].nameIsValue;
        first = last + 1;
    }
    return entries;
}

std::vector<PerechenBuilder::Block> PerechenBuilder::Blocks(const std::vector<Entry>& entries,
                                                            const CellWrapper::Measure& measure) {
    // Which codes the design has, each once: the entries of a code stand together.
    std::vector<std::string> codes;
    for (const Entry& entry : entries) {
        if (codes.empty() || codes.back() != entry.code) codes.push_back(entry.code);
    }
    const PerechenHeadings headings(codes);
    std::vector<Block> blocks;
    blocks.reserve(entries.size());
    for (std::size_t first = 0; first < entries.size();) {
        std::size_t end = first;
        while (end < entries.size() && entries[end].code == entries[first].code) ++end;
        // A heading over a group of one line would only repeat it; such a line says what the part
        // is itself.
        const std::string_view heading =
            end - first > 1 ? headings.Heading(entries[first].code) : "";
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
            const Entry& entry = entries[k];
            std::vector<PerechenRow> rows;
            if (heading.empty() && entry.nameIsValue) {
                Entry typed = entry;
                typed.name = WithTypeWord(headings.TypeWord(entry.code), entry.name);
                rows = EntryRows(typed, measure);
            } else {
                rows = EntryRows(entry, measure);
            }
            if (block.rows.empty()) {
                block.rows = std::move(rows);
            } else {
                for (PerechenRow& row : rows) block.rows.push_back(std::move(row));
            }
        }
        first = end;
    }
    return blocks;
}

std::vector<PerechenRow> PerechenBuilder::EntryRows(const Entry& entry,
                                                    const CellWrapper::Measure& measure) {
    auto designators = DesignatorRows(entry.designators, measure);
    // Most entries take one row: their texts go to it as they are.
    const auto oneLine = [&](std::string_view text, double columnWidth) {
        return CellWrapper::OneLine(text, columnWidth - 2 * Layout::kCellPadding, measure);
    };
    const std::string count = std::to_string(entry.count);
    if (designators.size() == 1) {
        const auto name = oneLine(entry.name, Layout::kNameWidth);
        const auto quantity = name ? oneLine(count, Layout::kQuantityWidth) : std::nullopt;
        const auto note = quantity ? oneLine(entry.note, Layout::kNoteWidth) : std::nullopt;
        if (note) {
            std::vector<PerechenRow> rows(1);
            rows[0].designator = std::move(designators[0].first);
            rows[0].designatorStretch = designators[0].second;
            rows[0].name = *name;
            rows[0].quantity = *quantity;
            rows[0].note = *note;
            return rows;
        }
    }
    auto names = Wrapped(entry.name, Layout::kNameWidth, measure);
    auto quantities = Wrapped(count, Layout::kQuantityWidth, measure);
    auto notes = Wrapped(entry.note, Layout::kNoteWidth, measure);
    const std::size_t lines = std::max(
        {std::size_t(1), designators.size(), names.size(), quantities.size(), notes.size()});
    const auto line = [](std::vector<std::string>& texts, std::size_t i) {
        return i < texts.size() ? std::move(texts[i]) : std::string();
    };
    std::vector<PerechenRow> rows;
    for (std::size_t i = 0; i < lines; ++i) {
        PerechenRow& row = rows.emplace_back();
        if (i < designators.size()) {
            row.designator = std::move(designators[i].first);
            row.designatorStretch = designators[i].second;
        }
        row.name = line(names, i);
        row.quantity = line(quantities, i);
        row.note = line(notes, i);
    }
    return rows;
}

std::vector<std::pair<std::string, double>> PerechenBuilder::DesignatorRows(
    std::string_view designators, const CellWrapper::Measure& measure) {
    const double room = Layout::kDesignatorWidth - 2 * Layout::kCellPadding;
    // A little under the exact fit, so that the drawing never finds it a hair too wide.
    const auto stretch = [&](std::string_view text) {
        const double width = measure(text);
        return width <= room ? 1.0 : room / width * 0.995;
    };
    std::vector<std::pair<std::string, double>> rows;
    // One designator, as most entries have, is its row.
    if (designators.find(", ") == std::string_view::npos &&
        designators.find("...") == std::string_view::npos) {
        const std::string_view only = Trimmed(designators);
        if (!designators.empty()) rows.emplace_back(std::string(only), stretch(only));
        return rows;
    }
    // The designators with the sign after each: "R3, " "R4" or "R3..." "R7".
    std::vector<std::string_view> pieces;
    for (std::size_t begin = 0; begin < designators.size();) {
        std::size_t end = designators.size();
        for (const std::string_view sign : {std::string_view(", "), std::string_view("...")}) {
            const std::size_t at = designators.find(sign, begin);
            if (at != std::string_view::npos) end = std::min(end, at + sign.size());
        }
        pieces.push_back(designators.substr(begin, end - begin));
        begin = end;
    }
    if (pieces.size() == 1) {
        const std::string_view only = Trimmed(pieces.front());
        rows.emplace_back(std::string(only), stretch(only));
        return rows;
    }
    std::string row;
    for (const std::string_view piece : pieces) {
        std::string joined = row + std::string(piece);
        if (!row.empty() && stretch(Trimmed(joined)) < Layout::kNarrowestDesignator) {
            rows.emplace_back(std::string(Trimmed(row)), stretch(Trimmed(row)));
            joined = piece;
        }
        row = std::move(joined);
    }
    if (!row.empty()) rows.emplace_back(std::string(Trimmed(row)), stretch(Trimmed(row)));
    return rows;
}

std::vector<std::vector<PerechenRow>> PerechenBuilder::Sheets(std::vector<Block> blocks) {
    std::vector<std::vector<PerechenRow>> sheets;
    const auto capacity = [&] {
        return std::size_t(sheets.size() == 1 ? Layout::kFirstSheetRows : Layout::kLaterSheetRows);
    };
    const auto newSheet = [&] {
        sheets.emplace_back();
        sheets.back().reserve(capacity());
    };
    newSheet();
    for (Block& block : blocks) {
        const std::size_t gap = block.afterGap && !sheets.back().empty() ? 1 : 0;
        if (!sheets.back().empty() && sheets.back().size() + gap + block.rows.size() > capacity()) {
            newSheet();
        } else if (gap) {
            sheets.back().emplace_back();
        }
        // A block longer than a sheet goes on over the next ones.
        for (PerechenRow& row : block.rows) {
            if (sheets.back().size() == capacity()) newSheet();
            sheets.back().push_back(std::move(row));
        }
    }
    return sheets;
}

}  // namespace korvinta
