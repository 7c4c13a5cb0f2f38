#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FileNames.h"

namespace korvinta {

// A text file's bytes, read line by line: lines end at CR LF, a lone CR or a lone LF, a break at
// the very end adds no empty line, and every other byte stays in its line.
class TextLines {
public:
    TextLines() = default;
    explicit TextLines(std::string_view bytes);
    explicit TextLines(FileBytes bytes);

    // Reads the whole file; throws EngineError::UnableToOpenFile. The buffer of `spent`, lines
    // no longer needed, is filled again when it is large enough, which spares fresh memory.
    static TextLines ReadFile(const std::string& path, TextLines spent);
    static TextLines ReadFile(const std::string& path);

    // The line that starts at offset, which then moves to the next one; false past the last line.
    // Inline: a reader calls it for every line of a file.
    bool NextLine(std::size_t& offset, std::string_view& line) const {
        if (offset >= bytes_.size) return false;
        const char* const data = bytes_.data.get();
        const char* start = data + offset;
        const char* end = data + bytes_.size;
        const char* lineEnd = nullptr;
        if (!hasCarriageReturn_) {
            lineEnd = static_cast<const char*>(std::memchr(start, '\n', std::size_t(end - start)));
            if (!lineEnd) lineEnd = end;
        } else {
            lineEnd = std::find_if(start, end, [](char c) { return c == '\r' || c == '\n'; });
        }
        line = std::string_view(start, std::size_t(lineEnd - start));
        std::size_t next = std::size_t(lineEnd - data) + 1;
        if (lineEnd != end && *lineEnd == '\r' && lineEnd + 1 != end && lineEnd[1] == '\n') ++next;
        offset = next;
        return true;
    }
    std::vector<std::string_view> Lines() const;
    std::string_view Bytes() const { return std::string_view(bytes_.data.get(), bytes_.size); }

private:
    void Inspect();

    // Moving the buffer keeps it where it is, so views of the lines stay valid.
    FileBytes bytes_;
    bool hasCarriageReturn_ = false;  // most files break at LF alone, found faster
};

}  // namespace korvinta
