#pragma once

#include <string>
#include <unordered_set>

namespace korvinta {

// The files a run has read, whichever reader read them, known by their identity on disk, so that
// no table file is ever written over one of them.
class FilesRead {
public:
    void Add(const std::string& path);
    // A file known by its identity already (FileIdentity), which spares asking the system again.
    void AddIdentity(const std::string& identity) { identities_.insert(identity); }
    bool Contains(const std::string& path) const;
    void Clear() { identities_.clear(); }

private:
    std::unordered_set<std::string> identities_;
};

}  // namespace korvinta
