#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Writes a legacy KiCad design for measurements: a root naming several sheet files, the first
// of them used by four sheet blocks, with realistic component blocks.
class DesignGenerator {
public:
    // components: the number of component instances of the whole design (1,000 or more).
    static std::filesystem::path Write(const std::filesystem::path& folder, int components);
    // The files a processing run reads, in the order and as often as it reads them.
    static std::vector<std::filesystem::path> FilesRead(const std::filesystem::path& folder);
};
