#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace korvinta {

// Files written all together or not at all. A journal beside them names every file of the set
// first (FileSetJournal). Each is written in full to a temporary file of its own beside its
// target, made afresh (never through a link planted under its name) and flushed to disk; each old
// target gets a hidden backup, a second name for it where the file system allows; then the
// temporary files are renamed over their targets, and when one rename fails the targets already
// replaced get their backups back. A set left unfinished by a run that was killed is completed or
// rolled back by the next run in its folder. A target that is a link is replaced through the file
// it names, so the link stays; a replaced file keeps the old one's permissions.
class FileSet {
public:
    // Fills `temporary`, in a new folder of the writer's own that nobody else may write, so that
    // the writer may create it and keep working files beside it; `path` names the target in error
    // texts. Throws EngineError.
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
    // not reach the disk; EngineError::Interrupted when a TerminationRequest came before the
    // first rename. Sets left by runs that were killed in a target's folder are ended first, and
    // temporary files without a journal removed once untouched for kAbandonedAfter.
    void WriteAll() const;
    // The same with the renames over the targets made by rename, so that tests can fail one.
    void WriteAll(const Rename& rename) const;

    static constexpr std::chrono::hours kAbandonedAfter{1};
    // The names of our temporary files, backups, journals and writers' folders, told from any
    // file of the user's.
    static bool IsOurs(std::string_view fileName);
    // A hidden name of ours no run is likely to have chosen: ".korvinta-<16 hex digits>.tmp".
    static std::string NewName(std::string_view extension);

private:
    struct File {
        std::string path;
        Writer writer;
        const std::string* bytes = nullptr;  // written as they are, instead of by a writer
    };
    std::vector<File> files_;
};

}  // namespace korvinta
