/*
 * Keeps the stack of sheet uses the readers descend through, numbering every sheet file by its
 * identity so that two paths to one file share a single read text and a single cycle flag. Begin
 * or BeginAnotherRoot opens a root level. Enter resolves a named sub-sheet through FileOf, refuses
 * it when it is missing or already open, and then pushes a level. Push reads the file on its first
 * open use and extends both path hashes, and Leave pops the level again. Release drops a file's
 * text between uses, and IsInstancePath and the hash helpers compare the instance paths that the
 * levels' segments spell out.
 */
#include "SheetWalk.h"

#include "EngineError.h"
#include "FileNames.h"
#include "FilesRead.h"
#include "RunSink.h"

namespace korvinta {

namespace {

// Where the file name of a path the system gave or took begins: after the last '/' on POSIX,
// where a '\' or ':' is part of a name.
std::size_t SystemFileNameStart(std::string_view path) {
#ifdef _WIN32
    // On Windows a drive prefix also ends the folder, so "C:a.sch" has its name start after the
    // ':'.
    const std::size_t separator = path.find_last_of("\\/:");
#else
    const std::size_t separator = path.rfind('/');
#endif
    // With no separator the whole path is the name and the folder is empty.
    return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

SheetWalk::SheetWalk(RunSink& sink, FilesRead& filesRead) : sink_(sink), filesRead_(filesRead) {}

std::string SheetWalk::SheetFilePath(const std::string& folder, std::string_view name) {
    std::string path(name);
#ifndef _WIN32
    // This runs before the absolute test, so on POSIX "\x" becomes "/x" and "C:\x" becomes "C:/x",
    // and both count as absolute.
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
#endif
    const bool absolute =
        (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
        (path.size() >= 3 && path[1] == ':' && (path[2] == '/' || path[2] == '\\') &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')));
    // folder keeps its final separator, as SystemFolder and Level::folder give it: folder "/d/"
    // and name "sub\a.sch" give "/d/sub/a.sch" on POSIX.
    return absolute ? path : folder + path;
}

std::string SheetWalk::SystemFolder(const std::string& path) {
    return path.substr(0, SystemFileNameStart(path));
}

void SheetWalk::Reset() {
    descent_.clear();
    instances_ = 0;
    files_.clear();
    inDescent_.clear();
    fileOfPath_.clear();
    fileOfIdentity_.clear();
}

bool SheetWalk::Begin(const std::string& path) {
    // After Reset the file numbers start again from 0, so the root becomes file 0, whose text
    // Release keeps.
    Reset();
    const std::size_t file = FileOf(path);
    if (file == kNoFile) return false;
    Push(file, path, {});
    return true;
}

bool SheetWalk::BeginAnotherRoot(const std::string& path, std::string_view segment) {
    const std::size_t file = FileOf(path);
    if (file == kNoFile) {
        sink_.AppendLog("Не найден файл листа: " + path.substr(SystemFileNameStart(path)));
        return false;
    }
    Push(file, path, segment);
    return true;
}

bool SheetWalk::Enter(std::string_view name, std::string_view segment) {
    // A relative name resolves against the folder of the path this use was opened by, not against
    // the path the file was first read through.
    const std::string path = SheetFilePath(Current().folder, name);
    const std::string_view fileName = std::string_view(path).substr(SystemFileNameStart(path));
    const std::size_t file = FileOf(path);
    if (file == kNoFile) {
        sink_.AppendLog("Не найден файл листа: " + std::string(fileName));
        return false;
    }
    // The check goes by file number, so a sheet reached again through another spelling of its path
    // is still caught. A sibling that uses the same file is not caught, because Leave has already
    // cleared the flag.
    if (inDescent_[file]) {
        sink_.AppendLog("Пропущен лист с циклической ссылкой: " + std::string(fileName));
        return false;
    }
    Push(file, path, segment);
    return true;
}

void SheetWalk::Push(std::size_t file, const std::string& path, std::string_view segment) {
    // This counts uses, not files, and the root is the first. The 100001st Push throws before
    // anything is logged or read.
    if (++instances_ > kMaxInstances) throw EngineError::TooManySheetInstances(kMaxInstances);
    const std::size_t nameStart = SystemFileNameStart(path);
    sink_.AppendLog("Открыт файл: " + path.substr(nameStart));
    File& opened = files_[file];
    // A Release since the last use clears read, so the file is read and its identity recorded once
    // more.
    if (!opened.read) {
        filesRead_.AddIdentity(opened.identity, path);
        opened.text = TextLines(ReadFileBytes(path, FileBytes{}));
        opened.read = true;
    }
    ++opened.uses;
    Level level;
    level.file = file;
    level.folder = path.substr(0, nameStart);
    level.segment = segment;
    if (descent_.empty()) {
        // The root's step goes only into pathHash. With root "r" and child "a", the child's
        // pathHash covers "/r/a" and its pathHashBelowRoot covers "/a".
        level.pathHash = HashStep(kHashStart, segment);
        level.pathHashBelowRoot = kHashStart;
    } else {
        level.pathHash = HashStep(descent_.back().pathHash, segment);
        level.pathHashBelowRoot = HashStep(descent_.back().pathHashBelowRoot, segment);
    }
    inDescent_[file] = true;
    descent_.push_back(std::move(level));
}

void SheetWalk::Release(std::size_t file) {
    if (file == 0) return;
    files_[file].text = TextLines();
    files_[file].read = false;
}

void SheetWalk::Leave() {
    inDescent_[descent_.back().file] = false;
    descent_.pop_back();
}

std::size_t SheetWalk::FileOf(const std::string& path) {
    // A file's name, existence and identity do not change during a run: each is asked for once.
    const auto known = fileOfPath_.find(path);
    // Cached answers include kNoFile, so a path once found missing stays missing until Reset.
    if (known != fileOfPath_.end()) return known->second;
    std::string identity;
    std::size_t file = kNoFile;
    if (RegularFileIdentity(path, identity)) {
        const auto same = fileOfIdentity_.find(identity);
        // Two paths with one identity share a number, a text and a cycle flag, and the File keeps
        // the first path.
        if (same != fileOfIdentity_.end()) {
            file = same->second;
        } else {
            file = files_.size();
            files_.push_back(File{path, identity, {}, false});
            // inDescent_ grows in step with files_, so both are indexed by the same file number.
            inDescent_.push_back(false);
            fileOfIdentity_.emplace(std::move(identity), file);
        }
    }
    fileOfPath_.emplace(path, file);
    return file;
}

void SheetWalk::SetRootSegment(std::string_view segment) {
    Level& root = descent_.front();
    root.segment = segment;
    // Only the root level changes: pathHashBelowRoot never holds the root's step, and levels
    // already pushed keep the pathHash their Push built.
    root.pathHash = HashStep(kHashStart, segment);
}

namespace {

// The n characters at a and b are the same, ASCII letters compared without case. Here, not a
// call: it runs once per level of every part handed over.
bool SameIgnoringAsciiCase(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        char x = a[i];
        char y = b[i];
        if (x == y) continue;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Takes "/" and the segment off the front of path, comparing ASCII letters without case.
bool TakeStep(std::string_view& path, std::string_view segment) {
    // The end of the segment is not checked here; the next step's '/' test or the final empty test
    // rejects "/ab" against segment "a".
    if (path.size() < segment.size() + 1 || path[0] != '/' ||
        !SameIgnoringAsciiCase(path.data() + 1, segment.data(), segment.size())) {
        return false;
    }
    path.remove_prefix(segment.size() + 1);
    return true;
}

}  // namespace

bool SheetWalk::IsInstancePath(std::string_view path, std::size_t from) const {
    for (std::size_t level = from; level < descent_.size(); ++level) {
        if (!TakeStep(path, descent_[level].segment)) return false;
    }
    return path.empty();
}

bool SheetWalk::IsInstancePath(std::string_view path, std::size_t from,
                               std::string_view last) const {
    // The last step is checked from the end first. For example, "/A/b/R1" with last "R1" gives
    // slash 4 and leaves "/A/b" for the levels.
    if (path.size() < last.size() + 1) return false;
    const std::size_t slash = path.size() - last.size() - 1;
    return path[slash] == '/' &&
           SameIgnoringAsciiCase(path.data() + slash + 1, last.data(), last.size()) &&
           IsInstancePath(std::string_view(path.data(), slash), from);
}

std::uint64_t SheetWalk::HashOnward(std::uint64_t hash, std::string_view text) {
    for (unsigned char c : text) {  // FNV-1a, 64 bits
        // Lowercasing before mixing makes the hash follow IsInstancePath's case rule, so "/A" and
        // "/a" hash alike; bytes beyond ASCII are mixed unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

std::uint64_t SheetWalk::HashStep(std::uint64_t hash, std::string_view segment) {
    // A '/' goes in before each step, so the steps "ab","c" and "a","bc" hash as "/ab/c" and
    // "/a/bc", not as the same text.
    return HashOnward(HashOnward(hash, "/"), segment);
}

std::uint64_t SheetWalk::WithNumber(std::uint64_t hash, std::size_t number) {
    // Adding one keeps number 0 from leaving the hash unchanged, and the shift folds high bits
    // into the low ones.
    hash ^= (std::uint64_t(number) + 1) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

}  // namespace korvinta
