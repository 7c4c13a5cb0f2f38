#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvinta {

// A text file's bytes cut into lines at CR LF, lone CR and lone LF; the lines view the bytes.
class TextLines {
public:
    TextLines() = default;
    explicit TextLines(std::vector<char> bytes);

    // Reads the whole file; throws EngineError::UnableToOpenFile.
    static TextLines ReadFile(const std::string& path);
    // Writes every line followed by CR LF, replacing the file; throws on failure.
    static void WriteFile(const std::string& path, const std::vector<std::string>& lines);

    const std::vector<std::string_view>& Lines() const { return lines_; }
    std::size_t Size() const { return lines_.size(); }
    std::string_view operator[](std::size_t i) const { return lines_[i]; }

private:
    std::vector<char> bytes_;  // moving a vector keeps its buffer, so the views stay valid
    std::vector<std::string_view> lines_;
};

}  // namespace korvinta
