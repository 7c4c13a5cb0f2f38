/*
 * Tests FileSet, which replaces a group of files together or not at all, and ExclusiveFile, which
 * creates a file only under a name nothing holds. Each test works in its own TempDir. Most tests
 * pass a rename hook that fails, throws or changes the folder at a chosen call, then read the
 * folder's names and contents. They check that old files come back, that leftovers are removed,
 * and that a later run finishes a set a killed run left behind. Tests that need POSIX calls,
 * links, devices or file-size limits are built only outside Windows.
 */
#include "FileSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#ifndef _WIN32
#include <sys/resource.h>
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

// Sorted names of the folder's entries, with hidden ones included, so a leftover temporary file,
// backup or journal changes the result. Names are taken as UTF-8 bytes.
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

// An empty Rename tests false, so without a hook the set's own default WriteAll is used.
void WriteAll(const Files& files, const FileSet::Rename& rename = {}) {
    FileSet set;
    for (const auto& [path, bytes] : files) set.Add(path, bytes);
    if (rename) {
        set.WriteAll(rename);
    } else {
        set.WriteAll();
    }
}

// Builds the path from a u8string so the bytes are taken as UTF-8 whatever the narrow encoding.
// Only tests built outside Windows use it, hence [[maybe_unused]].
[[maybe_unused]] fs::path ToPath(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// Returns the EngineError's message, or "no error" when the step succeeds. Any other exception
// passes through.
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
        // Counts every call of the hook. On the chosen call it reports an I/O error without
        // renaming; on the others it does a real rename.
        const FileSet::Rename failing = [&](const fs::path& from, const fs::path& to,
                                            std::error_code& error) {
            if (++renames == c.failingRename) {
                error = std::make_error_code(std::errc::io_error);
            } else {
                fs::rename(from, to, error);
            }
        };
        const std::string txt = dir / "plata.txt", csv = dir / "plata.csv";
        // The error names the file whose rename failed.
        const std::string failed = c.failingRename == 1 ? txt : csv;
        EXPECT_EQ(ErrorOf([&] {
                      WriteAll({{txt, "new"}, {csv, "new"}}, failing);
                  }),
                  "Unable to create file \"" + failed + "\"");
        // In "second fails, no old files" the first rename did put a new plata.txt in place. An
        // empty folder afterwards shows that it was removed again.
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
    // The old plata.txt is replaced, and no journal, temporary file or backup remains.
    EXPECT_EQ(FileNames(dir), (Names{"plata.csv", "plata.txt", "plata.xlsx"}));
}

TEST(FileSetTest, RemovesOnlyOurFilesLeftByAKilledRun) {
    TempDir dir;
    const auto hoursAgo = [&](const std::string& name, int hours) {
        dir.Write(name, "x");
        // Backdates the file's modification time. Two hours is old enough for the clean-up; a file
        // made just now is not.
        fs::last_write_time(dir.Path() / name,
                            fs::file_time_type::clock::now() - std::chrono::hours(hours));
    };
    hoursAgo(".korvinta-0123456789abcdef.tmp", 2);
    hoursAgo(".korvinta-fedcba9876543210.bak", 2);   // a backup goes only with its set's journal
    hoursAgo(".korvinta-00000000000000aa.tmp", 0);   // a run may still be writing it
    hoursAgo(".korvinta-ABCDEF0123456789.tmp", 2);   // not a name we make
    hoursAgo(".korvinta-0123456789abcdef.tmp~", 2);  // a copy someone made
    hoursAgo(".korvinta-0123456789abcdef.csv", 2);   // the user's own
    hoursAgo("notes.tmp", 2);
    // A folder under a name the set could make must be left alone.
    fs::create_directory(dir.Path() / ".korvinta-1111111111111111.tmp");
    WriteAll({{dir / "plata.txt", "new"}});
    // Of all the names made, only ".korvinta-0123456789abcdef.tmp" is gone: lowercase hex digits,
    // the .tmp ending, a regular file and two hours old.
    EXPECT_EQ(FileNames(dir),
              (Names{".korvinta-00000000000000aa.tmp", ".korvinta-0123456789abcdef.csv",
                     ".korvinta-0123456789abcdef.tmp~", ".korvinta-1111111111111111.tmp",
                     ".korvinta-ABCDEF0123456789.tmp", ".korvinta-fedcba9876543210.bak",
                     "notes.tmp", "plata.txt"}));
}

namespace {

// Stands for the run's end by a kill: nothing of the set is tidied after it.
struct Killed {};

// A run of (txt, csv) killed just before its rename number `killedAt` (from 1).
void KilledRun(const TempDir& dir, int killedAt) {
    int renames = 0;
    try {
        WriteAll({{dir / "plata.txt", "new txt"}, {dir / "plata.csv", "new csv"}},
                 [&](const fs::path& from, const fs::path& to, std::error_code& error) {
                     if (++renames == killedAt) throw Killed{};
                     fs::rename(from, to, error);
                 });
        // Reached only if the hook was called fewer than killedAt times.
        ADD_FAILURE() << "not killed";
    } catch (const Killed&) {
    }
}

}  // namespace

TEST(FileSetTest, TheNextRunEndsASetWhoseRunWasKilled) {
#ifdef _WIN32
    GTEST_SKIP() << "without file locks a journal is taken for abandoned only after an hour";
#endif
    struct Case {
        const char* name;
        int killedAt;
        bool oldFiles;
    };
    for (const Case& c :
         {Case{"before the first rename", 1, true}, Case{"between the renames", 2, true},
          Case{"between the renames, no old files", 2, false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.oldFiles) {
            dir.Write("plata.txt", "old txt");
            dir.Write("plata.csv", "old csv");
        }
        KilledRun(dir, c.killedAt);
        // More names than the old files means some of the set's own files remained after the kill.
        EXPECT_GT(FileNames(dir).size(), c.oldFiles ? 2u : 0u);  // the set's files are there
        // Another design in the same folder: its run finds the set and puts the old files back.
        WriteAll({{dir / "other.txt", "other"}});
        if (c.oldFiles) {
            EXPECT_EQ(FileNames(dir), (Names{"other.txt", "plata.csv", "plata.txt"}));
            EXPECT_EQ(TempDir::Read(dir / "plata.txt"), "old txt");
            EXPECT_EQ(TempDir::Read(dir / "plata.csv"), "old csv");
        } else {
            // With no old files, the new plata.txt that the first rename put in place is removed
            // as well.
            EXPECT_EQ(FileNames(dir), (Names{"other.txt"}));
        }
    }
}

TEST(FileSetTest, LeavesTheSetOfARunStillGoingAlone) {
    TempDir dir;
    dir.Write("plata.txt", "old txt");
    int renames = 0;
    Names duringTheRun;
    // On its second rename the outer set runs a whole second set in the same folder. The second
    // set must see the first as alive and leave it alone.
    WriteAll({{dir / "plata.txt", "new txt"}, {dir / "plata.csv", "new csv"}},
             [&](const fs::path& from, const fs::path& to, std::error_code& error) {
                 if (++renames == 2) {
                     WriteAll({{dir / "other.txt", "other"}});
                     duringTheRun = FileNames(dir);
                 }
                 fs::rename(from, to, error);
             });
    // Five names: other.txt, the already replaced plata.txt, and the three listed here.
    EXPECT_EQ(duringTheRun.size(), 5u);  // with the set's journal, temporary file and backup
    EXPECT_EQ(TempDir::Read(dir / "plata.txt"), "new txt");
    EXPECT_EQ(TempDir::Read(dir / "plata.csv"), "new csv");
    // The outer set finished normally after the inner run, and nothing of it remains.
    EXPECT_EQ(FileNames(dir), (Names{"other.txt", "plata.csv", "plata.txt"}));
}

#ifndef _WIN32
TEST(FileSetTest, NeverRemovesABackupThatCouldNotBePutBack) {
    TempDir dir;
    dir.Write("plata.txt", "old txt");
    dir.Write("plata.csv", "old csv");
    int renames = 0;
    const FileSet::Rename failing = [&](const fs::path& from, const fs::path& to,
                                        std::error_code& error) {
        // The first call, for the txt file, is a real rename. The txt file is replaced and its
        // backup kept.
        if (++renames == 1) return fs::rename(from, to, error);
        // The txt file's place taken by a folder: its backup cannot go back.
        fs::remove(dir.Path() / "plata.txt");
        // Makes plata.txt a folder with a file inside, so renaming the backup onto that name
        // cannot succeed.
        dir.Write("plata.txt/blocker", "x");
        error = std::make_error_code(std::errc::io_error);
    };
    EXPECT_EQ(ErrorOf([&] {
                  WriteAll({{dir / "plata.txt", "new"}, {dir / "plata.csv", "new"}}, failing);
              }),
              "Unable to create file \"" + (dir / "plata.csv") + "\"");
    bool kept = false;
    for (const std::string& name : FileNames(dir)) {
        // The backup's name is not known, so any .bak holding the old txt bytes counts.
        kept = kept || (name.ends_with(".bak") && TempDir::Read(dir / name) == "old txt");
    }
    EXPECT_TRUE(kept);
    // The csv rename was the one that failed, so the old csv file was never replaced.
    EXPECT_EQ(TempDir::Read(dir / "plata.csv"), "old csv");

    // Once the place is free, the next run puts the backup back.
    fs::remove_all(dir.Path() / "plata.txt");
    // Any later run, even for another file, finds the kept backup and restores it.
    WriteAll({{dir / "other.txt", "other"}});
    EXPECT_EQ(TempDir::Read(dir / "plata.txt"), "old txt");
    EXPECT_EQ(FileNames(dir), (Names{"other.txt", "plata.csv", "plata.txt"}));
}

// The message keeps its words; the system's reason follows it.
TEST(FileSetTest, SaysWhyAFileCouldNotBeWritten) {
    TempDir dir;
    dir.Write("notes", "a file, not a folder");
    // A path whose parent is a regular file fails with ENOTDIR, and its text is "Not a directory".
    const std::string inFile = dir / "notes/plata.txt";
    try {
        WriteAll({{inFile, "new"}});
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), ("Unable to create file \"" + inFile + "\"").c_str());
        // The message stays "Unable to create file"; the system's reason comes separately from
        // ReasonLine.
        EXPECT_EQ(e.ReasonLine(), "Причина: Not a directory");
    }
    // A 300-byte name is longer than a file name may be on common file systems, so creating it
    // fails with ENAMETOOLONG.
    const std::string tooLong = dir / (std::string(300, 'x') + ".txt");  // a long variant name
    try {
        WriteAll({{tooLong, "new"}});
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.ReasonLine(), "Причина: File name too long");
    }

    // A file-size limit the bytes do not fit, as a full disk would.
    const std::string txt = dir.Write("plata.txt", "old");
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with EFBIG instead.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    tight.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &tight);
    std::string error, reason;
    try {
        // 4096 bytes against a 1024-byte limit, so the write into the temporary file fails
        // partway.
        WriteAll({{txt, std::string(4096, 'x')}});
    } catch (const EngineError& e) {
        error = e.what();
        reason = e.ReasonLine();
    }
    // Restores the limit and signal before the checks, so later tests write normally.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(error, "Stream write error");
    // For a failed write the reason also names the file being written.
    EXPECT_EQ(reason, "Причина: File too large (файл \"" + txt + "\")");
    EXPECT_EQ(TempDir::Read(txt), "old");
    // The partly written temporary file is removed and the old file is untouched.
    EXPECT_EQ(FileNames(dir), (Names{"notes", "plata.txt"}));
}

// As editors do: a table file the user made private stays private.
TEST(FileSetTest, AReplacedFileKeepsItsPermissions) {
    TempDir dir;
    const std::string txt = dir.Write("plata.txt", "old txt");
    constexpr fs::perms mode = fs::perms::owner_read | fs::perms::owner_write |
                               fs::perms::others_read;  // 0604: no umask gives it
    // Sets the mode explicitly on the old file; the next check expects the new file to carry the
    // same mode.
    fs::permissions(ToPath(txt), mode);
    WriteAll({{txt, "new"}});
    EXPECT_EQ(fs::status(ToPath(txt)).permissions(), mode);
    EXPECT_EQ(TempDir::Read(txt), "new");
}

// A second name for the old file, not a copy read through memory: a file of any size costs
// nothing to keep.
TEST(FileSetTest, BacksTheOldFileUpWithoutCopyingIt) {
    TempDir dir;
    const std::string txt = dir.Write("plata.txt", "old txt");
    bool linked = false;
    // The hook runs before the rename that puts the new file in place. At that moment the backup
    // already exists and can be compared with the old file.
    WriteAll({{txt, "new"}}, [&](const fs::path& from, const fs::path& to, std::error_code& error) {
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            if (entry.path().extension() == ".bak")
                linked = fs::equivalent(entry.path(), ToPath(txt));
        }
        fs::rename(from, to, error);
    });
    EXPECT_TRUE(linked);
}

// The workbook's library reopens its file by name and keeps working files: it is given a folder
// nobody else can plant a link in.
TEST(FileSetTest, AWriterWritesInAFolderOfItsOwn) {
    TempDir dir;
    FileSet files;
    fs::perms folderMode{};
    files.Add(dir / "plata.xlsx", [&](const fs::path& temporary, const std::string&) {
        // Records the mode of the folder that holds the writer's temporary file.
        folderMode = fs::status(temporary.parent_path()).permissions();
        // An extra working file left in that folder by the writer must not outlive the set.
        std::ofstream(temporary.parent_path() / "working") << "x";
        std::ofstream(temporary, std::ios::binary | std::ios::trunc) << "workbook";
    });
    files.WriteAll();
    // owner_all is 0700: only the owner may read, write or enter the folder.
    EXPECT_EQ(folderMode, fs::perms::owner_all);
    EXPECT_EQ(TempDir::Read(dir / "plata.xlsx"), "workbook");
    // The writer's folder, the working file inside it and the temporary name are all gone.
    EXPECT_EQ(FileNames(dir), (Names{"plata.xlsx"}));
}
#endif

#ifndef _WIN32
// As root, a table written over /dev/null or through a link to it would replace the device.
TEST(FileSetTest, NeverReplacesADeviceAFifoOrASocket) {
    const auto fifo = [](const fs::path& path) { return ::mkfifo(path.c_str(), 0666) == 0; };
    const auto socket = [](const fs::path& path) {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path was zeroed by value-initialisation, and copying at most its size minus one
        // keeps it zero-terminated.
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
        // A case the system refuses, such as mknod without the privilege for it, is reported and
        // skipped.
        if (!c.make(special)) {
            std::cout << "cannot make a " << c.name << " here\n";
            continue;
        }
        // In the link cases plata.csv is a symlink to the special file, which keeps its own name.
        if (c.throughLink) fs::create_symlink(special, dir.Path() / "plata.csv");
        // fs::status follows links, so this is the special file's own type. It must be the same
        // after the failed write.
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

// The backup where the file system has no links: copied a piece at a time, every byte.
TEST(ExclusiveFileTest, CopiesAFileOfSeveralPiecesWhole) {
    TempDir dir;
    // 3 MiB and 5 bytes of varied values, zeros included, so a piece dropped, repeated or written
    // out of order changes the copy.
    std::string bytes(3 * 1024 * 1024 + 5, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 % 251);
    const std::string from = dir.Write("from", bytes);
    EXPECT_EQ(ExclusiveFile::Copy(ToPath(from), dir.Path() / "to"),
              ExclusiveFile::Outcome::Written);
    EXPECT_EQ(TempDir::Read(dir / "to"), bytes);
    // The destination now exists, so a second copy is refused and nothing is overwritten.
    EXPECT_EQ(ExclusiveFile::Copy(ToPath(from), dir.Path() / "to"),
              ExclusiveFile::Outcome::NameTaken);
    EXPECT_EQ(ExclusiveFile::Copy(dir.Path() / "missing", dir.Path() / "other"),
              ExclusiveFile::Outcome::CannotCreate);
    // A failed copy leaves no empty or partial destination file.
    EXPECT_FALSE(fs::exists(dir.Path() / "other"));
}

TEST(ExclusiveFileTest, NeverFollowsOrReplacesWhatHoldsTheName) {
    TempDir dir;
    const std::string victim = dir.Write("victim", "kept");
    fs::create_symlink(victim, dir.Path() / "link");
    fs::create_symlink(dir.Path() / "missing", dir.Path() / "dangling");
    dir.Write("file", "kept");
    // Each name is held by something: a link to a file, a link to nothing, or a file. All three
    // are refused the same way.
    for (const char* name : {"link", "dangling", "file"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ExclusiveFile::Write(dir.Path() / name, "new"),
                  ExclusiveFile::Outcome::NameTaken);
    }
    EXPECT_EQ(TempDir::Read(victim), "kept");
    EXPECT_EQ(TempDir::Read(dir / "file"), "kept");
    // A dangling link is not followed either, so its target is never created.
    EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
    // A missing parent folder is CannotCreate, which is distinct from a name that is taken.
    EXPECT_EQ(ExclusiveFile::Write(dir.Path() / "no/folder", "new"),
              ExclusiveFile::Outcome::CannotCreate);
    EXPECT_EQ(ExclusiveFile::Write(dir.Path() / "new", "new"), ExclusiveFile::Outcome::Written);
    EXPECT_EQ(TempDir::Read(dir / "new"), "new");
}
#endif
