#include "FileSet.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "EngineError.h"
#include "ExclusiveFile.h"
#include "FileNames.h"

namespace korvinta {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = ".korvinta-";
constexpr std::size_t kRandomDigits = 16;

struct Target {
    std::string named;  // the path as given, for error texts
    fs::path path;      // the file that is replaced: the end of any links
    bool hadFile = false;
    fs::path temporary;
    fs::path backup;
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
bool Writable(const fs::path& target) {
    return std::ofstream(target, std::ios::binary | std::ios::app).is_open();
}

// Only a regular file, or no file yet, is replaced: a rename over a device, a FIFO or a socket
// would put the table in place of /dev/null or a pipe another program reads.
Target Checked(const std::string& named) {
    Target target;
    target.named = named;
    try {
        target.path = ThroughLinks(named);
        std::error_code error;
        const fs::file_type type = fs::symlink_status(target.path, error).type();
        target.hadFile = type == fs::file_type::regular;
        if (type == fs::file_type::not_found || (target.hadFile && Writable(target.path))) {
            return target;
        }
    } catch (const std::exception&) {
        // A path the system cannot take is a file that cannot be created.
    }
    throw EngineError::UnableToCreateFile(named);
}

bool OlderThan(const fs::path& path, fs::file_time_type::duration age) {
    std::error_code error;
    const fs::file_time_type changed = fs::last_write_time(path, error);
    return !error && changed < fs::file_time_type::clock::now() - age;
}

void RemoveAbandoned(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto name = entry->path().filename().u8string();
        if (!FileSet::IsOurs({reinterpret_cast<const char*>(name.data()), name.size()})) continue;
        std::error_code ignored;
        if (fs::is_regular_file(fs::symlink_status(entry->path(), ignored)) &&
            OlderThan(entry->path(), FileSet::kAbandonedAfter)) {
            fs::remove(entry->path(), ignored);
        }
    }
}

// Writes the bytes under a fresh name beside target; a name already taken, by a link planted
// there too, is passed over.
fs::path WriteBeside(const Target& target, std::string_view bytes, const char* extension) {
    static std::mt19937_64 random{std::random_device{}()};
    constexpr int kMostTries = 100;
    for (int tries = 0; tries < kMostTries; ++tries) {
        char name[40];
        std::snprintf(name, sizeof name, "%s%016llx%s", kPrefix.data(),
                      static_cast<unsigned long long>(random()), extension);
        const fs::path path = target.path.parent_path() / name;
        const ExclusiveFile::Outcome outcome = ExclusiveFile::Write(path, bytes);
        if (outcome == ExclusiveFile::Outcome::Written) return path;
        if (outcome == ExclusiveFile::Outcome::CannotCreate) break;
    }
    throw EngineError::UnableToCreateFile(target.named);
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

// The temporary files and backups of one replacement, removed when it ends however it ends.
class Pending {
public:
    explicit Pending(std::vector<Target>& targets) : targets_(targets) {}
    ~Pending() {
        for (const Target& target : targets_) {
            std::error_code ignored;
            if (!target.temporary.empty()) fs::remove(target.temporary, ignored);
            if (!target.backup.empty()) fs::remove(target.backup, ignored);
        }
    }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;

private:
    std::vector<Target>& targets_;
};

// A writer fills a file that is already there, made afresh under its name, and flushed after.
void WriteTemporary(Target& target, const FileSet::Writer& writer, const std::string* bytes) {
    target.temporary = WriteBeside(target, bytes ? std::string_view(*bytes) : "", ".tmp");
    if (!bytes) {
        writer(target.temporary, target.named);
        if (!ExclusiveFile::Flush(target.temporary)) throw EngineError::StreamWriteError();
    }
    if (target.hadFile) KeepPermissions(target.path, target.temporary);
}

void Backup(Target& target) {
    if (!target.hadFile) return;
    std::ifstream in(target.path, std::ios::binary);
    const std::string old(std::istreambuf_iterator<char>(in), {});
    if (!in.good() && !in.eof()) throw EngineError::UnableToCreateFile(target.named);
    target.backup = WriteBeside(target, old, ".bak");
    KeepPermissions(target.path, target.backup);
}

// Puts back what stood at the targets before the first `replaced` renames.
void RollBack(std::vector<Target>& targets, std::size_t replaced) {
    for (std::size_t i = 0; i < replaced; ++i) {
        Target& target = targets[i];
        std::error_code error;
        if (target.hadFile) {
            fs::rename(target.backup, target.path, error);
            if (!error) target.backup.clear();
        } else {
            fs::remove(target.path, error);
        }
    }
}

void DefaultRename(const fs::path& from, const fs::path& to, std::error_code& error) {
    fs::rename(from, to, error);
}

}  // namespace

bool FileSet::IsOurs(std::string_view fileName) {
    if (fileName.size() != kPrefix.size() + kRandomDigits + 4 || !fileName.starts_with(kPrefix))
        return false;
    const std::string_view extension = fileName.substr(kPrefix.size() + kRandomDigits);
    if (extension != ".tmp" && extension != ".bak") return false;
    for (const char c : fileName.substr(kPrefix.size(), kRandomDigits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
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
    std::vector<Target> targets;
    for (const File& file : files_) targets.push_back(Checked(file.path));
    std::set<fs::path> folders;
    for (const Target& target : targets) folders.insert(target.path.parent_path());
    for (const fs::path& folder : folders) RemoveAbandoned(folder.empty() ? "." : folder);

    Pending pending(targets);
    for (std::size_t i = 0; i < targets.size(); ++i)
        WriteTemporary(targets[i], files_[i].writer, files_[i].bytes);
    for (Target& target : targets) Backup(target);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        std::error_code error;
        rename(targets[i].temporary, targets[i].path, error);
        if (error) {
            RollBack(targets, i);
            throw EngineError::UnableToCreateFile(targets[i].named);
        }
        targets[i].temporary.clear();
    }
    for (const fs::path& folder : folders) SyncFolder(folder);
}

}  // namespace korvinta
