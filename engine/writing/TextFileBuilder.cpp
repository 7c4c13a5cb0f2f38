#include "TextFileBuilder.h"

#include "FileReplacement.h"

namespace korvinta {

void TextFileBuilder::WriteTo(const std::string& path) const {
    WriteTo(std::vector<std::string>{path});
}

void TextFileBuilder::WriteTo(const std::vector<std::string>& paths) const {
    std::vector<std::pair<std::string, const TextFileBuilder*>> files;
    for (const std::string& path : paths) files.emplace_back(path, this);
    WriteAll(files);
}

void TextFileBuilder::WriteAll(
    const std::vector<std::pair<std::string, const TextFileBuilder*>>& files) {
    FileReplacement::Files bytes;
    for (const auto& [path, builder] : files) bytes.emplace_back(path, builder->bytes_);
    FileReplacement::Replace(bytes);
}

}  // namespace korvinta
