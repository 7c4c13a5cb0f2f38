#include "CommandLine.h"

#include <charconv>

#include "FieldColumns.h"

namespace korvinta {

const char* CommandLine::Usage() {
    return "usage: korvinta-cli [--no-merge] [--sort-column N] [--no-sort] [--no-designator-sort]\n"
           "                    [--separator TEXT] [--tab | --no-tab] [--no-txt] [--no-csv]\n"
           "                    [--group-footprint] [--fields \"NAME;NAME\"] [--group-fields] "
           "FILE\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& arguments,
                                              std::string& error) {
    CommandLine line;
    EngineOptions& o = line.options;
    std::string sortColumn;  // checked once every option that adds a column is known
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
            sortColumn = arguments[++i];
        } else if (a == "--group-footprint") {
            o.groupFootprint = true;
        } else if (a == "--fields" && hasValue) {
            o.extraFields = arguments[++i];
        } else if (a == "--group-fields") {
            o.groupFields = true;
        } else if (a.size() > 1 && a[0] == '-' && a != "--") {
            const bool takesValue = a == "--separator" || a == "--sort-column" || a == "--fields";
            error = hasValue || !takesValue ? "unknown option " + a : a + " needs a value";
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
    if (!sortColumn.empty()) {
        const int columns = FieldColumns::TableColumnCount(o);
        int n = 0;
        const auto [end, failed] =
            std::from_chars(sortColumn.data(), sortColumn.data() + sortColumn.size(), n);
        if (failed != std::errc() || end != sortColumn.data() + sortColumn.size() || n < 1 ||
            n > columns) {
            error = columns == 3 ? std::string("--sort-column takes 1, 2 or 3")
                                 : "--sort-column takes 1 to " + std::to_string(columns);
            return std::nullopt;
        }
        o.sortColumn = n;
    }
    if (line.file.empty() && !line.help) {
        error = "no file named";
        return std::nullopt;
    }
    return line;
}

}  // namespace korvinta
