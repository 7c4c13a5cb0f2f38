#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Path text is split on the text alone: '\' and '/' separate folders, ':' ends a drive.
namespace korvinta {

std::string FileNamePart(std::string_view path);
// Up to and including the last separator; empty when there is none.
std::string FolderPart(std::string_view path);
// The folder less its final separator, which a drive root (D:\) or a doubled separator keeps.
std::string FolderWithoutSeparator(std::string_view path);
// From the last dot of the file-name part, dot included; ".pro" alone has none.
std::string Extension(std::string_view path);
// The path less its extension, followed by "." (amp.pro -> amp., amp -> amp.).
std::string BaseName(std::string_view path);

// The file name in the folder, a separator between them unless the folder ends with one.
std::string InFolder(std::string_view folder, std::string_view name);

// The operating system's path for UTF-8 text named by the user: on POSIX a '\' is part of a name.
std::filesystem::path ToFsPath(std::string_view path);
// True when the path names a regular file, after following links: a folder, a FIFO, a socket or
// a device is no file to read.
bool FileExists(std::string_view path);
// The same file on disk gives the same text, whatever path led to it; on Windows, whatever the
// letter case.
std::string FileIdentity(const std::string& path);
// FileExists and FileIdentity at once, at the cost of one system call where the system allows:
// false when the path names no regular file, else true with identity set.
bool RegularFileIdentity(const std::string& path, std::string& identity);
// The whole file's bytes, read into buffer's memory when it is large enough; throws
// EngineError::UnableToOpenFile.
std::vector<char> ReadFileBytes(const std::string& path, std::vector<char> buffer = {});
// A file's bytes in memory that was not filled before the file was read into it.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::size_t capacity = 0;
};
// The same into such memory, buffer's own when it is large enough.
FileBytes ReadFileBytes(const std::string& path, FileBytes buffer);

}  // namespace korvinta
