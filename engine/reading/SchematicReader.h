#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "TextLines.h"

namespace korvinta {

class ComponentMerger;
class RunSink;
class FilesRead;

// Reads a legacy KiCad schematic and, depth-first in file order, every sub-sheet it names,
// handing each component's reference and value to the merger, with the fields the merger's extra
// columns show; those are read only when the run has such columns.
class SchematicReader {
public:
    // Every file opened is added to filesRead.
    SchematicReader(RunSink& sink, ComponentMerger& merger, FilesRead& filesRead);
    ~SchematicReader();

    void ReadSchematic(const std::string& path);

private:
    struct Sheet;

    // Opens a sheet file for reading below the current one; false when it is skipped.
    // timestamp: that of the sheet block naming the file, empty for the root.
    bool OpenSheet(const std::string& path, std::string_view timestamp);
    void ReadLine(Sheet& sheet, std::string_view line);
    // record: a line of a component block from its first word on.
    void ReadComponentLine(Sheet& sheet, std::string_view record);
    void AddCurrentComponent(Sheet& sheet);
    // field: the field's number, the line's second word.
    void ReadField(Sheet& sheet, std::string_view field, std::string_view record);
    // Hands over the component whose value line was read, once its block has given its fields.
    void AddPendingComponent(Sheet& sheet);
    // Whether path is the instance path of the sheet being read followed by "/" and the
    // component's timestamp; built from the sheets' own timestamps, so a level costs no more than
    // its own.
    bool IsInstancePathOf(std::string_view path, std::string_view componentTimestamp) const;

    RunSink& sink_;
    ComponentMerger& merger_;
    FilesRead& filesRead_;
    const bool readsFields_;
    std::array<std::vector<int>, 4> numberedFieldColumns_;  // the columns of fields F 0 to F 3
    bool readsUserFields_ = false;
    std::string unescapedText_;
    std::string unescapedName_;
    // The sheets being read, root first; an explicit stack, so no hierarchy can exhaust the call
    // stack.
    std::vector<std::unique_ptr<Sheet>> descent_;
    std::unordered_set<std::string> filesInDescent_;
    TextLines spent_;  // the lines of a sheet read to its end, their buffer kept for the next
};

}  // namespace korvinta
