#include "FileNames.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "EngineError.h"

namespace korvinta {
namespace {

bool IsFolderSeparator(char c) {
    return c == '\\' || c == '/';
}
bool IsSeparator(char c) {
    return IsFolderSeparator(c) || c == ':';
}

#ifdef _WIN32
// Windows file systems match names without case: upper-case the UTF-16 text as they do, letter by
// letter, Cyrillic included.
std::wstring WithoutCase(const std::wstring& text) {
    if (text.empty()) return text;
    std::wstring upper(text.size(), L'\0');
    const int size = static_cast<int>(text.size());
    const int mapped = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), size,
                                     upper.data(), size, nullptr, nullptr, 0);
    return mapped == size ? upper : text;
}
#endif

std::size_t FileNameStart(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) return i;
    }
    return 0;
}

}  // namespace

std::string FileNamePart(std::string_view path) {
    return std::string(path.substr(FileNameStart(path)));
}

std::string FolderPart(std::string_view path) {
    return std::string(path.substr(0, FileNameStart(path)));
}

std::string FolderWithoutSeparator(std::string_view path) {
    std::string folder = FolderPart(path);
    const std::size_t n = folder.size();
    if (n > 0 && IsFolderSeparator(folder[n - 1]) && !(n >= 2 && IsSeparator(folder[n - 2])) &&
        n != 1) {
        folder.pop_back();
    }
    return folder;
}

std::string InFolder(std::string_view folder, std::string_view name) {
#ifdef _WIN32
    constexpr char kSeparator = '\\';
#else
    constexpr char kSeparator = '/';
#endif
    std::string path(folder);
    if (!path.empty() && !IsSeparator(path.back())) path += kSeparator;
    return path.append(name);
}

std::string Extension(std::string_view path) {
    const std::string_view name = path.substr(FileNameStart(path));
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return std::string(name.substr(dot));
}

std::string BaseName(std::string_view path) {
    const std::string extension = Extension(path);
    return std::string(path.substr(0, path.size() - extension.size())) + ".";
}

std::filesystem::path ToFsPath(std::string_view path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

bool FileExists(std::string_view path) {
    if (path.empty()) return false;
    try {
        std::error_code error;
        const auto status = std::filesystem::status(ToFsPath(path), error);
        return !error && std::filesystem::is_regular_file(status);
    } catch (const std::exception&) {
        return false;  // text that is no valid path names no file
    }
}

#ifndef _WIN32
namespace {

// A file's device and inode, which no other file shares while it exists.
std::string DeviceAndInode(const struct stat& status) {
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

}  // namespace
#endif

std::string FileIdentity(const std::string& path) {
    std::error_code error;
    const auto fsPath = ToFsPath(path);
#ifndef _WIN32
    struct stat status {};
    if (!path.empty() && ::stat(fsPath.c_str(), &status) == 0) return DeviceAndInode(status);
    // A file yet to be made is known by its path, which no file read can share.
    const std::u8string absolute =
        std::filesystem::absolute(fsPath, error).lexically_normal().u8string();
    return std::string(absolute.begin(), absolute.end());
#else
    auto canonical = std::filesystem::canonical(fsPath, error);
    if (error) canonical = std::filesystem::absolute(fsPath, error).lexically_normal();
    canonical = WithoutCase(canonical.native());
    const std::u8string text = canonical.u8string();
    return std::string(text.begin(), text.end());
#endif
}

bool RegularFileIdentity(const std::string& path, std::string& identity) {
#ifndef _WIN32
    struct stat status {};
    if (path.empty() || ::stat(ToFsPath(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    identity = DeviceAndInode(status);
    return true;
#else
    if (!FileExists(path)) return false;
    identity = FileIdentity(path);
    return true;
#endif
}

namespace {

// Reads the whole file into the memory room(size) gives for its size; returns the bytes read,
// fewer when the file shrank meanwhile. Throws EngineError::UnableToOpenFile.
template <class Room>
std::size_t ReadWholeFile(const std::string& path, Room room) {
#ifndef _WIN32
    // open, fstat, read, close: a stream would add three seeks, which tell on many small sheets.
    const int fd = ::open(ToFsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EngineError::UnableToOpenFile(path);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size < 0) {
        ::close(fd);
        throw EngineError::UnableToOpenFile(path);
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    char* data = nullptr;
    try {
        data = room(size);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        throw EngineError::OutOfMemoryReading(path);
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            throw EngineError::UnableToOpenFile(path);
        }
        if (got == 0) break;  // the file shrank meanwhile
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return done;
#else
    std::ifstream in;
    try {
        in.open(ToFsPath(path), std::ios::binary | std::ios::ate);
    } catch (const std::exception&) {
        // A path the system cannot take is a file that cannot be opened.
    }
    if (!in) throw EngineError::UnableToOpenFile(path);
    const std::streamoff size = in.tellg();
    if (size < 0) throw EngineError::UnableToOpenFile(path);
    char* data = nullptr;
    try {
        data = room(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        throw EngineError::OutOfMemoryReading(path);
    }
    in.seekg(0);
    if (size > 0 && !in.read(data, size)) throw EngineError::UnableToOpenFile(path);
    return static_cast<std::size_t>(size);
#endif
}

}  // namespace

std::vector<char> ReadFileBytes(const std::string& path, std::vector<char> buffer) {
    const std::size_t size = ReadWholeFile(path, [&](std::size_t bytes) {
        buffer.resize(bytes);
        return buffer.data();
    });
    buffer.resize(size);
    return buffer;
}

FileBytes ReadFileBytes(const std::string& path, FileBytes buffer) {
    buffer.size = ReadWholeFile(path, [&](std::size_t bytes) {
        // Not zero-filled: the file's bytes are the first to touch each page.
        if (bytes > buffer.capacity) {
            buffer.data.reset();
            buffer.data = std::make_unique_for_overwrite<char[]>(bytes);
            buffer.capacity = bytes;
        }
        return buffer.data.get();
    });
    return buffer;
}

}  // namespace korvinta
