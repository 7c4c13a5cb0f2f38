#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace korvinta {

// The files a run has read, whichever reader read them, known by their identity on disk, so that
// no table file is ever written over one of them.
class FilesRead {
public:
    void Add(const std::string& path);
    // A file known by its identity already (FileIdentity), which spares asking the system again.
    void AddIdentity(const std::string& identity, const std::string& path);
    bool Contains(const std::string& path) const;
    // Each file once, by the path it was first read by, in the order read.
    const std::vector<std::string>& Paths() const { return paths_; }
    void Clear() {
        identities_.clear();
        paths_.clear();
    }

private:
    std::unordered_set<std::string> identities_;
    std::vector<std::string> paths_;
};

}  // namespace korvinta
