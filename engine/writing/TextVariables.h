#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "TitleBlock.h"

namespace korvinta {

// KiCad's text variables as a drawn document shows them: `${NAME}` from the project's own
// variables and the title block's (${TITLE}, ${COMPANY}, ${REVISION}, ${ISSUE_DATE},
// ${COMMENT1} to ${COMMENT9}, ${PROJECTNAME}). A name neither knows stays as written, as KiCad
// shows it.
class TextVariables {
public:
    TextVariables() = default;
    TextVariables(std::map<std::string, std::string> project, TitleBlock titleBlock,
                  std::string projectName)
        : project_(std::move(project)),
          titleBlock_(std::move(titleBlock)),
          projectName_(std::move(projectName)) {}

    // A text of the list. The texts resolved by one object grow by at most kLargest together:
    // past it, the names left stay as written.
    std::string Resolved(std::string_view text) const;
    // A text of the title block itself, which names the project's variables only: KiCad's
    // designs write `(title "${TITLE}")` to show the project's TITLE.
    std::string ResolvedField(std::string_view text) const;

private:
    // A value may name further variables; beyond this depth they stay as written, so that
    // variables naming one another end.
    static constexpr int kDepth = 6;
    // Past this size, the texts resolved so far and the one being resolved together, names are
    // left as written: a project's values naming each other many times over make megabytes of
    // each text, and a list of a thousand parts would repeat that for every one of them. A
    // megabyte is some six hundred sheets of the list.
    static constexpr std::size_t kLargest = std::size_t(1) << 20;
    // A text names at most this many variables, those its values name included; any further
    // stay as written. Values that each name the next many times over, ending in an empty one,
    // would otherwise keep a run busy for ever with a text that never grows.
    static constexpr int kMostNames = 4096;

    // namesLeft: how many more variables the text may name.
    void AppendResolved(std::string& out, std::string_view text, bool titleBlockToo, int depth,
                        int& namesLeft) const;
    // With whether the value came from the title block.
    std::optional<std::pair<std::string_view, bool>> Value(std::string_view name,
                                                           bool titleBlockToo) const;

    std::map<std::string, std::string> project_;
    TitleBlock titleBlock_;
    std::string projectName_;
    // What the texts resolved so far have grown by, together; a count of work done rather than
    // a property of the variables, hence changed by the const calls.
    mutable std::size_t grown_ = 0;
};

}  // namespace korvinta
