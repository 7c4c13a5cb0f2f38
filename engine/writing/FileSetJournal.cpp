#include "FileSetJournal.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <optional>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "EngineError.h"
#include "FileSet.h"

namespace korvinta {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "korvinta-journal 1\n";
constexpr std::string_view kEnd = "end\n";
constexpr std::string_view kRenaming = "renaming\n";
constexpr std::size_t kLargestJournal = 1 << 20;  // far beyond four entries' paths

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

fs::path FromUtf8(std::string_view text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// Each path as its length and its bytes, so that no character of a name can break the record.
void AppendField(std::string& text, const fs::path& path) {
    const std::string bytes = Utf8(path);
    text += std::to_string(bytes.size()) + ':' + bytes + '\n';
}

std::optional<fs::path> ReadField(std::string_view& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::size_t size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + colon, size);
    if (error != std::errc() || end != text.data() + colon || size > text.size() - colon - 1 ||
        text.size() - colon - 1 - size < 1 || text[colon + 1 + size] != '\n')
        return std::nullopt;
    const fs::path path = FromUtf8(text.substr(colon + 1, size));
    text.remove_prefix(colon + 2 + size);
    return path;
}

struct Record {
    std::vector<FileSetJournal::Entry> entries;
    bool complete = false;  // the list ended, so files of the set may exist
    bool renaming = false;
};

Record Parse(std::string_view text) {
    Record record;
    if (!text.starts_with(kHeader)) return record;
    text.remove_prefix(kHeader.size());
    while (!text.starts_with(kEnd)) {
        FileSetJournal::Entry entry;
        for (fs::path* field : {&entry.target, &entry.temporary, &entry.backup, &entry.folder}) {
            const std::optional<fs::path> path = ReadField(text);
            if (!path) return {};
            *field = *path;
        }
        record.entries.push_back(std::move(entry));
    }
    text.remove_prefix(kEnd.size());
    record.complete = true;
    record.renaming = text == kRenaming;
    return record;
}

bool Ours(const fs::path& path) {
    const std::string name = Utf8(path.filename());
    return FileSet::IsOurs(name);
}

// Only a journal naming our own files beside their targets is acted on: no other file can be
// renamed or removed through one.
bool Plausible(const FileSetJournal::Entry& entry) {
    const fs::path folder = entry.target.parent_path();
    if (!entry.target.is_absolute() || entry.target.filename().empty() || !Ours(entry.temporary))
        return false;
    if (!entry.backup.empty() && (!Ours(entry.backup) || entry.backup.parent_path() != folder))
        return false;
    if (entry.folder.empty()) return entry.temporary.parent_path() == folder;
    return Ours(entry.folder) && entry.folder.parent_path() == folder &&
           entry.temporary.parent_path() == entry.folder;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

#ifdef _WIN32
int OpenNew(const fs::path& path) {
    return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}
// Without locks, a journal untouched for long enough was left by a run that is gone.
bool LockOwn(int) {
    return true;
}
int OpenAbandoned(const fs::path& path) {
    std::error_code error;
    const auto changed = fs::last_write_time(path, error);
    if (error || changed > fs::file_time_type::clock::now() - FileSet::kAbandonedAfter) return -1;
    return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
bool WriteText(int file, std::string_view text) {
    return ::_write(file, text.data(), unsigned(text.size())) == int(text.size()) &&
           ::_commit(file) == 0;
}
long ReadText(int file, char* data, std::size_t size) {
    return ::_read(file, data, unsigned(size));
}
void Close(int file) {
    ::_close(file);
}
void SyncFolder(const fs::path&) {}
#else
int OpenNew(const fs::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}
bool LockOwn(int file) {
    return ::flock(file, LOCK_EX | LOCK_NB) == 0;
}
// A journal of ours whose lock is free, still under its name once locked: one made by someone
// else, or planted as a link, is never followed.
int OpenAbandoned(const fs::path& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return -1;
    struct stat opened {
    }, named{};
    if (::fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid() ||
        ::flock(file, LOCK_EX | LOCK_NB) != 0 || ::lstat(path.c_str(), &named) != 0 ||
        named.st_ino != opened.st_ino || named.st_dev != opened.st_dev) {
        ::close(file);
        return -1;
    }
    return file;
}
bool WriteText(int file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(file, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(std::size_t(written));
    }
    return ::fsync(file) == 0 || errno == EINVAL;
}
long ReadText(int file, char* data, std::size_t size) {
    ssize_t read;
    do {
        read = ::read(file, data, size);
    } while (read < 0 && errno == EINTR);
    return long(read);
}
void Close(int file) {
    ::close(file);
}
// The journal's name lasts across a crash only once its folder is flushed.
void SyncFolder(const fs::path& folder) {
    const int file = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    ::fsync(file);
    ::close(file);
}
#endif

std::string ReadAll(int file) {
    std::string text;
    char piece[4096];
    for (long read; (read = ReadText(file, piece, sizeof piece)) > 0;) {
        text.append(piece, std::size_t(read));
        if (text.size() > kLargestJournal) break;
    }
    return text;
}

void Recover(const fs::path& path) {
    const int file = OpenAbandoned(path);
    if (file < 0) return;
    const Record record = Parse(ReadAll(file));
    bool ended = true;
    if (record.complete) {
        for (const FileSetJournal::Entry& entry : record.entries) {
            if (!Plausible(entry)) {
                Close(file);
                return;
            }
        }
        if (!record.renaming) {
            FileSetJournal::Discard(record.entries);
        } else {
            bool allNew = true;
            for (const FileSetJournal::Entry& entry : record.entries)
                allNew = allNew && !Exists(entry.temporary);
            if (allNew) {
                FileSetJournal::Complete(record.entries);
            } else {
                ended = FileSetJournal::RollBack(record.entries);
            }
        }
    }
    // A journal cut short was left before any file of its set was made.
#ifdef _WIN32
    Close(file);  // Windows removes no file that is open
#endif
    if (ended) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
#ifndef _WIN32
    Close(file);
#endif
}

}  // namespace

FileSetJournal::FileSetJournal(const fs::path& folder, const std::vector<Entry>& entries,
                               const std::string& named) {
    std::string text(kHeader);
    for (const Entry& entry : entries) {
        for (const fs::path* field :
             {&entry.target, &entry.temporary, &entry.backup, &entry.folder})
            AppendField(text, *field);
    }
    text += kEnd;
    constexpr int kMostTries = 100;
    for (int tries = 0; tries < kMostTries && file_ < 0; ++tries) {
        path_ = folder / FromUtf8(FileSet::NewName(kExtension));
        file_ = OpenNew(path_);
        if (file_ < 0 && errno != EEXIST) break;
        // Another run that took this journal for an abandoned one before it was locked has it.
        if (file_ >= 0 && !LockOwn(file_)) {
            Close(file_);
            file_ = -1;
        }
    }
    if (file_ < 0) {
        throw EngineError::UnableToCreateFile(named, EngineError::SystemReason(errno));
    }
    if (!WriteText(file_, text)) {
        const int error = errno;
        Remove();
        throw EngineError::StreamWriteError(named, EngineError::SystemReason(error));
    }
    SyncFolder(folder.empty() ? "." : folder);
}

FileSetJournal::~FileSetJournal() {
    if (file_ >= 0) Close(file_);
}

void FileSetJournal::MarkRenaming() {
    if (!WriteText(file_, kRenaming))
        throw EngineError::StreamWriteError(Utf8(path_), EngineError::SystemReason(errno));
}

void FileSetJournal::Remove() {
    std::error_code ignored;
#ifdef _WIN32
    // Windows removes no file that is open; there a journal is never locked anyway.
    if (file_ >= 0) Close(file_);
    fs::remove(path_, ignored);
#else
    // Removed while still locked, so that no other run takes it for abandoned in between.
    fs::remove(path_, ignored);
    if (file_ >= 0) Close(file_);
#endif
    file_ = -1;
}

void FileSetJournal::RecoverAbandoned(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = Utf8(entry->path().filename());
        if (FileSet::IsOurs(name) && name.ends_with(kExtension)) Recover(entry->path());
    }
}

bool FileSetJournal::RollBack(const std::vector<Entry>& entries) {
    bool restored = true;
    for (const Entry& entry : entries) {
        if (Exists(entry.temporary)) continue;  // not renamed: the target is the old file
        std::error_code error;
        if (entry.backup.empty()) {
            fs::remove(entry.target, error);
        } else if (Exists(entry.backup)) {
            fs::rename(entry.backup, entry.target, error);
            restored = restored && !error;
        }
    }
    // The temporary files not renamed tell a later run that the set was not finished.
    if (!restored) return false;
    Discard(entries);
    return true;
}

void FileSetJournal::Discard(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        std::error_code ignored;
        fs::remove(entry.temporary, ignored);
        if (!entry.backup.empty()) fs::remove(entry.backup, ignored);
        if (!entry.folder.empty()) fs::remove_all(entry.folder, ignored);
    }
}

void FileSetJournal::Complete(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        std::error_code ignored;
        if (!entry.backup.empty()) fs::remove(entry.backup, ignored);
        if (!entry.folder.empty()) fs::remove_all(entry.folder, ignored);
    }
}

}  // namespace korvinta
