#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvinta {

// The record of one set of files being replaced, kept in a hidden file beside them from before
// the first temporary file is made until the last backup is gone, so that a later run can end a
// set whose run was killed: completed when every new file is in place, otherwise every backup put
// back. A running set holds a lock on its journal; one whose lock is free was left by a run that
// is gone.
class FileSetJournal {
public:
    struct Entry {
        std::filesystem::path target;     // the file replaced
        std::filesystem::path temporary;  // the new file until renamed over the target
        std::filesystem::path backup;     // the old file's backup; empty when there was none
        std::filesystem::path folder;     // a folder of the writer's own; may be empty
    };

    // Creates the journal in `folder`, naming the entries, flushed to disk and locked while this
    // object lives. Throws EngineError::UnableToCreateFile naming `named` when it cannot.
    FileSetJournal(const std::filesystem::path& folder, const std::vector<Entry>& entries,
                   const std::string& named);
    // Releases the lock; the journal stays unless Remove was called.
    ~FileSetJournal();
    FileSetJournal(const FileSetJournal&) = delete;
    FileSetJournal& operator=(const FileSetJournal&) = delete;

    // Records that every new file and backup is complete and the renames begin.
    void MarkRenaming();
    void Remove();

    // Ends every set in the folder whose run is gone. Leaves a journal (and what it names) alone
    // when a backup cannot be put back, so that nothing of the old files is lost.
    static void RecoverAbandoned(const std::filesystem::path& folder);

    // Puts back what stood at the targets of the entries renamed (their temporary file gone) and
    // removes every temporary file, backup and writer's folder that is no longer needed. False,
    // everything left that is not put back yet, when a backup could not be put back.
    static bool RollBack(const std::vector<Entry>& entries);
    // Removes every temporary file, backup and writer's folder while no target was replaced yet.
    static void Discard(const std::vector<Entry>& entries);
    // Removes what the set no longer needs once every new file is in place.
    static void Complete(const std::vector<Entry>& entries);

    static constexpr std::string_view kExtension = ".jnl";

private:
    std::filesystem::path path_;
    int file_ = -1;
};

}  // namespace korvinta
