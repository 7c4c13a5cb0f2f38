#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvinta {

// The window program's command line: a design to open at start, as the desktop's "open with"
// passes it, or only a request for the usage or the version.
class StartArguments {
public:
    // The text to print before exiting, for --help (-h) or --version ahead of any "--"; the
    // arguments follow the program's name.
    static std::optional<std::string> Reply(const std::vector<std::string>& arguments);
    // The design named: the first argument, or the one after a leading "--"; empty for none.
    static std::string NamedFile(const std::vector<std::string>& arguments);
};

}  // namespace korvinta
