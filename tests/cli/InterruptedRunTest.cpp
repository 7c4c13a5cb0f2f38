// Runs korvinta-cli writing its four files and ends it at random moments, by a kill (then another
// run in the folder) or by SIGTERM/SIGINT: the files must be all the old ones or all the new ones,
// and nothing of ours may stay behind.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

#include "../engine/TempDir.h"
#include "QuietChild.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using Files = std::map<std::string, std::string>;  // name → bytes

const std::vector<std::string> kSet = {"board.txt", "board.csv", "board.xlsx", "board ПЭ3.pdf"};

// A KiCad 5 schematic of `parts` resistors, all of the value given.
std::string Schematic(int parts, const std::string& value) {
    std::string text =
        "EESchema Schematic File Version 4\nEELAYER 30 0\nEELAYER END\n$Descr A4 11693 8268\n"
        "encoding utf-8\nSheet 1 1\nTitle \"\"\nDate \"\"\nRev \"\"\nComp \"\"\nComment1 \"\"\n"
        "Comment2 \"\"\nComment3 \"\"\nComment4 \"\"\n$EndDescr\n";
    for (int i = 1; i <= parts; ++i) {
        const std::string name = "R" + std::to_string(i);
        text += "$Comp\nL Device:R " + name + "\nU 1 1 5D" + std::to_string(100000 + i) +
                "\nP 1000 1000\nF 0 \"" + name + "\" H 1050 1000 50  0000 L CNN\nF 1 \"" + value +
                std::to_string(i % 97) +
                "\" H 1050 900 50  0000 L CNN\n\t1    1000 1000\n\t1    0    0    -1  \n$EndComp\n";
    }
    return text + "$EndSCHEMATC\n";
}

pid_t Start(const fs::path& design) {
    std::vector<std::string> arguments = {KORVINTA_CLI, "--xlsx", design.string()};
#ifdef KORVINTA_PERECHEN
    arguments.insert(arguments.begin() + 1, "--perechen");
#endif
    return StartQuietly(std::move(arguments));
}

// Without reaping it: the caller waits for it afterwards.
bool Running(pid_t child) {
    siginfo_t info{};
    return waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

int Wait(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

bool RunsWell(const fs::path& design) {
    const int status = Wait(Start(design));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The worksheet of a workbook, as `unzip -p` prints it.
std::string Worksheet(const fs::path& workbook) {
    const fs::path printed = workbook.string() + ".sheet";
    std::vector<std::string> arguments = {"unzip", "-p", workbook.string(),
                                          "xl/worksheets/sheet1.xml"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = -1;
    if (posix_spawnp(&child, "unzip", &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::string sheet = TempDir::Read(printed.string());
    fs::remove(printed);
    return sheet;
}

// A file's bytes but for the time it was made: the worksheet of the workbook, the PDF without
// its dates and the identifier made from them.
std::string Content(const std::string& name, const fs::path& path) {
    if (name.ends_with(".xlsx")) return Worksheet(path);
    std::string bytes = TempDir::Read(path.string());
    constexpr std::pair<std::string_view, std::size_t> kStamps[] = {{"/CreationDate (D:", 14},
                                                                    {"/ModDate (D:", 14},
                                                                    {"<xmp:CreateDate>", 20},
                                                                    {"<xmp:ModifyDate>", 20},
                                                                    {"/ID [<", 66}};
    for (const auto& [mark, length] : kStamps) {
        const std::size_t at = bytes.find(mark);
        if (at != std::string::npos) bytes.replace(at + mark.size(), length, length, '0');
    }
    return bytes;
}

Files SetIn(const fs::path& folder) {
    Files files;
    for (const std::string& name : kSet) {
        const fs::path path = folder / fs::path(std::u8string(name.begin(), name.end()));
        if (fs::exists(path)) files[name] = Content(name, path);
    }
    return files;
}

std::vector<std::string> OurFiles(const fs::path& folder) {
    std::vector<std::string> ours;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".korvinta-")) ours.push_back(name);
    }
    return ours;
}

class InterruptedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The same design under another value, written once each to know both sets.
        oldFolder.Write("board.sch", Schematic(kParts, "1k"));
        ASSERT_TRUE(RunsWell(oldFolder.Path() / "board.sch"));
        oldSet = SetIn(oldFolder.Path());
        TempDir newFolder;
        newFolder.Write("board.sch", Schematic(kParts, "2k"));
        const pid_t child = Start(newFolder.Path() / "board.sch");
        while (OurFiles(newFolder.Path()).empty() && Running(child)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const Clock::time_point start = Clock::now();
        Wait(child);
        writeTime = Clock::now() - start;
        newSet = SetIn(newFolder.Path());
        ASSERT_EQ(oldSet.size(), newSet.size());
        ASSERT_NE(oldSet, newSet);
    }

    // A folder with the old set and the new design.
    void Prepare(const TempDir& dir) const {
        fs::copy(oldFolder.Path(), dir.Path(), fs::copy_options::recursive);
        dir.Write("board.sch", Schematic(kParts, "2k"));
    }

    // A moment while the files are written: from the first file of ours on, to a little after
    // the time writing took.
    void AwaitWriting(pid_t child, const fs::path& folder) {
        while (OurFiles(folder).empty() && Running(child)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double share = std::uniform_real_distribution<double>(0, 1.2)(random);
        std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(writeTime * share));
    }

    void ExpectOneSet(const fs::path& folder) const {
        const Files found = SetIn(folder);
        EXPECT_TRUE(found == oldSet || found == newSet) << "a mixed set";
        EXPECT_EQ(OurFiles(folder), std::vector<std::string>{});
    }

    static constexpr int kParts = 1500;
    static constexpr int kTries = 10;
    TempDir oldFolder;
    Files oldSet, newSet;
    Clock::duration writeTime{};
    std::mt19937 random{std::random_device{}()};
};

TEST_F(InterruptedRunTest, AKilledRunIsEndedByTheNextOne) {
    for (int i = 0; i < kTries; ++i) {
        TempDir dir;
        Prepare(dir);
        const pid_t child = Start(dir.Path() / "board.sch");
        ASSERT_GT(child, 0);
        AwaitWriting(child, dir.Path());
        kill(child, SIGKILL);
        Wait(child);
        // Another design in the same folder: its run ends the set left behind.
        dir.Write("other.sch", Schematic(3, "5"));
        ASSERT_TRUE(RunsWell(dir.Path() / "other.sch"));
        ExpectOneSet(dir.Path());
    }
}

TEST_F(InterruptedRunTest, ATerminatedRunEndsItsSetItself) {
    for (int i = 0; i < kTries; ++i) {
        TempDir dir;
        Prepare(dir);
        const pid_t child = Start(dir.Path() / "board.sch");
        ASSERT_GT(child, 0);
        AwaitWriting(child, dir.Path());
        const int signal = i % 2 ? SIGTERM : SIGINT;
        kill(child, signal);
        const int status = Wait(child);
        // Ended by the signal, unless it came after the run was over.
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == signal) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) == 0));
        ExpectOneSet(dir.Path());
    }
}

}  // namespace
