#include "CellWrapper.h"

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

}  // namespace

std::vector<std::string> CellWrapper::Wrap(std::string_view text, double width,
                                           const Measure& measure) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string_view segment : Segments(Trimmed(text))) {
        std::string joined = line;
        joined += segment;
        if (line.empty() || measure(TrimmedEnd(joined)) <= width) {
            line = std::move(joined);
        } else {
            lines.emplace_back(TrimmedEnd(line));
            line = segment;
        }
        while (measure(TrimmedEnd(line)) > width) {
            const std::size_t fit = FittingStart(line, width, measure);
            lines.emplace_back(TrimmedEnd(std::string_view(line).substr(0, fit)));
            line = TrimmedStart(std::string_view(line).substr(fit));
        }
    }
    if (!TrimmedEnd(line).empty()) lines.emplace_back(TrimmedEnd(line));
    return lines;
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

std::size_t CellWrapper::FittingStart(std::string_view text, double width, const Measure& measure) {
    std::size_t fit = 0;
    for (std::size_t end = 1; end <= text.size(); ++end) {
        if (end < text.size() && Continues(text[end])) continue;
        if (fit > 0 && measure(text.substr(0, end)) > width) break;
        fit = end;
    }
    return fit;
}

}  // namespace korvinta
