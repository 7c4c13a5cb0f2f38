#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace korvinta {

// Puts a set of files in place all or nothing. Each is written in full to a temporary file beside
// its target and flushed to disk; each old target is copied to a hidden backup; then the temporary
// files are renamed over their targets, and when one rename fails the targets already replaced get
// their backups back. A target that is a link is replaced through the file it names, so the link
// stays.
class FileReplacement {
public:
    using Files = std::vector<std::pair<std::string, std::string_view>>;  // (path, bytes)
    using Rename = std::function<void(const std::filesystem::path& from,
                                      const std::filesystem::path& to, std::error_code& error)>;

    // Throws EngineError::UnableToCreateFile, before anything is written, for a target that is a
    // folder, a device, a FIFO or a socket (or a link to one) or cannot be written, and later for
    // one whose temporary file or rename fails; EngineError::StreamWriteError when the bytes do
    // not reach the disk. Temporary files and backups of a run that was killed, left in a
    // target's folder, are removed once untouched for kAbandonedAfter.
    static void Replace(const Files& files);
    // The same with the renames over the targets made by rename, so that tests can fail one.
    static void Replace(const Files& files, const Rename& rename);

    static constexpr std::chrono::hours kAbandonedAfter{1};
    // The names of our temporary files and backups, told from any file of the user's.
    static bool IsOurs(std::string_view fileName);
};

}  // namespace korvinta
