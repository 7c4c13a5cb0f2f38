#include "CellWrapper.h"

#include <algorithm>

#include "AsciiText.h"

namespace korvinta {
namespace {

std::string_view TrimmedStart(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    return text;
}

std::string_view TrimmedEnd(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// A UTF-8 continuation byte, which never starts a character.
bool Continues(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first character boundary at or after `at`.
std::size_t Boundary(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    while (at < text.size() && Continues(text[at])) ++at;
    return at;
}

constexpr std::string_view kBreakAfter = "_-/,";

}  // namespace

std::vector<std::string> CellWrapper::Wrap(std::string_view text, double width,
                                           const Measure& measure) {
    std::vector<std::string> lines;
    if (const std::optional<std::string_view> one = OneLine(text, width, measure)) {
        if (!one->empty()) lines.emplace_back(*one);
        return lines;
    }
    std::string line;
    for (const std::string_view segment : Segments(Trimmed(text))) {
        if (!line.empty()) {
            std::string joined = line;
            joined += segment;
            if (measure(TrimmedEnd(joined)) <= width) {
                line = std::move(joined);
                continue;
            }
            lines.emplace_back(TrimmedEnd(line));
        }
        // The segment begins a line; one wider than a line is cut over as many as it needs.
        std::string_view rest = segment;
        for (;;) {
            const std::string_view word = TrimmedEnd(rest);
            const Cut cut = CutOf(word, width, measure);
            if (cut.end >= word.size()) break;
            lines.emplace_back(TrimmedEnd(word.substr(0, cut.end)));
            if (cut.hyphen) lines.back() += '-';
            rest = TrimmedStart(rest.substr(cut.end));
        }
        line = rest;
    }
    if (!TrimmedEnd(line).empty()) lines.emplace_back(TrimmedEnd(line));
    return lines;
}

std::optional<std::string_view> CellWrapper::OneLine(std::string_view text, double width,
                                                     const Measure& measure) {
    // Widths grow with a text's length, so a text that fits whole is its one line, as joining
    // its segments would give; most cells are such.
    const std::string_view whole = TrimmedEnd(Trimmed(text));
    if (whole.empty() || measure(whole) <= width) return whole;
    return std::nullopt;
}

std::vector<std::string_view> CellWrapper::Segments(std::string_view text) {
    std::vector<std::string_view> segments;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool afterBlank = text[i] == ' ' && (i + 1 == text.size() || text[i + 1] != ' ');
        const bool afterRange = i >= 2 && text.substr(i - 2, 3) == "..." &&
                                (i + 1 == text.size() || text[i + 1] != '.');
        if (afterBlank || afterRange) {
            segments.push_back(text.substr(begin, i + 1 - begin));
            begin = i + 1;
        }
    }
    if (begin < text.size()) segments.push_back(text.substr(begin));
    return segments;
}

CellWrapper::Cut CellWrapper::CutOf(std::string_view word, double width, const Measure& measure) {
    const std::size_t fit = FittingStart(word, width, measure);
    if (fit >= word.size()) return {word.size(), false};
    // The last break sign that fits, unless it begins the word (a sign of -5V).
    const std::size_t sign = word.substr(0, fit).find_last_of(kBreakAfter);
    if (sign != std::string_view::npos && sign > 0) return {sign + 1, false};
    return {FittingStart(word, width - measure("-"), measure), true};
}

std::size_t CellWrapper::FittingStart(std::string_view text, double width, const Measure& measure) {
    // Widths grow with the start's length: double it while it fits, then halve the gap, so that
    // a start costs about its own length to find however long the text.
    std::size_t fits = Boundary(text, 1);
    if (fits >= text.size() || measure(text.substr(0, fits)) > width) return fits;
    std::size_t tooWide = text.size() + 1;
    for (std::size_t step = 8;; step *= 2) {
        const std::size_t probe = Boundary(text, fits + step);
        if (measure(text.substr(0, probe)) <= width) {
            fits = probe;
            if (fits == text.size()) return fits;
        } else {
            tooWide = probe;
            break;
        }
    }
    for (;;) {
        std::size_t middle = Boundary(text, fits + (tooWide - fits) / 2);
        if (middle == fits || middle >= tooWide) middle = Boundary(text, fits + 1);
        if (middle >= tooWide) break;
        if (measure(text.substr(0, middle)) <= width) {
            fits = middle;
        } else {
            tooWide = middle;
        }
    }
    return fits;
}

}  // namespace korvinta
