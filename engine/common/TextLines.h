#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvinta {

// A text file's bytes, read line by line: lines end at CR LF, a lone CR or a lone LF, a break at
// the very end adds no empty line, and every other byte stays in its line.
class TextLines {
public:
    TextLines() = default;
    explicit TextLines(std::string_view bytes);
    explicit TextLines(std::vector<char> bytes);

    // Reads the whole file; throws EngineError::UnableToOpenFile. The buffer of `spent`, lines
    // no longer needed, is filled again when it is large enough, which spares fresh memory.
    static TextLines ReadFile(const std::string& path, TextLines spent);
    static TextLines ReadFile(const std::string& path);

    // The line that starts at offset, which then moves to the next one; false past the last line.
    bool NextLine(std::size_t& offset, std::string_view& line) const;
    std::vector<std::string_view> Lines() const;
    std::string_view Bytes() const { return std::string_view(bytes_.data(), bytes_.size()); }

private:
    void Inspect();

    // Moving a vector keeps its buffer (a string's small buffer would not), so views of the lines
    // stay valid.
    std::vector<char> bytes_;
    bool hasCarriageReturn_ = false;  // most files break at LF alone, found faster
};

}  // namespace korvinta
