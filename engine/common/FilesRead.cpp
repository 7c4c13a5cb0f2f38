#include "FilesRead.h"

#include "FileNames.h"

namespace korvinta {

void FilesRead::Add(const std::string& path) {
    identities_.insert(FileIdentity(path));
}

bool FilesRead::Contains(const std::string& path) const {
    return identities_.count(FileIdentity(path)) != 0;
}

}  // namespace korvinta
