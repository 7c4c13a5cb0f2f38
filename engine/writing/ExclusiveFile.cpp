#include "ExclusiveFile.h"

#include <cerrno>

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
    return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}
bool WriteSome(int file, const char*& data, std::size_t& left) {
    const unsigned chunk = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
    const int written = ::_write(file, data, chunk);
    if (written <= 0) return false;
    data += written;
    left -= static_cast<std::size_t>(written);
    return true;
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
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}
bool WriteSome(int file, const char*& data, std::size_t& left) {
    const ssize_t written = ::write(file, data, left);
    if (written < 0) return errno == EINTR;
    if (written == 0) return false;
    data += written;
    left -= static_cast<std::size_t>(written);
    return true;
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

}  // namespace

ExclusiveFile::Outcome ExclusiveFile::Write(const std::filesystem::path& path,
                                            std::string_view bytes) {
    const int file = OpenNew(path);
    if (file < 0) return errno == EEXIST ? Outcome::NameTaken : Outcome::CannotCreate;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    bool written = true;
    while (written && left > 0) written = WriteSome(file, data, left);
    // A rename after a crash must find the bytes on disk, not an empty file.
    written = written && FlushDescriptor(file);
    if (!Close(file) || !written) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw EngineError::StreamWriteError();
    }
    return Outcome::Written;
}

bool ExclusiveFile::Flush(const std::filesystem::path& path) {
    const int file = OpenToFlush(path);
    if (file < 0) return false;
    const bool flushed = FlushDescriptor(file);
    return Close(file) && flushed;
}

}  // namespace korvinta
