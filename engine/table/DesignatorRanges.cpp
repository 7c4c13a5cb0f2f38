/*
 * Turns designator lists into range form and back. Both directions split the list at commas into
 * trimmed entries and split each entry into a prefix and a trailing number. Collapse groups the
 * entries by prefix and joins consecutive numbers. Expand writes out each range entry it
 * recognizes as its members, and hands the text back untouched when it finds none.
 */
#include "DesignatorRanges.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "AsciiText.h"

namespace korvinta {
namespace {

// Beyond this many entries a range someone typed stays as it is rather than fill the memory.
constexpr std::int64_t kMostExpanded = 100000;

struct Designator {
    std::string_view prefix;
    std::optional<std::int64_t> number;  // none for an entry that is a text only
};

// Splits off the trailing digits. For example, "R12" gives prefix "R" and 12, while "R012", "R" or
// an eleven-digit tail give the whole entry with no number.
Designator Split(std::string_view entry) {
    std::size_t digits = entry.size();
    while (digits > 0 && entry[digits - 1] >= '0' && entry[digits - 1] <= '9') --digits;
    const std::string_view number = entry.substr(digits);
    // A leading zero would be lost in a range; ten digits may exceed 32 bits.
    if (number.empty() || number.size() > 10 || (number[0] == '0' && number.size() > 1))
        return {entry, std::nullopt};
    std::int64_t value = 0;
    for (const char c : number) value = value * 10 + (c - '0');
    // Ten digits can reach 9999999999, so values above the 32-bit signed maximum stay texts too.
    if (value > 2147483647) return {entry, std::nullopt};
    return {entry.substr(0, digits), value};
}

std::vector<std::string_view> Entries(std::string_view list) {
    std::vector<std::string_view> entries;
    // Uses <= so that the text after the last comma is read as well; empty entries, such as the
    // one in ", ,", are dropped.
    for (std::size_t begin = 0; begin <= list.size();) {
        const std::size_t end = std::min(list.find(',', begin), list.size());
        const std::string_view entry = Trimmed(list.substr(begin, end - begin));
        if (!entry.empty()) entries.push_back(entry);
        begin = end + 1;
    }
    return entries;
}

std::string_view SignOrDash(std::string_view sign) {
    return sign.empty() ? "-" : sign;
}

void AppendEntry(std::string& list, std::string_view entry) {
    if (!list.empty()) list += ", ";
    list += entry;
}

// The entries of one prefix, in list order, with runs of three or more joined by the sign.
void AppendRuns(std::string& list, const std::vector<std::string_view>& entries,
                const std::vector<Designator>& designators, std::string_view sign) {
    // Each pass takes one maximal run whose numbers rise by one, and an entry without a number is
    // a run of one. For example, R1, R2, R3, R5 gives "R1-R3, R5", while R1, R2 stays as two
    // entries.
    for (std::size_t begin = 0, end = 0; begin < entries.size(); begin = end) {
        end = begin + 1;
        if (designators[begin].number) {
            while (end < entries.size() && designators[end].number &&
                   *designators[end].number == *designators[end - 1].number + 1)
                ++end;
        }
        if (end - begin >= 3) {
            AppendEntry(list, std::string(entries[begin]) + std::string(sign) +
                                  std::string(entries[end - 1]));
        } else {
            for (std::size_t k = begin; k < end; ++k) AppendEntry(list, entries[k]);
        }
    }
}

// The range's entries, when the entry is one: equal prefixes, numbers rising.
std::optional<std::vector<std::string>> RangeEntries(std::string_view entry,
                                                     std::string_view sign) {
    // Tries every occurrence of the sign, because a prefix may contain it. With "-", in "A-1-A-3"
    // the first split fails on "A", and the second gives A-1, A-2, A-3.
    for (std::size_t at = entry.find(sign); at != std::string_view::npos;
         at = entry.find(sign, at + 1)) {
        const Designator first = Split(entry.substr(0, at));
        const Designator last = Split(entry.substr(at + sign.size()));
        // The ends must share a prefix, rise strictly, and lie fewer than kMostExpanded apart;
        // otherwise the entry stays as written.
        if (!first.number || !last.number || first.prefix != last.prefix ||
            *first.number >= *last.number || *last.number - *first.number >= kMostExpanded)
            continue;
        std::vector<std::string> entries;
        for (std::int64_t n = *first.number; n <= *last.number; ++n)
            entries.push_back(std::string(first.prefix) + std::to_string(n));
        return entries;
    }
    return std::nullopt;
}

}  // namespace

std::string DesignatorRanges::Collapse(std::string_view list, std::string_view sign) {
    // The entries and their split designators, one group per prefix in order of appearance.
    std::vector<std::vector<std::string_view>> groups;
    std::vector<std::vector<Designator>> groupDesignators;
    std::unordered_map<std::string_view, std::size_t> groupOf;
    for (const std::string_view entry : Entries(list)) {
        const Designator designator = Split(entry);
        // Only the first entry of a prefix opens a group, so the groups keep the order their
        // prefixes first appear in.
        const auto [at, added] = groupOf.try_emplace(designator.prefix, groups.size());
        if (added) {
            groups.emplace_back();
            groupDesignators.emplace_back();
        }
        groups[at->second].push_back(entry);
        groupDesignators[at->second].push_back(designator);
    }
    std::string collapsed;
    collapsed.reserve(list.size());
    for (std::size_t g = 0; g < groups.size(); ++g)
        AppendRuns(collapsed, groups[g], groupDesignators[g], SignOrDash(sign));
    return collapsed;
}

std::string DesignatorRanges::Expand(std::string_view list, std::string_view sign) {
    // With no sign anywhere there can be no range, so the list comes back verbatim, spacing
    // included.
    if (list.find(SignOrDash(sign)) == std::string_view::npos) return std::string(list);
    std::string expanded;
    bool anyRange = false;
    for (const std::string_view entry : Entries(list)) {
        if (const auto range = RangeEntries(entry, SignOrDash(sign))) {
            anyRange = true;
            for (const std::string& designator : *range) AppendEntry(expanded, designator);
        } else {
            AppendEntry(expanded, entry);
        }
    }
    // The list is rebuilt only when a range was written out, so a list with no range keeps its own
    // spacing.
    return anyRange ? expanded : std::string(list);
}

}  // namespace korvinta
