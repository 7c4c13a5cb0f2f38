/*
 * Writes the built bytes through a FileSet, so a single path and many paths alike are written
 * together as one set.
 */
#include "TextFileBuilder.h"

#include "FileSet.h"

namespace korvinta {

void TextFileBuilder::WriteTo(const std::string& path) const {
    WriteTo(std::vector<std::string>{path});
}

void TextFileBuilder::WriteTo(const std::vector<std::string>& paths) const {
    FileSet files;
    for (const std::string& path : paths) AddTo(files, path);
    files.WriteAll();
}

void TextFileBuilder::AddTo(FileSet& files, const std::string& path) const {
    files.Add(path, bytes_);
}

}  // namespace korvinta
