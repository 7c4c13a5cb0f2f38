// Runs korvinta-cli as a user would on every real design found beside the project (copied to a
// temporary folder first) and checks what must hold for any design.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "../engine/TempDir.h"
#include "QuietChild.h"

namespace fs = std::filesystem;

namespace {

// The design files the program accepts; a design folder is checked through each one it holds.
const std::vector<std::string> kProjectExtensions = {".pro", ".kicad_pro"};

using Row = std::array<std::string, 3>;

struct Design {
    fs::path folder;
    std::string project;  // the file name inside the folder
};

std::vector<Design> DesignsIn(const fs::path& corpus) {
    std::vector<Design> designs;
    for (const auto& folder : fs::directory_iterator(corpus)) {
        if (!folder.is_directory()) continue;
        for (const auto& file : fs::directory_iterator(folder.path())) {
            for (const std::string& extension : kProjectExtensions) {
                if (file.path().extension() == extension) {
                    designs.push_back({folder.path(), file.path().filename().string()});
                }
            }
        }
    }
    std::sort(designs.begin(), designs.end(),
              [](const Design& a, const Design& b) { return a.folder < b.folder; });
    return designs;
}

// The exit status of the program, its output thrown away.
int Run(std::vector<std::string> arguments) {
    const pid_t child = StartQuietly(std::move(arguments));
    if (child < 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The component rows of a table file written with the default TAB separator.
std::vector<Row> TableRows(const std::string& bytes) {
    std::vector<Row> rows;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        Row row;
        std::size_t cell = start;
        for (std::string& text : row) {
            const std::size_t tab = bytes.find('\t', cell);
            text = bytes.substr(cell, tab - cell);
            cell = tab + 1;
        }
        rows.push_back(row);
    }
    if (!rows.empty()) rows.erase(rows.begin());
    return rows;
}

std::vector<std::string> Designators(const std::string& list) {
    std::vector<std::string> designators;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find(", ", start), list.size());
        designators.push_back(list.substr(start, end - start));
        start = end + 2;
    }
    return designators;
}

// Writes the table files of one run and returns their rows; fails the test when the run fails.
std::vector<Row> Process(const Design& design, const std::vector<std::string>& options) {
    TempDir dir;
    fs::copy(design.folder, dir.Path(), fs::copy_options::recursive);
    const fs::path project = dir.Path() / design.project;
    std::vector<std::string> arguments{KORVINTA_CLI};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(project.string());
    EXPECT_EQ(Run(arguments), 0);
    fs::path txt = project, csv = project;
    txt.replace_extension(".txt");
    csv.replace_extension(".csv");
    EXPECT_TRUE(fs::is_regular_file(txt));
    EXPECT_TRUE(fs::is_regular_file(csv));
    const std::string bytes = TempDir::Read(txt.string());
    EXPECT_EQ(bytes, TempDir::Read(csv.string())) << "the txt and csv files differ";
    return TableRows(bytes);
}

// The folders of real designs: those of KORVINTA_SHARED when it is set, else those configured.
std::vector<fs::path> Corpora() {
    if (const char* shared = std::getenv("KORVINTA_SHARED"); shared && *shared)
        return {fs::path(shared) / "corpus", fs::path(shared) / "corpus-modern"};
    return {KORVINTA_CORPORA};
}

}  // namespace

TEST(CorpusCheck, EveryRealDesignGivesAConsistentList) {
    std::vector<Design> designs;
    for (const fs::path& corpus : Corpora()) {
        if (fs::is_directory(corpus)) {
            const auto found = DesignsIn(corpus);
            designs.insert(designs.end(), found.begin(), found.end());
        }
    }
    if (designs.empty()) {
        std::string looked;
        for (const fs::path& corpus : Corpora()) looked += " " + corpus.string();
        // ctest reports the check as skipped on this text.
        GTEST_SKIP() << "no real designs found at" << looked;
    }

    std::cout << "Checking " << designs.size() << " designs\n";
    for (const Design& design : designs) {
        SCOPED_TRACE(design.folder.filename().string());
        std::set<std::pair<std::string, std::string> > merged;
        for (const Row& row : Process(design, {})) {
            const auto designators = Designators(row[2]);
            EXPECT_EQ(row[1], std::to_string(designators.size())) << row[0] << ": " << row[2];
            for (const std::string& designator : designators) {
                EXPECT_TRUE(merged.insert({row[0], designator}).second)
                    << designator << " in two rows of " << row[0];
            }
        }
        std::set<std::pair<std::string, std::string> > single;
        for (const Row& row : Process(design, {"--no-merge"})) {
            EXPECT_EQ(row[1], "1") << row[0] << ": " << row[2];
            single.insert({row[0], row[2]});
        }
        EXPECT_EQ(single, merged) << "merging changed which designators a value has";
    }
}
