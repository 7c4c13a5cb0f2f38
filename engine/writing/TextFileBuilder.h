#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvinta {

// The bytes of a text file, built line by line: every line ends with CR LF, the last one too,
// and no byte-order mark is added.
class TextFileBuilder {
public:
    void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }
    void Append(std::string_view text) { bytes_ += text; }
    void EndLine() { bytes_ += "\r\n"; }
    void AppendLine(std::string_view line) {
        Append(line);
        EndLine();
    }

    // Creates the file afresh, replacing one of that name; throws EngineError.
    void WriteTo(const std::string& path) const;
    // Writes the bytes to every path, or, when any write fails, leaves every one of them as it
    // was (FileReplacement).
    void WriteTo(const std::vector<std::string>& paths) const;
    // The same for files of different bytes: (path, builder) pairs.
    static void WriteAll(const std::vector<std::pair<std::string, const TextFileBuilder*>>& files);

private:
    std::string bytes_;
};

}  // namespace korvinta
