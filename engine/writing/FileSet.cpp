#include "FileSet.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <set>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "EngineError.h"
#include "ExclusiveFile.h"
#include "FileNames.h"
#include "FileSetJournal.h"
#include "TerminationRequest.h"

namespace korvinta {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = ".korvinta-";
constexpr std::size_t kRandomDigits = 16;
constexpr std::string_view kExtensions[] = {".tmp", ".bak", ".jnl", ".dir"};

struct Target {
    std::string named;  // the path as given, for error texts
    fs::path path;      // the file that is replaced: the end of any links
    bool hadFile = false;
    FileSetJournal::Entry entry;
};

// A link is replaced through the file it names, so the link stays; that file need not exist yet.
fs::path ThroughLinks(const std::string& path) {
    constexpr int kMostLinks = 40;  // a ring of links ends somewhere
    fs::path target = ToFsPath(path);
    std::error_code error;
    for (int links = 0; links < kMostLinks && fs::is_symlink(target, error); ++links) {
        const fs::path named = fs::read_symlink(target, error);
        if (error) break;
        target = named.is_absolute() ? named : target.parent_path() / named;
    }
    return target;
}

// A rename would replace a read-only file, and one another program holds open is found only
// when its turn comes, after the files before it were replaced; opening it first finds both.
// Returns 0 or the errno value of the failure.
int Writable(const fs::path& target) {
    errno = 0;
    if (std::ofstream(target, std::ios::binary | std::ios::app).is_open()) return 0;
    return errno == 0 ? EACCES : errno;
}

// Only a regular file, or no file yet, is replaced: a rename over a device, a FIFO or a socket
// would put the table in place of /dev/null or a pipe another program reads.
Target Checked(const std::string& named) {
    Target target;
    target.named = named;
    std::string reason;
    try {
        target.path = fs::absolute(ThroughLinks(named));
        std::error_code error;
        const fs::file_type type = fs::symlink_status(target.path, error).type();
        target.hadFile = type == fs::file_type::regular;
        if (type == fs::file_type::not_found) return target;
        if (error) reason = error.message();  // a name too long, a folder not to be searched
        if (type == fs::file_type::directory) reason = EngineError::SystemReason(EISDIR);
        if (target.hadFile) {
            const int denied = Writable(target.path);
            if (denied == 0) return target;
            reason = EngineError::SystemReason(denied);
        }
    } catch (const std::exception&) {
        // A path the system cannot take is a file that cannot be created.
    }
    throw EngineError::UnableToCreateFile(named, reason);
}

bool OlderThan(const fs::path& path, fs::file_time_type::duration age) {
    std::error_code error;
    const fs::file_time_type changed = fs::last_write_time(path, error);
    return !error && changed < fs::file_time_type::clock::now() - age;
}

// Temporary files that no journal names, left by an older run; backups are only ever removed
// with the journal of their set, so that none is lost before it was put back.
void RemoveAbandoned(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto name = entry->path().filename().u8string();
        const std::string_view text(reinterpret_cast<const char*>(name.data()), name.size());
        if (!FileSet::IsOurs(text) || !text.ends_with(".tmp")) continue;
        std::error_code ignored;
        if (fs::is_regular_file(fs::symlink_status(entry->path(), ignored)) &&
            OlderThan(entry->path(), FileSet::kAbandonedAfter)) {
            fs::remove(entry->path(), ignored);
        }
    }
}

fs::path Beside(const fs::path& target, std::string_view extension) {
    const std::string name = FileSet::NewName(extension);
    return target.parent_path() / fs::path(std::u8string(name.begin(), name.end()));
}

// The names of the set's files, chosen before any is made so that the journal names them all.
void Name(Target& target, bool ownFolder) {
    target.entry.target = target.path;
    if (ownFolder) {
        target.entry.folder = Beside(target.path, ".dir");
        target.entry.temporary = target.entry.folder / FileSet::NewName(".tmp");
    } else {
        target.entry.temporary = Beside(target.path, ".tmp");
    }
    if (target.hadFile) target.entry.backup = Beside(target.path, ".bak");
}

void KeepPermissions(const fs::path& from, const fs::path& to) {
    std::error_code error;
    const fs::file_status old = fs::status(from, error);
    if (!error) fs::permissions(to, old.permissions(), error);
}

// Renames within a folder last across a crash only once the folder itself is flushed.
void SyncFolder([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
    const int file = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    ::fsync(file);
    ::close(file);
#endif
}

// A folder nobody else may write: no link can be planted in it for the writer to follow.
void MakeOwnFolder(const fs::path& folder, const std::string& named) {
#ifdef _WIN32
    std::error_code error;
    if (fs::create_directory(folder, error)) return;
    throw EngineError::UnableToCreateFile(named, error.message());
#else
    if (::mkdir(folder.c_str(), 0700) == 0) return;
    throw EngineError::UnableToCreateFile(named, EngineError::SystemReason(errno));
#endif
}

void StopWhenAsked() {
    if (TerminationRequest::Requested()) throw EngineError::Interrupted();
}

ExclusiveFile::Outcome Created(ExclusiveFile::Outcome outcome, const Target& target) {
    if (outcome == ExclusiveFile::Outcome::Written) return outcome;
    const int error = outcome == ExclusiveFile::Outcome::NameTaken ? EEXIST : errno;
    throw EngineError::UnableToCreateFile(target.named, EngineError::SystemReason(error));
}

// A writer fills a file that is already there, made afresh under its name, and flushed after.
void WriteTemporary(Target& target, const FileSet::Writer& writer, const std::string* bytes) {
    try {
        if (!target.entry.folder.empty()) MakeOwnFolder(target.entry.folder, target.named);
        const std::string_view text = bytes ? std::string_view(*bytes) : "";
        Created(ExclusiveFile::Write(target.entry.temporary, text), target);
        if (!bytes) {
            writer(target.entry.temporary, target.named);
            const int error = ExclusiveFile::Flush(target.entry.temporary);
            if (error != 0)
                throw EngineError::StreamWriteError({}, EngineError::SystemReason(error));
        }
    } catch (const EngineError& e) {
        throw e.ForFile(target.named);
    }
    if (target.hadFile) KeepPermissions(target.path, target.entry.temporary);
}

// A second name for the old file costs nothing, whatever its size; a copy, read a piece at a
// time, where the file system has no such names.
void Backup(const Target& target) {
    if (!target.hadFile) return;
    std::error_code error;
    fs::create_hard_link(target.path, target.entry.backup, error);
    if (!error) return;
    try {
        Created(ExclusiveFile::Copy(target.path, target.entry.backup), target);
    } catch (const EngineError& e) {
        throw e.ForFile(target.named);
    }
    KeepPermissions(target.path, target.entry.backup);
}

void DefaultRename(const fs::path& from, const fs::path& to, std::error_code& error) {
    fs::rename(from, to, error);
}

std::vector<FileSetJournal::Entry> Entries(const std::vector<Target>& targets) {
    std::vector<FileSetJournal::Entry> entries;
    for (const Target& target : targets) entries.push_back(target.entry);
    return entries;
}

}  // namespace

bool FileSet::IsOurs(std::string_view fileName) {
    if (fileName.size() != kPrefix.size() + kRandomDigits + 4 || !fileName.starts_with(kPrefix))
        return false;
    const std::string_view extension = fileName.substr(kPrefix.size() + kRandomDigits);
    if (std::find(std::begin(kExtensions), std::end(kExtensions), extension) ==
        std::end(kExtensions))
        return false;
    for (const char c : fileName.substr(kPrefix.size(), kRandomDigits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string FileSet::NewName(std::string_view extension) {
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    unsigned long long number;
    {
        const std::lock_guard lock(mutex);
        number = random();
    }
    char digits[kRandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", number);
    return std::string(kPrefix) + digits + std::string(extension);
}

void FileSet::Add(std::string path, Writer writer) {
    files_.push_back({std::move(path), std::move(writer), nullptr});
}

void FileSet::Add(std::string path, const std::string& bytes) {
    files_.push_back({std::move(path), {}, &bytes});
}

void FileSet::WriteAll() const {
    WriteAll(DefaultRename);
}

void FileSet::WriteAll(const Rename& rename) const {
    if (files_.empty()) return;
    std::vector<Target> targets;
    for (const File& file : files_) targets.push_back(Checked(file.path));
    std::set<fs::path> folders;
    for (const Target& target : targets) folders.insert(target.path.parent_path());
    for (const fs::path& folder : folders) {
        FileSetJournal::RecoverAbandoned(folder);
        RemoveAbandoned(folder);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) Name(targets[i], !files_[i].bytes);

    FileSetJournal journal(targets.front().path.parent_path(), Entries(targets),
                           targets.front().named);
    try {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            StopWhenAsked();
            WriteTemporary(targets[i], files_[i].writer, files_[i].bytes);
        }
        for (const Target& target : targets) Backup(target);
        StopWhenAsked();
        for (const fs::path& folder : folders) SyncFolder(folder);
        journal.MarkRenaming();
    } catch (...) {
        FileSetJournal::Discard(Entries(targets));
        journal.Remove();
        throw;
    }
    // From here the set is ended whatever comes: a signal waits for the last rename.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        std::error_code error;
        rename(targets[i].entry.temporary, targets[i].path, error);
        if (error) {
            // A backup that could not be put back stays, with the journal naming it.
            if (FileSetJournal::RollBack(Entries(targets))) journal.Remove();
            throw EngineError::UnableToCreateFile(targets[i].named, error.message());
        }
    }
    for (const fs::path& folder : folders) SyncFolder(folder);
    FileSetJournal::Complete(Entries(targets));
    journal.Remove();
}

}  // namespace korvinta
