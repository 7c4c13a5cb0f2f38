#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace korvinta {

// Files written all together or not at all. Each is written in full to a temporary file of its
// own beside its target, made afresh (never through a link planted under its name) and flushed to
// disk; each old target is copied to a hidden backup; then the temporary files are renamed over
// their targets, and when one rename fails the targets already replaced get their backups back. A
// target that is a link is replaced through the file it names, so the link stays.
class FileSet {
public:
    // Fills the new file `temporary`; `path` names the target in error texts. Throws EngineError.
    using Writer =
        std::function<void(const std::filesystem::path& temporary, const std::string& path)>;
    using Rename = std::function<void(const std::filesystem::path& from,
                                      const std::filesystem::path& to, std::error_code& error)>;

    void Add(std::string path, Writer writer);
    // The bytes as they are; they must outlive the writing.
    void Add(std::string path, const std::string& bytes);
    // Throws EngineError::UnableToCreateFile, before anything is written, for a target that is a
    // folder, a device, a FIFO or a socket (or a link to one) or cannot be written, and later for
    // one whose temporary file or rename fails; EngineError::StreamWriteError when the bytes do
    // not reach the disk. Temporary files and backups of a run that was killed, left in a
    // target's folder, are removed once untouched for kAbandonedAfter.
    void WriteAll() const;
    // The same with the renames over the targets made by rename, so that tests can fail one.
    void WriteAll(const Rename& rename) const;

    static constexpr std::chrono::hours kAbandonedAfter{1};
    // The names of our temporary files and backups, told from any file of the user's.
    static bool IsOurs(std::string_view fileName);

private:
    struct File {
        std::string path;
        Writer writer;
        const std::string* bytes = nullptr;  // written as they are, instead of by a writer
    };
    std::vector<File> files_;
};

}  // namespace korvinta
