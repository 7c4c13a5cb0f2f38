#pragma once

#include <filesystem>
#include <string_view>

namespace korvinta {

// A file made afresh under a name nothing else holds: a file, a folder or a link planted under
// that name makes the creation fail rather than be followed or replaced.
class ExclusiveFile {
public:
    enum class Outcome { Written, NameTaken, CannotCreate };

    // Creates the file, writes all bytes and flushes them to disk before closing it. Throws
    // EngineError::StreamWriteError with the system's reason, the file removed, when not every
    // byte reaches the disk.
    static Outcome Write(const std::filesystem::path& path, std::string_view bytes);
    // The same with the bytes of the file `from`, read a piece at a time whatever its size.
    static Outcome Copy(const std::filesystem::path& from, const std::filesystem::path& path);
    // Flushes a file that another writer filled to disk; 0, or the errno value of the failure.
    static int Flush(const std::filesystem::path& path);
};

}  // namespace korvinta
