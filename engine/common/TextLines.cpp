/*
 * Builds TextLines from bytes held elsewhere or read from a file. It notes once whether any CR
 * exists, so that NextLine can use the faster LF-only search.
 */
#include "TextLines.h"

#include <utility>

namespace korvinta {

TextLines::TextLines(std::string_view bytes) {
    bytes_.data = std::make_unique_for_overwrite<char[]>(bytes.size());
    bytes_.size = bytes_.capacity = bytes.size();
    if (!bytes.empty()) std::memcpy(bytes_.data.get(), bytes.data(), bytes.size());
    Inspect();
}

TextLines::TextLines(FileBytes bytes) : bytes_(std::move(bytes)) {
    Inspect();
}

void TextLines::Inspect() {
    hasCarriageReturn_ =
        bytes_.size != 0 && std::memchr(bytes_.data.get(), '\r', bytes_.size) != nullptr;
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
    // spent's buffer goes to ReadFileBytes, which refills it when large enough. Views taken from
    // spent's lines then no longer hold its text.
    return TextLines(ReadFileBytes(path, std::move(spent.bytes_)));
}

}  // namespace korvinta
