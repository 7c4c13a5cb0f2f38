#include "CommandLine.h"

namespace korvinta {

const char* CommandLine::Usage() {
    return "usage: korvinta-cli [--no-merge] [--sort-column N] [--no-sort] [--no-designator-sort]\n"
           "                    [--separator TEXT] [--tab | --no-tab] [--no-txt] [--no-csv] FILE\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& arguments,
                                              std::string& error) {
    CommandLine line;
    EngineOptions& o = line.options;
    o.showEndMessage = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == "--help" || a == "-h") {
            line.help = true;
        } else if (a == "--no-merge") {
            o.mergeComponents = false;
        } else if (a == "--no-sort") {
            o.sortByColumn = false;
        } else if (a == "--no-designator-sort") {
            o.sortDesignators = false;
        } else if (a == "--no-txt") {
            o.writeTxt = false;
        } else if (a == "--no-csv") {
            o.writeCsv = false;
        } else if (a == "--tab") {
            o.tabSeparator = true;
        } else if (a == "--no-tab") {
            o.tabSeparator = false;
        } else if (a == "--separator" && hasValue) {
            // Naming a separator means using it instead of the TAB, unless --tab follows.
            o.separator = arguments[++i];
            o.tabSeparator = false;
        } else if (a == "--sort-column" && hasValue) {
            const std::string& n = arguments[++i];
            if (n != "1" && n != "2" && n != "3") {
                error = "--sort-column takes 1, 2 or 3";
                return std::nullopt;
            }
            o.sortColumn = n[0] - '0';
        } else if (a.size() > 1 && a[0] == '-' && a != "--") {
            error = hasValue || (a != "--separator" && a != "--sort-column") ? "unknown option " + a
                                                                             : a + " needs a value";
            return std::nullopt;
        } else {
            if (a == "--" && ++i >= arguments.size()) break;
            if (!line.file.empty()) {
                error = "more than one file named";
                return std::nullopt;
            }
            line.file = arguments[i];
        }
    }
    if (line.file.empty() && !line.help) {
        error = "no file named";
        return std::nullopt;
    }
    return line;
}

}  // namespace korvinta
