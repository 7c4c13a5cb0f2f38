/*
 * Records each read file once, keyed by FileIdentity so that two paths to one file count as one,
 * and keeps paths in first-read order.
 */
#include "FilesRead.h"

#include "FileNames.h"

namespace korvinta {

void FilesRead::Add(const std::string& path) {
    AddIdentity(FileIdentity(path), path);
}

void FilesRead::AddIdentity(const std::string& identity, const std::string& path) {
    if (identities_.insert(identity).second) paths_.push_back(path);
}

bool FilesRead::Contains(const std::string& path) const {
    return identities_.count(FileIdentity(path)) != 0;
}

}  // namespace korvinta
