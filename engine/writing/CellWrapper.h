#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvinta {

// Breaks a cell's text into the lines that fit its width, nothing cut: after blanks and after
// a range's "...". A word wider than the cell breaks after its last `_`, `-`, `/` or `,` that
// fits, else between two characters with a hyphen added. Takes time linear in the text's length.
class CellWrapper {
public:
    // The width a text takes, in the unit of the cell's width.
    using Measure = std::function<double(std::string_view)>;

    // No line for a blank text.
    static std::vector<std::string> Wrap(std::string_view text, double width,
                                         const Measure& measure);
    // The one line Wrap gives a text that fits whole (empty for a blank one), or nothing when
    // the text needs more lines.
    static std::optional<std::string_view> OneLine(std::string_view text, double width,
                                                   const Measure& measure);

    // The bytes of the longest start of text, whole characters and at least one, that fit.
    static std::size_t FittingStart(std::string_view text, double width, const Measure& measure);

private:
    struct Cut {
        std::size_t end;  // bytes of the word on this line
        bool hyphen;
    };
    static std::vector<std::string_view> Segments(std::string_view text);
    // Where a word too wide for the cell ends its first line; its size when it fits.
    static Cut CutOf(std::string_view word, double width, const Measure& measure);
};

}  // namespace korvinta
