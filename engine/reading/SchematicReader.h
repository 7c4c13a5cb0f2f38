#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SheetWalk.h"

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
    // The walk of the last read, whose files stay read as long as the reader.
    const SheetWalk& Walk() const { return walk_; }

private:
    struct Item;
    struct ParsedSheet;
    struct Parse;

    // What a file holds, read once however often the design uses it.
    const ParsedSheet& Parsed(std::size_t file);
    void ReadLine(Parse& parse, std::string_view line);
    // record: a line of a component block from its first word on.
    void ReadComponentLine(Parse& parse, std::string_view record);
    void AddCurrentComponent(Parse& parse);
    // Indexes the AR lines of a block of many that the component may take its designator from.
    static void IndexInstanceLines(ParsedSheet& sheet, const Item& component);
    // field: the field's number, the line's second word.
    void ReadField(Parse& parse, std::string_view field, std::string_view record);
    // The name of the field a line gives, kept as long as the file's other texts.
    std::string_view FieldNameOf(Parse& parse, std::string_view field, std::string_view record);
    // Completes the component whose value line was read, once its block has given its fields.
    void CompletePendingComponent(Parse& parse);
    // Frees what was kept of a file once the walk has left the last use its contents foresee; a
    // use beyond those reads the file again.
    void ReleaseAfterLastUse(std::size_t file);
    // Hands a component of the current sheet over with the designator of this use of the sheet.
    void HandOver(const ParsedSheet& sheet, const Item& component);

    ComponentMerger& merger_;
    const bool readsFields_;
    const std::size_t fieldCount_;
    std::array<std::vector<int>, 4> numberedFieldColumns_;  // the columns of fields F 0 to F 3
    bool readsUserFields_ = false;
    std::string unescapedText_;
    std::string unescapedName_;
    SheetWalk walk_;
    std::vector<std::unique_ptr<ParsedSheet>> parsed_;  // by file number
};

}  // namespace korvinta
