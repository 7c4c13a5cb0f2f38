#include "FileSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "EngineError.h"
#include "ExclusiveFile.h"
#include "TempDir.h"

using namespace korvinta;
namespace fs = std::filesystem;

using Names = std::vector<std::string>;

namespace {

Names FileNames(const TempDir& dir) {
    Names names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const auto name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

using Files = std::vector<std::pair<std::string, std::string>>;  // (path, bytes)

void WriteAll(const Files& files, const FileSet::Rename& rename = {}) {
    FileSet set;
    for (const auto& [path, bytes] : files) set.Add(path, bytes);
    if (rename) {
        set.WriteAll(rename);
    } else {
        set.WriteAll();
    }
}

std::string ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const EngineError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(FileSetTest, AFailedRenamePutsBackWhatStoodBefore) {
    struct Case {
        const char* name;
        bool oldFiles;
        int failingRename;  // 1 for the txt file, 2 for the csv file
    };
    for (const Case& c :
         {Case{"second fails, old files", true, 2}, Case{"second fails, no old files", false, 2},
          Case{"first fails, old files", true, 1}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.oldFiles) {
            dir.Write("plata.txt", "old txt");
            dir.Write("plata.csv", "old csv");
        }
        const Names before = FileNames(dir);
        int renames = 0;
        const FileSet::Rename failing = [&](const fs::path& from, const fs::path& to,
                                            std::error_code& error) {
            if (++renames == c.failingRename) {
                error = std::make_error_code(std::errc::io_error);
            } else {
                fs::rename(from, to, error);
            }
        };
        const std::string txt = dir / "plata.txt", csv = dir / "plata.csv";
        const std::string failed = c.failingRename == 1 ? txt : csv;
        EXPECT_EQ(ErrorOf([&] {
                      WriteAll({{txt, "new"}, {csv, "new"}}, failing);
                  }),
                  "Unable to create file \"" + failed + "\"");
        EXPECT_EQ(FileNames(dir), before);  // no temporary file, backup or new file left
        if (c.oldFiles) {
            EXPECT_EQ(TempDir::Read(txt), "old txt");
            EXPECT_EQ(TempDir::Read(csv), "old csv");
        }
    }
}

TEST(FileSetTest, ReplacesEveryFileAndLeavesNothingElse) {
    TempDir dir;
    dir.Write("plata.txt", "old txt");
    const std::string txt = dir / "plata.txt", csv = dir / "plata.csv";
    const std::string newTxt = "new txt", newCsv = "new csv";
    FileSet files;
    files.Add(txt, newTxt);
    files.Add(csv, newCsv);
    // A writer fills a file of its own choosing, as the workbook's library does.
    files.Add(dir / "plata.xlsx", [](const fs::path& temporary, const std::string&) {
        std::ofstream(temporary, std::ios::binary | std::ios::trunc) << "workbook";
    });
    files.WriteAll();
    EXPECT_EQ(TempDir::Read(txt), "new txt");
    EXPECT_EQ(TempDir::Read(csv), "new csv");
    EXPECT_EQ(TempDir::Read(dir / "plata.xlsx"), "workbook");
    EXPECT_EQ(FileNames(dir), (Names{"plata.csv", "plata.txt", "plata.xlsx"}));
}

TEST(FileSetTest, RemovesOnlyOurFilesLeftByAKilledRun) {
    TempDir dir;
    const auto hoursAgo = [&](const std::string& name, int hours) {
        dir.Write(name, "x");
        fs::last_write_time(dir.Path() / name,
                            fs::file_time_type::clock::now() - std::chrono::hours(hours));
    };
    hoursAgo(".korvinta-0123456789abcdef.tmp", 2);
    hoursAgo(".korvinta-fedcba9876543210.bak", 2);
    hoursAgo(".korvinta-00000000000000aa.tmp", 0);   // a run may still be writing it
    hoursAgo(".korvinta-ABCDEF0123456789.tmp", 2);   // not a name we make
    hoursAgo(".korvinta-0123456789abcdef.tmp~", 2);  // a copy someone made
    hoursAgo("notes.tmp", 2);
    fs::create_directory(dir.Path() / ".korvinta-1111111111111111.tmp");
    WriteAll({{dir / "plata.txt", "new"}});
    EXPECT_EQ(FileNames(dir),
              (Names{".korvinta-00000000000000aa.tmp", ".korvinta-0123456789abcdef.tmp~",
                     ".korvinta-1111111111111111.tmp", ".korvinta-ABCDEF0123456789.tmp",
                     "notes.tmp", "plata.txt"}));
}

#ifndef _WIN32
// As root, a table written over /dev/null or through a link to it would replace the device.
TEST(FileSetTest, NeverReplacesADeviceAFifoOrASocket) {
    const auto fifo = [](const fs::path& path) { return ::mkfifo(path.c_str(), 0666) == 0; };
    const auto socket = [](const fs::path& path) {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.native().copy(address.sun_path, sizeof address.sun_path - 1);
        const bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(s);
        return bound;
    };
    // A device of the kind of /dev/null, made here so that nothing of the system's is at stake.
    const auto device = [](const fs::path& path) {
        return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    };
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> make;
        bool throughLink;
    };
    for (const Case& c : {Case{"fifo", fifo, false}, Case{"link to a fifo", fifo, true},
                          Case{"socket", socket, false}, Case{"link to a socket", socket, true},
                          Case{"device", device, false}, Case{"link to a device", device, true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("plata.txt", "old txt");
        const fs::path special = dir.Path() / (c.throughLink ? "special" : "plata.csv");
        if (!c.make(special)) {
            std::cout << "cannot make a " << c.name << " here\n";
            continue;
        }
        if (c.throughLink) fs::create_symlink(special, dir.Path() / "plata.csv");
        const fs::file_type type = fs::status(special).type();
        const Names before = FileNames(dir);
        const std::string csv = dir / "plata.csv";
        EXPECT_EQ(ErrorOf([&] {
                      WriteAll({{dir / "plata.txt", "new"}, {csv, "new"}});
                  }),
                  "Unable to create file \"" + csv + "\"");
        EXPECT_EQ(fs::status(special).type(), type);
        EXPECT_EQ(TempDir::Read(dir / "plata.txt"), "old txt");
        EXPECT_EQ(FileNames(dir), before);
    }
}

TEST(ExclusiveFileTest, NeverFollowsOrReplacesWhatHoldsTheName) {
    TempDir dir;
    const std::string victim = dir.Write("victim", "kept");
    fs::create_symlink(victim, dir.Path() / "link");
    fs::create_symlink(dir.Path() / "missing", dir.Path() / "dangling");
    dir.Write("file", "kept");
    for (const char* name : {"link", "dangling", "file"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ExclusiveFile::Write(dir.Path() / name, "new"),
                  ExclusiveFile::Outcome::NameTaken);
    }
    EXPECT_EQ(TempDir::Read(victim), "kept");
    EXPECT_EQ(TempDir::Read(dir / "file"), "kept");
    EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
    EXPECT_EQ(ExclusiveFile::Write(dir.Path() / "no/folder", "new"),
              ExclusiveFile::Outcome::CannotCreate);
    EXPECT_EQ(ExclusiveFile::Write(dir.Path() / "new", "new"), ExclusiveFile::Outcome::Written);
    EXPECT_EQ(TempDir::Read(dir / "new"), "new");
}
#endif
