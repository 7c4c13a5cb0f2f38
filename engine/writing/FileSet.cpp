#include "FileSet.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#include "EngineError.h"
#include "FileNames.h"

namespace korvinta {
namespace {

namespace fs = std::filesystem;

// A file of the same folder as its target, removed unless it has replaced the target.
struct PendingFile {
    std::string path;  // the target as named, for error texts
    fs::path target;
    fs::path temporary;
};

// A link is replaced through the file it names, so the link stays; that file need not exist yet.
fs::path WriteTarget(const std::string& path) {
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
    std::error_code error;
    if (!fs::is_regular_file(target, error)) return true;
    return std::ofstream(target, std::ios::binary | std::ios::app).is_open();
}

fs::path TemporaryBeside(const fs::path& target) {
    static std::mt19937_64 random{std::random_device{}()};
    const fs::path folder = target.parent_path();
    for (;;) {
        char name[32];
        std::snprintf(name, sizeof name, ".korvinta-%016llx.tmp",
                      static_cast<unsigned long long>(random()));
        fs::path temporary = folder / name;
        std::error_code error;
        if (!fs::exists(fs::symlink_status(temporary, error))) return temporary;
    }
}

class PendingFiles {
public:
    ~PendingFiles() {
        for (const PendingFile& file : files_) {
            std::error_code ignored;
            if (!file.temporary.empty()) fs::remove(file.temporary, ignored);
        }
    }
    void Write(const std::string& path, const FileSet::Writer& writer) {
        PendingFile& file = files_.emplace_back(PendingFile{path, {}, {}});
        try {
            file.target = WriteTarget(path);
            std::error_code error;
            if (fs::is_directory(file.target, error) || !Writable(file.target)) {
                throw EngineError::UnableToCreateFile(path);
            }
            file.temporary = TemporaryBeside(file.target);
        } catch (const EngineError&) {
            throw;
        } catch (const std::exception&) {
            // A path the system cannot take is a file that cannot be created.
            throw EngineError::UnableToCreateFile(path);
        }
        writer(file.temporary, path);
        KeepPermissions(file);
    }
    void ReplaceTargets() {
        for (PendingFile& file : files_) {
            std::error_code error;
            fs::rename(file.temporary, file.target, error);
            if (error) throw EngineError::UnableToCreateFile(file.path);
            file.temporary.clear();
        }
    }

private:
    static void KeepPermissions(const PendingFile& file) {
        std::error_code error;
        const fs::file_status old = fs::status(file.target, error);
        if (!error && fs::is_regular_file(old)) {
            fs::permissions(file.temporary, old.permissions(), error);
        }
    }

    std::vector<PendingFile> files_;
};

void WriteBytes(const fs::path& temporary, const std::string& path, const std::string& bytes) {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw EngineError::UnableToCreateFile(path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw EngineError::StreamWriteError();
}

}  // namespace

void FileSet::Add(std::string path, Writer writer) {
    files_.emplace_back(std::move(path), std::move(writer));
}

void FileSet::Add(std::string path, const std::string& bytes) {
    Add(std::move(path), [&bytes](const fs::path& temporary, const std::string& name) {
        WriteBytes(temporary, name, bytes);
    });
}

void FileSet::WriteAll() const {
    PendingFiles pending;
    for (const auto& [path, writer] : files_) pending.Write(path, writer);
    pending.ReplaceTargets();
}

}  // namespace korvinta
