#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "SExpressionTree.h"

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
    struct Sheet;
    struct InstanceEntry;

    // Opens a sheet file below the current one; false when it is skipped. segment: the uuid of
    // the sheet block naming it (empty for the root).
    bool OpenSheet(const std::string& path, std::string_view segment);
    // Reads the next item of the sheet; false once the file's top list has closed.
    bool ReadNextItem(Sheet& sheet);
    void ReadPlacedSymbol();
    // A property of the placed symbol, for the extra columns that show it.
    void ReadField(std::string_view name, const SExpressionTree::Node* text);
    void ReadSheetBlock(Sheet& parent);
    // The reference recorded for the current instance, or nullptr when none is.
    const SExpressionTree::Node* InstanceReference(std::size_t instances);
    const SExpressionTree::Node* SymbolInstancesReference(std::string_view symbolUuid);
    // True when path, compared ignoring ASCII case, is "/" + each sheet's segment, root first.
    bool IsCurrentInstancePath(std::string_view path);
    // Finds the root's uuid and its KiCad 6 symbol_instances table, wherever they stand.
    void ScanRoot();
    void AddSymbolInstance(std::string_view path, const SExpressionTree::Node& reference);

    RunSink& sink_;
    ComponentMerger& merger_;
    FilesRead& filesRead_;
    std::string projectName_;
    // The sheets being read, root first; an explicit stack, so no hierarchy can exhaust the call
    // stack.
    std::vector<std::unique_ptr<Sheet>> descent_;
    std::unordered_set<std::string> filesInDescent_;
    SExpressionTree item_;  // the symbol or sheet block being read

    bool rootUuidKnown_ = false;
    bool rootScanned_ = false;
    std::vector<InstanceEntry> symbolInstances_;  // the root's KiCad 6 table, in file order
    // hash of a lower-cased table path -> its entries
    std::unordered_multimap<std::uint64_t, std::size_t> symbolInstancesByHash_;
    SExpressionTree::Node instanceReference_;  // the last reference found in that table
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
