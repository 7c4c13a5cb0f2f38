#include "TextFileBuilder.h"

#include <fstream>

#include "EngineError.h"
#include "FileNames.h"

namespace korvinta {

void TextFileBuilder::WriteTo(const std::string& path) const {
    std::ofstream out;
    try {
        out.open(ToFsPath(path), std::ios::binary | std::ios::trunc);
    } catch (const std::exception&) {
        // A path the system cannot take is a file that cannot be created.
    }
    if (!out) throw EngineError::UnableToCreateFile(path);
    out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    out.close();
    if (!out) throw EngineError::StreamWriteError();
}

}  // namespace korvinta
