#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvinta {

class FileSet;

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
    // was (FileSet).
    void WriteTo(const std::vector<std::string>& paths) const;
    // Joins the set to be written together; the builder must outlive the set's writing.
    void AddTo(FileSet& files, const std::string& path) const;

private:
    std::string bytes_;
};

}  // namespace korvinta
