/*
 * Checks the path-text helpers over both kinds of separator. It then checks FileExists,
 * FileIdentity and ReadFileBytes against real files made in a TempDir.
 */
#include "FileNames.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "EngineError.h"
#include "TempDir.h"

using namespace korvinta;

struct PathCase {
    // One path and the five texts expected from it, in the order SplitsPathText compares them.
    std::string path, fileName, folder, folderWithoutSeparator, extension, baseName;
};

class FileNamesTest : public testing::TestWithParam<PathCase> {};

TEST_P(FileNamesTest, SplitsPathText) {
    const PathCase& c = GetParam();
    EXPECT_EQ(FileNamePart(c.path), c.fileName);
    EXPECT_EQ(FolderPart(c.path), c.folder);
    EXPECT_EQ(FolderWithoutSeparator(c.path), c.folderWithoutSeparator);
    EXPECT_EQ(Extension(c.path), c.extension);
    EXPECT_EQ(BaseName(c.path), c.baseName);
}

// Either a slash or a backslash ends the folder part, which keeps its separator.
// FolderWithoutSeparator drops one trailing separator, except after a drive colon, after another
// separator or at the start, as in "D:\", "a//" and "/". Extension is "" when the name's only dot
// starts it, as in ".pro". BaseName always ends in a dot, so "" gives ".".
INSTANTIATE_TEST_SUITE_P(
    Paths, FileNamesTest,
    testing::Values(
        PathCase{R"(D:\boards\amp.pro)", "amp.pro", R"(D:\boards\)", R"(D:\boards)", ".pro",
                 R"(D:\boards\amp.)"},
        PathCase{R"(D:\amp.sch)", "amp.sch", R"(D:\)", R"(D:\)", ".sch", R"(D:\amp.)"},
        PathCase{"D:amp.sch", "amp.sch", "D:", "D:", ".sch", "D:amp."},
        PathCase{"/home/u/a.b/amp", "amp", "/home/u/a.b/", "/home/u/a.b", "", "/home/u/a.b/amp."},
        PathCase{"/home/u/.pro", ".pro", "/home/u/", "/home/u", "", "/home/u/.pro."},
        PathCase{"mixed\\dir/x.tar.gz", "x.tar.gz", "mixed\\dir/", "mixed\\dir", ".gz",
                 "mixed\\dir/x.tar."},
        PathCase{"//server/x.sch", "x.sch", "//server/", "//server", ".sch", "//server/x."},
        PathCase{"a//x", "x", "a//", "a//", "", "a//x."},
        PathCase{"amp.pro", "amp.pro", "", "", ".pro", "amp."},
        PathCase{"/x.pro", "x.pro", "/", "/", ".pro", "/x."}, PathCase{"", "", "", "", "", "."}));

TEST(FileExistsTest, TrueOnlyForFilesThatAreNoFolders) {
    const std::string here = KORVINTA_TEST_DATA;
    EXPECT_TRUE(FileExists(here + "/hierarchy/board.sch"));
    EXPECT_FALSE(FileExists(here + "/hierarchy"));
    EXPECT_FALSE(FileExists(here + "/hierarchy/missing.sch"));
    EXPECT_FALSE(FileExists(""));
}

TEST(FileIdentityTest, OneFileWhateverThePathThatLeadsToIt) {
    TempDir dir;
    const std::string file = dir.Write("Мои проекты/Плата 1.sch", "");
    dir.Write("Мои проекты/other.sch", "");
    const std::string identity = FileIdentity(file);
    EXPECT_EQ(identity, FileIdentity(dir / "Мои проекты/../Мои проекты/./Плата 1.sch"));
    EXPECT_NE(identity, FileIdentity(dir / "Мои проекты/other.sch"));
    EXPECT_NE(identity, FileIdentity(dir / "Мои проекты/missing.sch"));
#ifdef _WIN32
    // On Windows, names that differ only in letter case, Cyrillic included, lead to the same file.
    EXPECT_EQ(identity, FileIdentity(dir / "МОИ ПРОЕКТЫ/плата 1.SCH"));
#endif
}

#ifndef _WIN32
TEST(FileExistsTest, CountsOnlyRegularFilesAfterFollowingLinks) {
    TempDir dir;
    const auto at = [&](const char* name) { return dir.Path() / name; };
    dir.Write("file.sch", "x");
    // A named pipe is not a regular file, so FileExists must refuse it, directly and through a
    // link.
    ASSERT_EQ(mkfifo((dir / "fifo.sch").c_str(), 0600), 0);
    std::filesystem::create_symlink(at("file.sch"), at("link.sch"));
    std::filesystem::create_symlink(at("gone.sch"), at("dangling.sch"));
    std::filesystem::create_symlink(at("fifo.sch"), at("fifo-link.sch"));
    EXPECT_TRUE(FileExists(dir / "link.sch"));
    EXPECT_FALSE(FileExists(dir / "fifo.sch"));
    EXPECT_FALSE(FileExists(dir / "fifo-link.sch"));
    EXPECT_FALSE(FileExists(dir / "dangling.sch"));
    // /dev/null is a character device, which FileExists also refuses.
    EXPECT_FALSE(FileExists("/dev/null"));
}
#endif

// A file larger than memory (a sparse one costs no disk) is refused in words, naming it.
#if defined(__SANITIZE_ADDRESS__)
#define KORVINTA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVINTA_ASAN 1
#endif
#endif

// The test needs the request for all 2^42 bytes to fail, so it is skipped wherever that cannot
// happen.
TEST(ReadFileBytesTest, AFileBeyondMemoryIsNamedInTheError) {
#ifdef KORVINTA_ASAN
    GTEST_SKIP() << "AddressSanitizer ends the program at such a request instead of refusing it";
#endif
    // Where memory is promised whatever is asked, the bytes would be filled in instead.
    if (TempDir::Read("/proc/sys/vm/overcommit_memory").starts_with("1"))
        GTEST_SKIP() << "this system grants any allocation";
    TempDir dir;
    const std::string huge = dir.Write("huge.kicad_pro", "");
    std::error_code error;
    // 1 << 42 is 4,398,046,511,104 bytes.
    std::filesystem::resize_file(dir.Path() / "huge.kicad_pro", std::uintmax_t(1) << 42, error);
    if (error) GTEST_SKIP() << "no sparse file of 4 TB here: " << error.message();
    try {
        ReadFileBytes(huge);
        // Reaching this line means ReadFileBytes returned data instead of throwing.
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()), "Недостаточно памяти для чтения файла \"" + huge + "\"");
    }
}
