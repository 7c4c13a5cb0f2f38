#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvinta {

// Breaks a cell's text into the lines that fit its width, nothing cut: after blanks and after
// a range's "...", and a word wider than the cell between its characters.
class CellWrapper {
public:
    // The width a text takes, in the unit of the cell's width.
    using Measure = std::function<double(std::string_view)>;

    // No line for a blank text.
    static std::vector<std::string> Wrap(std::string_view text, double width,
                                         const Measure& measure);

private:
    static std::vector<std::string_view> Segments(std::string_view text);
    // The bytes of the longest start of text, whole characters and at least one, that fit.
    static std::size_t FittingStart(std::string_view text, double width, const Measure& measure);
};

}  // namespace korvinta
