#pragma once

#include <memory>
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

    // Reads the whole file; throws EngineError::UnableToOpenFile. The buffer of `spent`, lines
    // no longer needed, is filled again when it is large enough, which spares fresh memory.
    static TextLines ReadFile(const std::string& path, TextLines spent);
    static TextLines ReadFile(const std::string& path);

    // The line that starts at offset, which then moves to the next one; false past the last line.
    bool NextLine(std::size_t& offset, std::string_view& line) const;
    std::vector<std::string_view> Lines() const;

private:
    void Inspect();

    // Moving a unique_ptr keeps its buffer, so views of the lines stay valid.
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool hasCarriageReturn_ = false;  // most files break at LF alone, found faster
};

}  // namespace korvinta
