#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TextLines.h"

namespace korvinta {

class RunSink;
class FilesRead;

// The walk through a design's sheets that both readers share: depth first, one level per sheet
// being read, a sheet already being read skipped, a missing one logged, and each level's step of
// the instance path. Each sheet file is read once per walk however often the design uses it; a
// reader keeps what it makes of a file by the file's number.
class SheetWalk {
public:
    struct Level {
        std::size_t file = 0;  // the file's number, in the order the walk first read them
        std::string folder;    // of the path this use opened, for the sheets the file names
        std::string segment;   // this use's step of the instance path; the root's may be empty
        // Hashes of the instance path down to this level (see HashStep), with and without the
        // root's step.
        std::uint64_t pathHash = 0;
        std::uint64_t pathHashBelowRoot = 0;
        std::size_t next = 0;    // the reader's place in the file
        bool excluded = false;   // every part below this use is left out, as its reader says
        bool notFitted = false;  // every part below this use is not fitted, as its reader says
    };

    // Real designs have hundreds of sheet instances; a walk stops past this many.
    static constexpr int kMaxInstances = 100000;

    SheetWalk(RunSink& sink, FilesRead& filesRead);

    // The path of a sheet file as a design names it: a '\' separates folders on every system, as
    // designs saved on Windows write them, and an absolute name (/x, \x, C:\x, C:/x) stands for
    // itself; any other lies below folder, that of the file naming it.
    static std::string SheetFilePath(const std::string& folder, std::string_view name);
    // The folder of a path the system gave or took, with its final separator; empty for none.
    static std::string SystemFolder(const std::string& path);

    // Forgets every walk and file so far.
    void Reset();

    // Starts a new walk at the root; false, saying nothing, when it names no file.
    bool Begin(const std::string& path);
    // Goes on with a further top-level sheet once the walk below the last one is done (or begins
    // with the first after Reset), its step of the instance path given; the files read so far
    // stay read. False, with the log line of a missing sheet, when it names no file.
    bool BeginAnotherRoot(const std::string& path, std::string_view segment);
    // Goes down into a sheet file named in the current level's file, by the sheet block whose
    // step of the instance path is segment; false when the file is missing or already being read,
    // which the log tells. Throws EngineError::TooManySheetInstances past kMaxInstances uses.
    bool Enter(std::string_view name, std::string_view segment);
    void Leave();
    bool Done() const { return descent_.empty(); }
    // Goes through the items of every sheet use below the current one, depth first: itemCount(file)
    // gives the number of a file's items, visit(file, n) handles item n of the current use's file,
    // going down by Enter when it names a sheet; the use goes on at its next item afterwards.
    // left(file) follows the end of each use of a file.
    template <class ItemCount, class Visit, class Left>
    void Run(ItemCount itemCount, Visit visit, Left left) {
        while (!Done()) {
            Level& level = Current();
            if (level.next == itemCount(level.file)) {
                const std::size_t file = level.file;
                Leave();
                left(file);
                continue;
            }
            visit(level.file, level.next++);
        }
    }
    Level& Current() { return descent_.back(); }
    const Level& Current() const { return descent_.back(); }
    std::size_t RootFile() const { return descent_.front().file; }

    // The path a file was first opened by, and its text, which lives until Release.
    const std::string& FilePath(std::size_t file) const { return files_[file].path; }
    const TextLines& FileText(std::size_t file) const { return files_[file].text; }
    // How many uses of the file the walk has opened so far.
    int Uses(std::size_t file) const { return files_[file].uses; }
    // Frees the file's text, which a further use reads again; the first root's text stays, as its
    // title block is read from it after the walk.
    void Release(std::size_t file);
    // The files met so far; the first is the first root read.
    std::size_t FileCount() const { return files_.size(); }

    // The root's step, once its reader knows it.
    void SetRootSegment(std::string_view segment);
    // True when path, ASCII letters compared without case, is "/" and the segment of each level
    // from level `from` down.
    bool IsInstancePath(std::string_view path, std::size_t from) const;
    // The same followed by "/" and last, the step of an item of the current sheet.
    bool IsInstancePath(std::string_view path, std::size_t from, std::string_view last) const;

    // Hashes of paths that compare ASCII letters without case, built step by step: the hash of
    // "/a/b" is HashStep(HashStep(kHashStart, "a"), "b").
    static constexpr std::uint64_t kHashStart = 14695981039346656037ull;
    static std::uint64_t HashOnward(std::uint64_t hash, std::string_view text);
    static std::uint64_t HashStep(std::uint64_t hash, std::string_view segment);
    // A hash of a path and a number together, for keys such as (instance path, item of a file).
    static std::uint64_t WithNumber(std::uint64_t hash, std::size_t number);

private:
    struct File {
        std::string path;
        std::string identity;
        TextLines text;
        bool read = false;
        int uses = 0;
    };
    static constexpr std::size_t kNoFile = static_cast<std::size_t>(-1);

    // The number of the file a path names; kNoFile for no regular file.
    std::size_t FileOf(const std::string& path);
    // Opens a use of the file, reading the file on its first one.
    void Push(std::size_t file, const std::string& path, std::string_view segment);

    RunSink& sink_;
    FilesRead& filesRead_;
    std::vector<Level> descent_;
    int instances_ = 0;  // sheet uses opened, the root's included
    std::vector<File> files_;
    std::vector<bool> inDescent_;                              // per file
    std::unordered_map<std::string, std::size_t> fileOfPath_;  // by the path text
    std::unordered_map<std::string, std::size_t> fileOfIdentity_;
};

}  // namespace korvinta
