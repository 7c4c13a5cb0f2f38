#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "SExpressionTree.h"
#include "SheetWalk.h"

namespace korvinta {

class ComponentMerger;
class RunSink;
class FilesRead;
class TextInFile;

// Reads a KiCad 6-9 schematic (s-expressions, .kicad_sch) and, depth-first in file order, every
// sub-sheet it names, handing each placed symbol's reference and value to the merger; the
// reference is the one KiCad recorded for the sheet instance being read. The symbol's properties go
// along for the merger's extra columns, "Footprint" and "Datasheet" among them.
class ModernSchematicReader {
public:
    // variant: the KiCad 10 assembly variant to list, by name; empty for the default one.
    ModernSchematicReader(RunSink& sink, ComponentMerger& merger, FilesRead& filesRead,
                          std::string variant = {});
    ~ModernSchematicReader();

    // The assembly variants the files read name in their instance data, in the order met.
    const std::vector<std::string>& VariantNames() const { return variantNames_; }

    void ReadSchematic(const std::string& path);
    // The walk of the last read, whose files stay read as long as the reader.
    const SheetWalk& Walk() const { return walk_; }

    // A top-level sheet of a project: its file and the uuid the project gives it, which begins
    // the instance paths below it.
    struct Root {
        std::string path;
        std::string uuid;
    };
    // Reads the project's top-level sheets in turn, as one design; project: the project's name.
    void ReadSchematics(const std::vector<Root>& roots, const std::string& project);

private:
    struct InstanceEntry;
    struct ParsedSheet;
    struct SheetBlock;
    struct SymbolInstance;
    struct VariantRecord;

    // Reads the design below the root the walk has just begun.
    void ReadFromRoot();
    // What a file holds, read once however often the design uses it.
    const ParsedSheet& Parsed(std::size_t file);
    // Frees what was kept of a file once the walk has left the last use its contents foresee; a
    // use beyond those reads the file again.
    void ReleaseAfterLastUse(std::size_t file);
    // Reads the file's next item; false once its top list has closed.
    bool ReadNextItem(ParsedSheet& sheet, SExpressionCursor& cursor);
    // Reads a placed symbol or a sheet block into item_, its instances straight from the cursor
    // into compact entries: they may run to millions. Whether it had an instances list.
    bool ReadItem(ParsedSheet& sheet, SExpressionCursor& cursor, bool isSheet);
    void ReadPlacedSymbol(ParsedSheet& sheet, bool hasInstances);
    void ReadSheetBlock(ParsedSheet& sheet);
    // The KiCad 6 table of every symbol's designator per sheet instance, from the cursor just past
    // its first word.
    void ReadSymbolInstances(ParsedSheet& sheet, SExpressionCursor& cursor);
    // Hands a placed symbol of the current sheet over with the designator of this use of the sheet.
    void HandOver(const ParsedSheet& sheet, std::size_t symbol);
    // An item's records per instance path, and the variant records of each, from the cursor just
    // past the instances list's first word.
    void ReadInstances(ParsedSheet& sheet, SExpressionCursor& cursor, std::size_t itemIndex,
                       bool needsReference);
    // One (project …) list of them, from the cursor just past its first word.
    void ReadProjectInstances(ParsedSheet& sheet, SExpressionCursor& cursor, std::size_t itemIndex,
                              bool needsReference, int& paths);
    // The instance path read into path_; paths counts the item's paths.
    void AddInstance(ParsedSheet& sheet, std::size_t itemIndex, bool needsReference,
                     bool ownProject, int& paths);
    // The KiCad 6 table entry read into path_.
    void AddSymbolInstance(ParsedSheet& sheet);
    void ReadVariants(ParsedSheet& sheet, InstanceEntry& entry);
    // A property of the placed symbol, for the extra columns that show it.
    void ReadField(std::string_view name, const TextInFile* text, bool tildeIsText);
    // What the symbol or sheet block at item of the current sheet records for the current
    // instance, or nullptr.
    const InstanceEntry* InstanceOf(const ParsedSheet& sheet, std::size_t item) const;
    // The record of the chosen variant in an entry, or nullptr.
    const VariantRecord* VariantOf(const ParsedSheet& sheet, const InstanceEntry& entry);
    // Whether an item is excluded from the bill of materials, and whether it is not fitted.
    struct Placement {
        bool notInBom = false;
        bool dnp = false;
    };
    // What the sheet block, used from the current sheet, makes of every part below it.
    Placement SheetPlacement(const ParsedSheet& sheet, const SheetBlock& block);
    // The item's own flags as the variant listed changes them.
    static Placement Applied(bool notInBom, bool dnp, const VariantRecord* variant);
    // The root's KiCad 6 table entry for the current instance of a symbol, or nullptr.
    const SymbolInstance* SymbolInstancesEntry(std::string_view symbolUuid) const;

    RunSink& sink_;
    ComponentMerger& merger_;
    const std::string variant_;
    std::vector<std::string> variantNames_;
    // The same names, looked up for every variant record read: a design may name thousands.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> knownVariantNames_;
    std::string projectName_;
    SheetWalk walk_;
    std::vector<std::unique_ptr<ParsedSheet>> parsed_;  // by file number
    SExpressionTree item_;                              // the list being read
    SExpressionTree path_;                              // the instance path being read
    std::string referenceText_;
    std::string valueText_;
    std::string scratch_;
    // The placed symbol's texts for the run's extra columns, views of the file or of the strings
    // below, and whether each was found.
    std::vector<std::string_view> fields_;
    std::vector<std::string> decodedFields_;
    std::vector<std::string> fieldCells_;
    std::vector<bool> fieldFound_;
    std::vector<std::string_view> fieldNames_;  // the placed symbol's, for the design's list
};

}  // namespace korvinta
