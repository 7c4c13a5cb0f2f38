// Designator ranges and the natural order on any text. Ranges: a designator list collapsed and
// expanded again holds the same designators (the list's entries, none holding the sign). Natural
// order: two texts have one key only when equal, and texts that differ in one number order by it.
// Input: a sign choice byte, two 16-bit numbers, then texts separated by LF, the first of them
// the designator list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "DesignatorRanges.h"
#include "NaturalOrderKey.h"

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::uint8_t(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && std::uint8_t(text.back()) <= 32) text.remove_suffix(1);
    return text;
}

std::vector<std::string> Entries(std::string_view list) {
    std::vector<std::string> entries;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view entry = Trim(list.substr(0, comma));
        if (!entry.empty()) entries.emplace_back(entry);
        if (comma == std::string_view::npos) return entries;
        list.remove_prefix(comma + 1);
    }
}

void CheckRanges(std::string_view list, std::string_view sign) {
    std::vector<std::string> entries = Entries(list);
    const std::string_view written = sign.empty() ? "-" : sign;  // as the empty sign stands for
    for (const std::string& entry : entries) {
        if (entry.find(written) != std::string::npos) return;  // a range already, or ambiguous
    }
    std::string finished;
    for (const std::string& entry : entries) finished += (finished.empty() ? "" : ", ") + entry;
    const std::string collapsed = korvinta::DesignatorRanges::Collapse(finished, sign);
    if (Entries(collapsed).size() > entries.size()) std::abort();
    std::vector<std::string> back = Entries(korvinta::DesignatorRanges::Expand(collapsed, sign));
    std::sort(entries.begin(), entries.end());
    std::sort(back.begin(), back.end());
    if (back != entries) std::abort();
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

void CheckOrder(const std::vector<std::string_view>& texts, unsigned first, unsigned second) {
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        const bool sameKey =
            korvinta::NaturalOrderKey(texts[i]) == korvinta::NaturalOrderKey(texts[i + 1]);
        if (sameKey != (texts[i] == texts[i + 1])) std::abort();
    }
    // The same text around two numbers: their order is the numbers'.
    std::string prefix(texts.empty() ? "R" : texts.front()),
        suffix(texts.size() > 1 ? texts[1] : "");
    std::erase_if(prefix, [](char c) { return c >= '0' && c <= '9'; });
    std::erase_if(suffix, [](char c) { return c >= '0' && c <= '9'; });
    const std::string a = korvinta::NaturalOrderKey(prefix + std::to_string(first) + suffix);
    const std::string b = korvinta::NaturalOrderKey(prefix + std::to_string(second) + suffix);
    if (Sign(a.compare(b)) != Sign(int(first) - int(second))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    constexpr std::string_view kSigns[] = {"-", "...", "\xE2\x80\x93", "~", ""};
    const std::string_view sign = kSigns[data[0] % std::size(kSigns)];
    const unsigned first = unsigned(data[1]) << 8 | data[2];
    const unsigned second = unsigned(data[3]) << 8 | data[4];
    std::string_view rest(reinterpret_cast<const char*>(data + 5), size - 5);
    std::vector<std::string_view> texts;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        texts.push_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (!texts.empty()) CheckRanges(texts.front(), sign);
    CheckOrder(texts, first, second);
    return 0;
}
