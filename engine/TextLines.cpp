/*
 * Splits a file's bytes into line views, reads a whole file in binary and writes lines ending in
 * CR LF. The constructor keeps the bytes and records each line as a view into them, so the views
 * last only while that buffer does. A failure to open, read, create or write throws EngineError.
 */
#include "TextLines.h"

#include <cstdio>
#include <fstream>

#include "EngineError.h"
#include "FileNames.h"

namespace korvinta {

TextLines::TextLines(std::vector<char> bytes) : bytes_(std::move(bytes)) {
    const char* data = bytes_.data();
    const std::size_t size = bytes_.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n') continue;
        lines_.emplace_back(data + start, i - start);
        // CR LF is one break: "a\r\nb" gives a and b, while "a\r\rb" gives a, an empty line and b.
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a break is kept, and a break at the very end adds no empty line.
    if (start < size) lines_.emplace_back(data + start, size - start);
}

TextLines TextLines::ReadFile(const std::string& path) {
    std::ifstream in;
    try {
        // Opening at the end lets tellg give the file's size.
        in.open(ToFsPath(path), std::ios::binary | std::ios::ate);
    } catch (const std::exception&) {
    }
    // An exception while opening is swallowed and shows here as a failed stream, which raises the
    // same error.
    if (!in) throw EngineError::UnableToOpenFile(path);
    const std::streamoff size = in.tellg();
    if (size < 0) throw EngineError::UnableToOpenFile(path);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    // An empty file skips the read and gives no lines.
    if (size > 0 && !in.read(bytes.data(), size)) throw EngineError::UnableToOpenFile(path);
    return TextLines(std::move(bytes));
}

void TextLines::WriteFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    std::size_t total = 0;
    // Each line adds two bytes for CR LF, so the buffer is reserved once.
    for (const auto& line : lines) total += line.size() + 2;
    bytes.reserve(total);
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    std::ofstream out;
    try {
        out.open(ToFsPath(path), std::ios::binary | std::ios::trunc);
    } catch (const std::exception&) {
    }
    if (!out) throw EngineError::UnableToCreateFile(path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The check comes after close, so a failure flushing the last bytes is reported too.
    if (!out) throw EngineError::StreamWriteError();
}

}  // namespace korvinta
