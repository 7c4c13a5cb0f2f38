#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SExpressionTree.h"
#include "SheetWalk.h"

namespace korvinta {

class ComponentMerger;
class RunSink;
class FilesRead;

// Reads a KiCad 6-9 schematic (s-expressions, .kicad_sch) and, depth-first in file order, every
// sub-sheet it names, handing each placed symbol's reference and value to the merger; the
// reference is the one KiCad recorded for the sheet instance being read. The symbol's properties go
// along for the merger's extra columns, "Footprint" and "Datasheet" among them.
class ModernSchematicReader {
public:
    ModernSchematicReader(RunSink& sink, ComponentMerger& merger, FilesRead& filesRead);
    ~ModernSchematicReader();

    // True when the file's first word, after an optional UTF-8 byte-order mark and blanks, is the
    // list "(kicad_sch"; any other file is a legacy schematic.
    static bool HoldsModernSchematic(const std::string& path);

    void ReadSchematic(const std::string& path);

private:
    struct InstanceEntry;
    struct ParsedSheet;

    // What a file holds, read once however often the design uses it.
    const ParsedSheet& Parsed(std::size_t file);
    // Reads the file's next item; false once its top list has closed.
    bool ReadNextItem(ParsedSheet& sheet, SExpressionCursor& cursor);
    void ReadPlacedSymbol(ParsedSheet& sheet);
    void ReadSheetBlock(ParsedSheet& sheet);
    // The KiCad 6 table of every symbol's designator per sheet instance.
    void ReadSymbolInstances(ParsedSheet& sheet);
    // Hands a placed symbol of the current sheet over with the designator of this use of the sheet.
    void HandOver(const ParsedSheet& sheet, std::size_t symbol);
    // A property of the placed symbol, for the extra columns that show it.
    void ReadField(std::string_view name, const SExpressionTree::Node* text);
    // The reference recorded for the current instance, or nullptr when none is.
    const SExpressionTree::Node* InstanceReference(const ParsedSheet& sheet,
                                                   std::size_t symbol) const;
    // The root's KiCad 6 table entry for the current instance of a symbol, or nullptr.
    const InstanceEntry* SymbolInstancesEntry(std::string_view symbolUuid) const;

    ComponentMerger& merger_;
    std::string projectName_;
    SheetWalk walk_;
    std::vector<std::unique_ptr<ParsedSheet>> parsed_;  // by file number
    SExpressionTree item_;                              // the list being read
    std::string referenceText_;
    std::string valueText_;
    std::string scratch_;
    // The placed symbol's texts for the run's extra columns, views of the file or of the strings
    // below, and whether each was found.
    std::vector<std::string_view> fields_;
    std::vector<std::string> decodedFields_;
    std::vector<std::string> fieldCells_;
    std::vector<bool> fieldFound_;
};

}  // namespace korvinta
