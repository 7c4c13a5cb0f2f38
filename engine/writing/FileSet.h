#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace korvinta {

// Files written all together or not at all: each in full to a temporary file beside its target
// first, then all renamed over their targets; when any fails, every target stays as it was and no
// temporary file is left.
class FileSet {
public:
    // Fills the new file `temporary`; `path` names the target in error texts. Throws EngineError.
    using Writer =
        std::function<void(const std::filesystem::path& temporary, const std::string& path)>;

    void Add(std::string path, Writer writer);
    // The bytes as they are.
    void Add(std::string path, const std::string& bytes);
    void WriteAll() const;

private:
    std::vector<std::pair<std::string, Writer>> files_;
};

}  // namespace korvinta
