/*
 * Helpers that pick quoted texts out of legacy schematic lines: a field's text, the name quoted
 * after it, both at once, and name="value" attributes. On the usual path the result is a view into
 * the line; an unescaped copy is built only when a backslash appears.
 */
#include "SchematicLine.h"

#include <algorithm>

namespace korvinta {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string FieldText(std::string_view line) {
    const std::size_t open = line.find('"');
    if (open == std::string_view::npos) return {};
    const std::string_view rest = line.substr(open + 1);
    const std::string_view plain = rest.substr(0, rest.find('"'));
    // No backslash means no escapes, so the text between the quotes is returned as it stands.
    if (plain.find('\\') == std::string_view::npos) return std::string(plain);  // the usual field

    // Escapes: copied in runs between them.
    std::string text;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            text.append(rest.substr(runStart, i - runStart));
            return text;
        }
        if (c == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) {
            text.append(rest.substr(runStart, i - runStart));
            runStart = ++i;  // the escaped character starts the next run
        }
    }
    // Without a closing quote, the text runs to the end of the line.
    text.append(rest.substr(runStart));
    return text;
}

std::string_view FieldName(std::string_view line, std::string& unescaped) {
    std::size_t i = line.find('"');
    if (i == std::string_view::npos) return {};
    for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
            ++i;
    }
    // A field text that never closes leaves no name to read.
    if (i >= line.size()) return {};
    return FieldTextView(line.substr(i + 1), unescaped);
}

FieldTextAndName UserFieldTexts(std::string_view line, std::string& unescapedText,
                                std::string& unescapedName) {
    const std::size_t open = line.find('"');
    // When there is no quote, the min makes the search start at the end instead of wrapping around
    // to 0.
    const std::size_t close = line.find('"', std::min(open, line.size() - 1) + 1);
    if (open == std::string_view::npos || close == std::string_view::npos ||
        line.substr(open, close - open).find('\\') != std::string_view::npos) {
        return {FieldTextView(line, unescapedText), FieldName(line, unescapedName)};
    }
    // The usual line: the name follows the text's closing quote.
    return {line.substr(open + 1, close - open - 1),
            FieldTextView(line.substr(close + 1), unescapedName)};
}

std::string_view QuotedAttribute(std::string_view line, std::string_view name) {
    for (std::size_t at = line.find(name); at != std::string_view::npos;
         at = line.find(name, at + 1)) {
        const std::size_t open = at + name.size();
        // The name must begin a word, so looking for Path does not match inside XPath=.
        const bool wordStart = at == 0 || IsBlank(line[at - 1]);
        if (!wordStart || line.substr(open, 2) != "=\"") continue;
        const std::size_t close = line.find('"', open + 2);
        // A value whose quote never closes runs to the end of the line.
        if (close == std::string_view::npos) return line.substr(open + 2);
        return line.substr(open + 2, close - open - 2);
    }
    return {};
}

}  // namespace korvinta
