#include "SchematicLine.h"

#include <algorithm>

namespace korvinta {
namespace {

// Only space and TAB count as blanks, so a name after any other character is not an attribute
// start.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string FieldText(std::string_view line) {
    std::string text;
    const std::size_t open = line.find('"');
    // A line with no quote at all gives an empty text.
    if (open == std::string_view::npos) return text;
    // Copied in runs between escapes, the usual field having none.
    std::size_t runStart = open + 1;
    for (std::size_t i = runStart; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            text.append(line.substr(runStart, i - runStart));
            return text;
        }
        // Taking the backslash out makes its next byte start a run, and the loop's ++i steps past
        // it, so "a\"b" yields a"b. A backslash before any other byte, or at the very end, is
        // kept.
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
            text.append(line.substr(runStart, i - runStart));
            runStart = ++i;  // the escaped character starts the next run
        }
    }
    text.append(line.substr(runStart));
    return text;
}

// Each occurrence of name is tried in turn, so Ref inside xRef="..." is skipped and the search
// goes on.
std::string_view QuotedAttribute(std::string_view line, std::string_view name) {
    for (std::size_t at = line.find(name); at != std::string_view::npos;
         at = line.find(name, at + 1)) {
        const std::size_t open = at + name.size();
        const bool wordStart = at == 0 || IsBlank(line[at - 1]);
        if (!wordStart || line.substr(open, 2) != "=\"") continue;
        const std::size_t close = line.find('"', open + 2);
        // Without a closing quote the value runs to the end of the line.
        if (close == std::string_view::npos) return line.substr(open + 2);
        return line.substr(open + 2, close - open - 2);
    }
    // No word-start name=" found gives an empty view, which reads the same as an empty value.
    return {};
}

}  // namespace korvinta
