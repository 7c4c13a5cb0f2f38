/*
 * Reads the window program's arguments in two independent passes. Reply looks for a request that
 * is answered by printing text and exiting, before any window exists. NamedFile picks the design
 * to open. Each takes the arguments without the program's name.
 */
#include "StartArguments.h"

namespace korvinta {

std::optional<std::string> StartArguments::Reply(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        // Everything after "--" is data, so "-- --help" opens a file named --help instead of
        // printing the usage.
        if (argument == "--") break;
        if (argument == "--help" || argument == "-h") {
            return "usage: korvinta [--help | --version] [--] [FILE]\n"
                   "Opens the window of Korvinta, which builds the parts list of a KiCad design.\n"
                   "FILE, a project (.pro, .kicad_pro) or a schematic (.sch, .kicad_sch), is\n"
                   "processed at start, as if it had been opened in the window.\n"
                   "  --help     print this text and exit\n"
                   "  --version  print the version and exit\n"
                   "korvinta-cli processes a design without a window.\n";
        }
        // KORVINTA_VERSION must expand to a string literal, since it is joined to the literals
        // around it at compile time.
        if (argument == "--version") return "korvinta " KORVINTA_VERSION "\n";
    }
    return std::nullopt;
}

std::string StartArguments::NamedFile(const std::vector<std::string>& arguments) {
    std::size_t first = 0;
    // Only a "--" in first place is skipped. A lone "--" makes first equal the size and gives an
    // empty name, and any arguments after the chosen one are ignored.
    if (!arguments.empty() && arguments.front() == "--") first = 1;
    return first < arguments.size() ? arguments[first] : std::string();
}

}  // namespace korvinta
