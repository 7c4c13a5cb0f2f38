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

    // A text of the list.
    std::string Resolved(std::string_view text) const;
    // A text of the title block itself, which names the project's variables only: KiCad's
    // designs write `(title "${TITLE}")` to show the project's TITLE.
    std::string ResolvedField(std::string_view text) const;

private:
    // A value may name further variables; beyond this depth they stay as written, so that
    // variables naming one another end.
    static constexpr int kDepth = 6;
    // Texts grown past this size are left as written from there on.
    static constexpr std::size_t kLargest = std::size_t(4) << 20;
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
};

}  // namespace korvinta
