/*
 * Creates files that must not exist yet, either from a block of bytes or as a copy of another
 * file, and flushes existing files to disk. Small wrappers give Windows and POSIX the same open,
 * partial write, read, flush and close calls. WriteNew holds the shared sequence: exclusive
 * create, fill, flush and close. On any failure it removes the file it created and throws with the
 * first error. Write and Copy supply the fill step, while Flush stands apart and returns errno
 * values instead of throwing.
 */
#include "ExclusiveFile.h"

#include <cerrno>
#include <functional>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "EngineError.h"

namespace korvinta {
namespace {

#ifdef _WIN32
int OpenNew(const std::filesystem::path& path) {
    // _O_EXCL with _O_CREAT fails when the name already exists, which WriteNew maps to NameTaken.
    return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}
int OpenToRead(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
bool WriteSome(int file, const char*& data, std::size_t& left) {
    // _write takes an unsigned count, so large buffers go out in 1 GiB chunks; the loop in
    // WriteAllBytes sends the rest.
    const unsigned chunk = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
    const int written = ::_write(file, data, chunk);
    if (written <= 0) return false;
    data += written;
    left -= static_cast<std::size_t>(written);
    return true;
}
long ReadSome(int file, char* data, std::size_t size) {
    // Callers pass at most 1 MiB, so the cast keeps the size.
    return ::_read(file, data, static_cast<unsigned>(size));
}
bool FlushDescriptor(int file) {
    return ::_commit(file) == 0;
}
bool Close(int file) {
    return ::_close(file) == 0;
}
int OpenToFlush(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}
#else
int OpenNew(const std::filesystem::path& path) {
    // O_EXCL fails with EEXIST on an existing name, and O_NOFOLLOW refuses a symbolic link as the
    // last path component. The mode is reduced by the process umask.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}
int OpenToRead(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}
bool WriteSome(int file, const char*& data, std::size_t& left) {
    const ssize_t written = ::write(file, data, left);
    // An interrupted write counts as progress of zero bytes, so WriteAllBytes tries again.
    if (written < 0) return errno == EINTR;
    if (written == 0) {
        errno = ENOSPC;  // a write that takes nothing has run out of room
        return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
    return true;
}
long ReadSome(int file, char* data, std::size_t size) {
    ssize_t read;
    // A read interrupted by a signal is retried; end of file gives 0 and any other error gives -1.
    do {
        read = ::read(file, data, size);
    } while (read < 0 && errno == EINTR);
    return static_cast<long>(read);
}
// A file system that cannot flush (EINVAL) has nothing more to give.
bool FlushDescriptor(int file) {
    return ::fsync(file) == 0 || errno == EINVAL;
}
bool Close(int file) {
    return ::close(file) == 0;
}
int OpenToFlush(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
}
#endif

// Creates the file and lets `fill` write into it; flushed to disk and closed after. fill returns
// false, errno set, when it fails.
ExclusiveFile::Outcome WriteNew(const std::filesystem::path& path,
                                const std::function<bool(int file)>& fill) {
    const int file = OpenNew(path);
    if (file < 0) {
        // Any other open failure, such as a missing directory or no permission, is reported as
        // CannotCreate.
        return errno == EEXIST ? ExclusiveFile::Outcome::NameTaken
                               : ExclusiveFile::Outcome::CannotCreate;
    }
    // A rename after a crash must find the bytes on disk, not an empty file.
    bool written = fill(file) && FlushDescriptor(file);
    // errno is saved before Close, which may change it; when fill fails, the flush is skipped.
    int error = written ? 0 : errno;
    // A close error counts only when fill and flush succeeded, so the first failure is the one
    // reported.
    if (!Close(file) && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::error_code ignored;
        // The partial file is removed, and a failure to remove it is ignored so that the write
        // error is the one thrown.
        std::filesystem::remove(path, ignored);
        throw EngineError::StreamWriteError({}, EngineError::SystemReason(error));
    }
    return ExclusiveFile::Outcome::Written;
}

bool WriteAllBytes(int file, const char* data, std::size_t left) {
    bool written = true;
    while (written && left > 0) written = WriteSome(file, data, left);
    return written;
}

}  // namespace

ExclusiveFile::Outcome ExclusiveFile::Write(const std::filesystem::path& path,
                                            std::string_view bytes) {
    return WriteNew(path,
                    [&](int file) { return WriteAllBytes(file, bytes.data(), bytes.size()); });
}

ExclusiveFile::Outcome ExclusiveFile::Copy(const std::filesystem::path& from,
                                           const std::filesystem::path& path) {
    const int source = OpenToRead(from);
    // An unreadable source is reported as CannotCreate, the same outcome as a failed create.
    if (source < 0) return Outcome::CannotCreate;
    try {
        const Outcome outcome = WriteNew(path, [&](int file) {
            // One 1 MiB buffer is allocated per copy and reused for every read.
            std::vector<char> piece(1 << 20);
            for (;;) {
                const long read = ReadSome(source, piece.data(), piece.size());
                // A read error fails the fill with errno set, and a read of 0 means the whole
                // source has been copied.
                if (read < 0) return false;
                if (read == 0) return true;
                if (!WriteAllBytes(file, piece.data(), std::size_t(read))) return false;
            }
        });
        // The source is closed on the normal path and before rethrowing; the result of that close
        // is ignored.
        Close(source);
        return outcome;
    } catch (...) {
        Close(source);
        throw;
    }
}

int ExclusiveFile::Flush(const std::filesystem::path& path) {
    // Opening for writing needs write permission on the file.
    const int file = OpenToFlush(path);
    if (file < 0) return errno;
    const int error = FlushDescriptor(file) ? 0 : errno;
    // Returns 0 on success, else an errno value; a flush error takes precedence over a close
    // error.
    if (!Close(file) && error == 0) return errno;
    return error;
}

}  // namespace korvinta
