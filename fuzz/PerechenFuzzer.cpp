// The list of elements drawn up from any table. Every designator of the table not left out by
// its prefix is listed exactly once, alone, in a pair of consecutive numbers or as the ends of a
// run whose count is the quantity; every entry shows the name and note of its part, nothing lost
// to wrapping, and "Не устанавливать" exactly for parts not fitted; every text fits its column;
// a code's entries stand together; sheets hold no more rows than their form, begin and end with
// no blank row, and keep an entry that fits on one sheet with its heading on one sheet.
//
// Input: a choice byte (bits 0-1 the name field, 2-3 the note field, 4 parts not fitted in a
// table of their own after an empty line, 5 a column of parts not fitted), a byte for the width
// of a character, then lines: the title block's texts at TAB, the project's variables as
// NAME=VALUE at TAB, the prefixes left out, then table rows: designators, value, name, note,
// not fitted, at TAB.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AsciiText.h"
#include "FieldColumns.h"
#include "PartsTable.h"
#include "PerechenBuilder.h"
#include "PerechenCheck.h"
#include "PerechenLayout.h"
#include "TextVariables.h"
#include "TitleBlock.h"

namespace {

using korvinta::PartsTable;
using perechen_check::Entry;
using Layout = korvinta::PerechenLayout;

constexpr std::string_view kNotFitted = "Не устанавливать";

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

// The text without blanks, control characters and hyphens: what wrapping may add or take away.
std::string Collapsed(std::string_view text) {
    std::string collapsed;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > ' ' && c != '-') collapsed += c;
    }
    return collapsed;
}

struct Designator {
    std::string code;
    std::optional<std::uint64_t> number;
};

// A designator's letters before its first digit or '?', and the number it ends in.
Designator Parse(std::string_view designator) {
    Designator parsed;
    const std::size_t first = std::min(designator.find_first_of("0123456789?"), designator.size());
    parsed.code = designator.substr(0, first);
    std::size_t end = first;
    while (end < designator.size() && designator[end] >= '0' && designator[end] <= '9') ++end;
    if (end == first || end != designator.size()) return parsed;
    std::string_view digits = designator.substr(first);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (digits.size() > 20) return parsed;
    std::uint64_t number = 0;
    for (const char c : digits) {
        if (number > (UINT64_MAX - std::uint64_t(c - '0')) / 10) return parsed;
        number = number * 10 + std::uint64_t(c - '0');
    }
    parsed.number = number;
    return parsed;
}

// What the list must show of one part.
struct Shown {
    std::string name;
    std::string note;
};

// The parts the list must show: how many times each designator, and what each shows.
class Expected {
public:
    // The list resolves the title block's texts first.
    Expected(std::string_view excluded, const korvinta::TextVariables& variables,
             std::string nameField, std::string noteField, const korvinta::TitleBlock& block)
        : variables_(variables),
          nameField_(std::move(nameField)),
          noteField_(std::move(noteField)) {
        for (const std::string* text : {&block.title, &block.company, &block.revision, &block.date})
            grown_ += variables_.ResolvedField(*text).size();
        for (const std::string& text : block.comments)
            grown_ += variables_.ResolvedField(text).size();
        for (const std::string_view prefix : Split(excluded, ';')) {
            if (!korvinta::Trimmed(prefix).empty())
                excluded_.emplace_back(korvinta::Trimmed(prefix));
        }
    }

    void Add(const PartsTable& table, bool allNotFitted) {
        const int nameColumn = table.FieldColumn(nameField_);
        const int noteColumn = table.FieldColumn(noteField_);
        const int dnpColumn = table.FieldColumn(korvinta::FieldColumns::kDnpRole);
        for (int row = 1; row < table.RowCount(); ++row) {
            const auto text = [&](int column) {
                const std::string_view cell =
                    column < 0 ? std::string_view() : korvinta::Trimmed(table.Cell(column, row));
                return cell == "~" ? std::string_view() : cell;
            };
            const bool fitted =
                !allNotFitted &&
                (dnpColumn < 0 || korvinta::Trimmed(table.Cell(dnpColumn, row)).empty());
            const std::string_view name = text(nameColumn);
            std::string note(text(noteColumn));
            if (!fitted)
                note += note.empty() ? std::string(kNotFitted) : "; " + std::string(kNotFitted);
            const Shown shown{Resolved(name.empty() ? text(table.ValueColumn()) : name),
                              Resolved(note)};
            for (const std::string_view entry :
                 Split(table.Cell(table.DesignatorColumn(), row), ',')) {
                const std::string designator(korvinta::Trimmed(entry));
                if (designator.empty() || Excluded(designator)) continue;
                ++count_[designator];
                shown_[designator].push_back(shown);
                const Designator parsed = Parse(designator);
                // A designator holding the run sign cannot be told from a run, nor one number
                // of two designators (R1, R01) in a run from the other.
                plain_ = plain_ && designator.find("...") == std::string::npos;
                if (parsed.number) {
                    std::vector<std::string>& same = byNumber_[{parsed.code, *parsed.number}];
                    plain_ = plain_ && (same.empty() || same.front() == designator);
                    same.push_back(designator);
                }
            }
        }
    }

    bool Plain() const { return plain_; }
    // Whether the texts grew so little that the list resolved every name in them, as this did.
    bool AllResolved() const { return grown_ < kLittleGrowth; }
    // Takes one listing of the designator; false when it is not due.
    bool Take(const std::string& designator) {
        const auto found = count_.find(designator);
        if (found == count_.end() || found->second == 0) return false;
        --found->second;
        return true;
    }
    // Takes one listing of some designator of this code and number.
    bool TakeNumbered(const std::string& code, std::uint64_t number) {
        const auto found = byNumber_.find({code, number});
        if (found == byNumber_.end()) return false;
        return std::any_of(found->second.begin(), found->second.end(),
                           [&](const std::string& designator) { return Take(designator); });
    }
    bool AllTaken() const {
        return std::all_of(count_.begin(), count_.end(),
                           [](const auto& c) { return c.second == 0; });
    }
    const std::vector<Shown>& ShownOf(const std::string& designator) const {
        return shown_.at(designator);
    }

private:
    bool Excluded(std::string_view designator) const {
        const std::string code = Parse(designator).code;
        return std::any_of(excluded_.begin(), excluded_.end(), [&](const std::string& prefix) {
            return korvinta::EqualsIgnoringAsciiCase(code, prefix);
        });
    }

    // Far below what the texts of one list may grow by together, whatever order they are
    // resolved in.
    static constexpr std::size_t kLittleGrowth = 1 << 18;

    std::string Resolved(std::string_view text) {
        std::string resolved = variables_.Resolved(text);
        grown_ += resolved.size() - std::min(resolved.size(), text.size());
        return resolved;
    }

    korvinta::TextVariables variables_;  // a copy that has resolved no text yet
    std::size_t grown_ = 0;
    std::string nameField_;
    std::string noteField_;
    std::vector<std::string> excluded_;
    std::map<std::string, int> count_;
    std::map<std::string, std::vector<Shown>> shown_;
    std::map<std::pair<std::string, std::uint64_t>, std::vector<std::string>> byNumber_;
    bool plain_ = true;
};

bool Consecutive(const Designator& a, const Designator& b, std::uint64_t apart) {
    return a.code == b.code && a.number && b.number && *b.number >= *a.number &&
           *b.number - *a.number == apart;
}

// Takes the designators the entry lists; its code and first designator.
std::pair<std::string, std::string> TakeListed(const Entry& entry, Expected& expected) {
    std::uint64_t count = 0;
    for (const char c : entry.quantity) {
        if (c < '0' || c > '9' || count > 1'000'000) std::abort();
        count = count * 10 + std::uint64_t(c - '0');
    }
    if (count == 0) std::abort();
    if (count == 1) {
        if (!expected.Take(entry.designators)) std::abort();
        return {Parse(entry.designators).code, entry.designators};
    }
    const std::string_view sign = count == 2 ? ", " : "...";
    const std::size_t at = entry.designators.find(sign);
    if (at == std::string::npos) std::abort();
    const std::string first = entry.designators.substr(0, at);
    const std::string last = entry.designators.substr(at + sign.size());
    const Designator a = Parse(first), b = Parse(last);
    if (!Consecutive(a, b, count - 1) || !expected.Take(first) || !expected.Take(last))
        std::abort();
    for (std::uint64_t k = 1; k + 1 < count; ++k) {
        if (!expected.TakeNumbered(a.code, *a.number + k)) std::abort();
    }
    return {a.code, first};
}

void CheckShown(const Entry& entry, const std::vector<Shown>& candidates) {
    const std::string name = Collapsed(entry.name), note = Collapsed(entry.note);
    // A part named by its value may have its type word before it.
    const bool matches = std::any_of(candidates.begin(), candidates.end(), [&](const Shown& shown) {
        return name.ends_with(Collapsed(shown.name)) && note == Collapsed(shown.note);
    });
    if (!matches) std::abort();
}

void Check(const korvinta::PerechenDocument& document, Expected& expected,
           const korvinta::CellWrapper::Measure& measure) {
    const std::vector<Entry> entries = perechen_check::EntriesOf(document, measure);
    std::set<std::string> codesDone;
    std::string code;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.rows <= std::size_t(Layout::kFirstSheetRows) &&
            entry.firstSheet != entry.lastSheet)
            std::abort();
        if (!expected.Plain()) continue;
        const auto [entryCode, first] = TakeListed(entry, expected);
        if (expected.AllResolved()) CheckShown(entry, expected.ShownOf(first));
        if (i > 0 && entryCode != code) codesDone.insert(code);
        if (codesDone.contains(entryCode)) std::abort();
        code = entryCode;
    }
    if (expected.Plain() && !expected.AllTaken()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    constexpr const char* kNameFields[] = {"", "Name", " name ", "Value"};
    constexpr const char* kNoteFields[] = {"", "Note", "NOTE", "Name"};
    const std::string nameField = kNameFields[data[0] & 3];
    const std::string noteField = kNoteFields[data[0] >> 2 & 3];
    const bool notFittedApart = data[0] & 16;
    const bool dnpColumn = data[0] & 32;
    const korvinta::CellWrapper::Measure measure =
        perechen_check::CharacterWidths(1.0 + (data[1] % 32) * 0.05);

    std::vector<std::string_view> lines =
        Split(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2), '\n');
    lines.resize(std::max<std::size_t>(lines.size(), 3));
    korvinta::TitleBlock block;
    std::string* const fields[] = {&block.title, &block.company, &block.revision, &block.date};
    const std::vector<std::string_view> texts = Split(lines[0], '\t');
    for (std::size_t i = 0; i < texts.size() && i < 13; ++i)
        (i < 4 ? *fields[i] : block.comments[i - 4]) = texts[i];
    std::map<std::string, std::string> project;
    for (const std::string_view definition : Split(lines[1], '\t')) {
        const std::size_t equals = definition.find('=');
        if (equals != std::string_view::npos)
            project[std::string(definition.substr(0, equals))] = definition.substr(equals + 1);
    }
    const korvinta::TextVariables variables(project, block, "board");
    Expected expected(lines[2], variables, nameField, noteField, block);

    PartsTable table, notFitted;
    for (PartsTable* t : {&table, &notFitted}) {
        if (dnpColumn)
            t->SetExtraColumns({"Name", "Note", "DNP"},
                               {"Name", "Note", std::string(korvinta::FieldColumns::kDnpRole)});
        else
            t->SetExtraColumns({"Name", "Note"});
    }
    PartsTable* filled = &table;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        if (lines[i].empty() && notFittedApart) {
            filled = &notFitted;
            continue;
        }
        const int row = filled->AppendRow();
        const std::vector<std::string_view> cells = Split(lines[i], '\t');
        constexpr int kColumns[] = {2, 0, 3, 4, 5};
        for (std::size_t k = 0; k < cells.size() && k < 5; ++k) {
            if (kColumns[k] < filled->ColumnCount())
                filled->SetCell(kColumns[k], row, std::string(cells[k]));
        }
    }

    const korvinta::PerechenBuilder builder(nameField, noteField, lines[2]);
    const korvinta::PerechenDocument document =
        builder.Build(table, block, measure, variables, notFittedApart ? &notFitted : nullptr);
    expected.Add(table, false);
    if (notFittedApart) expected.Add(notFitted, true);
    Check(document, expected, measure);
    return 0;
}
