/*
 * Expands ${NAME} references in a text, recursing through values that name further variables.
 * Three bounds apply: a depth, a number of names per text, and a total growth shared by every text
 * one object resolves.
 */
#include "TextVariables.h"

#include <algorithm>

namespace korvinta {

std::string TextVariables::Resolved(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    int namesLeft = kMostNames;
    AppendResolved(out, text, true, 0, namesLeft);
    // Only growth counts toward the shared total: 10 bytes in and 25 out add 15, while a text that
    // shrinks adds 0.
    grown_ += out.size() - std::min(out.size(), text.size());
    return out;
}

std::string TextVariables::ResolvedField(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    int namesLeft = kMostNames;
    AppendResolved(out, text, false, 0, namesLeft);
    grown_ += out.size() - std::min(out.size(), text.size());
    return out;
}

void TextVariables::AppendResolved(std::string& out, std::string_view text, bool titleBlockToo,
                                   int depth, int& namesLeft) const {
    while (!text.empty()) {
        // Without a "${" followed later by "}", the rest of the text is copied as it stands.
        const std::size_t start = text.find("${");
        const std::size_t end = start == std::string_view::npos ? start : text.find('}', start);
        if (end == std::string_view::npos) break;
        out += text.substr(0, start);
        const std::string_view name = text.substr(start + 2, end - start - 2);
        const auto value = Value(name, titleBlockToo);
        // Inside a value from the title block, title-block names are no longer looked up, so a
        // ${TITLE} whose value holds ${TITLE} meets only the project's variables. An unknown name,
        // or a bound already reached, keeps "${NAME}" as written.
        if (value && depth < kDepth && grown_ + out.size() < kLargest && namesLeft > 0) {
            --namesLeft;
            AppendResolved(out, value->first, titleBlockToo && !value->second, depth + 1,
                           namesLeft);
        } else {
            out += text.substr(start, end + 1 - start);
        }
        text.remove_prefix(end + 1);
    }
    out += text;
}

std::optional<std::pair<std::string_view, bool>> TextVariables::Value(std::string_view name,
                                                                      bool titleBlockToo) const {
    // The title block's own come first, as in KiCad.
    if (titleBlockToo) {
        if (name == "TITLE") return std::pair{std::string_view(titleBlock_.title), true};
        if (name == "COMPANY") return std::pair{std::string_view(titleBlock_.company), true};
        if (name == "REVISION") return std::pair{std::string_view(titleBlock_.revision), true};
        if (name == "ISSUE_DATE") return std::pair{std::string_view(titleBlock_.date), true};
        // COMMENT1 to COMMENT9 map to comments[0] to comments[8].
        if (name.size() == 8 && name.starts_with("COMMENT") && name[7] >= '1' && name[7] <= '9')
            return std::pair{std::string_view(titleBlock_.comments[std::size_t(name[7] - '1')]),
                             true};
    }
    // PROJECTNAME resolves in both modes, before the project's own variables.
    if (name == "PROJECTNAME") return std::pair{std::string_view(projectName_), true};
    const auto found = project_.find(std::string(name));
    if (found != project_.end()) return std::pair{std::string_view(found->second), false};
    return std::nullopt;
}

}  // namespace korvinta
