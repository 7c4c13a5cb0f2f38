#include "TextLines.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "FileNames.h"

namespace korvinta {

TextLines::TextLines(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {
    Inspect();
}

TextLines::TextLines(std::vector<char> bytes) : bytes_(std::move(bytes)) {
    Inspect();
}

void TextLines::Inspect() {
    hasCarriageReturn_ =
        !bytes_.empty() && std::memchr(bytes_.data(), '\r', bytes_.size()) != nullptr;
}

bool TextLines::NextLine(std::size_t& offset, std::string_view& line) const {
    if (offset >= bytes_.size()) return false;
    const char* start = bytes_.data() + offset;
    const char* end = bytes_.data() + bytes_.size();
    const char* lineEnd = nullptr;
    if (!hasCarriageReturn_) {
        lineEnd = static_cast<const char*>(std::memchr(start, '\n', std::size_t(end - start)));
        if (!lineEnd) lineEnd = end;
    } else {
        lineEnd = std::find_if(start, end, [](char c) { return c == '\r' || c == '\n'; });
    }
    line = std::string_view(start, std::size_t(lineEnd - start));
    std::size_t next = std::size_t(lineEnd - bytes_.data()) + 1;
    if (lineEnd != end && *lineEnd == '\r' && lineEnd + 1 != end && lineEnd[1] == '\n') ++next;
    offset = next;
    return true;
}

std::vector<std::string_view> TextLines::Lines() const {
    std::vector<std::string_view> lines;
    std::string_view line;
    for (std::size_t offset = 0; NextLine(offset, line);) lines.push_back(line);
    return lines;
}

TextLines TextLines::ReadFile(const std::string& path) {
    return ReadFile(path, TextLines());
}

TextLines TextLines::ReadFile(const std::string& path, TextLines spent) {
    TextLines text = std::move(spent);
    text.bytes_ = ReadFileBytes(path, std::move(text.bytes_));
    text.Inspect();
    return text;
}

}  // namespace korvinta
