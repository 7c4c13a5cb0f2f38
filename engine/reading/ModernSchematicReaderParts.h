#pragma once

// What the KiCad 6-10 reader keeps of a parsed file, shared by its parsing and its resolving of
// instances and variants.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "KeptTexts.h"
#include "ModernSchematicReader.h"
#include "PathIndex.h"
#include "SExpressionCursor.h"
#include "SExpressionTree.h"

namespace korvinta {

// Versions of the file format that changed a rule.
inline constexpr long kTildeIsTextFrom = 20250318;    // "~" had meant an empty field
inline constexpr long kInBomIsInListFrom = 20260306;  // a variant's in_bom had meant "excluded"

// What one instance path records: of a placed symbol or a sheet block (its instances), or of any
// symbol in a KiCad 6 root (its symbol_instances table, whose path ends with the symbol's uuid).
struct ModernSchematicReader::InstanceEntry {
    std::size_t item;  // the placed symbol's or sheet block's place among the file's items
    std::string_view path;
    std::optional<SExpressionTree::Node> reference;
    bool ownProject;
    // KiCad 6: the instance's own value and footprint, where they replace the symbol's.
    std::optional<SExpressionTree::Node> value;
    std::optional<SExpressionTree::Node> footprint;
    std::size_t variants = 0;  // its variant records in ParsedSheet::variants
    std::size_t variantsEnd = 0;
};

// One variant's changes to a placed symbol or a sheet block at one instance path.
struct ModernSchematicReader::VariantRecord {
    // A flag as a variant record gives it: unset, or the value it takes.
    enum class Flag : signed char { kUnset = -1, kNo = 0, kYes = 1 };
    std::string_view name;
    Flag dnp = Flag::kUnset;
    Flag inList = Flag::kUnset;
    std::size_t fields = 0;  // its field overrides in ParsedSheet::variantFields
    std::size_t fieldsEnd = 0;
};

struct ModernSchematicReader::SheetBlock {
    std::string_view uuid;
    std::string_view file;
    bool notInBom = false;
    bool dnp = false;
    std::size_t item = 0;  // its place among the file's items
};

struct ModernSchematicReader::ParsedSheet {
    struct Item {
        bool isSheet;
        std::size_t index;  // in symbols or sheets
    };
    using Flag = VariantRecord::Flag;
    using Variant = VariantRecord;
    using SheetBlock = ModernSchematicReader::SheetBlock;
    struct VariantField {
        std::string_view name;
        SExpressionTree::Node value;
    };
    struct Symbol {
        std::size_t item = 0;  // its place among the items
        bool placed = false;
        bool notInBom = false;
        bool dnp = false;
        bool hasInstances = false;
        std::string_view uuid;
        std::optional<SExpressionTree::Node> reference;
        std::optional<SExpressionTree::Node> value;
        std::size_t properties = 0;  // the first in ParsedSheet::properties
        std::size_t propertiesEnd = 0;
    };
    struct Property {
        std::string_view name;
        std::optional<SExpressionTree::Node> text;
    };
    using Instance = InstanceEntry;

    explicit ParsedSheet(std::string_view fileBytes) : bytes(fileBytes), texts(fileBytes) {}

    // text itself when it lies in the file's bytes, else a copy kept here.
    std::string_view Kept(std::string_view text) { return texts.Kept(text); }

    std::string_view bytes;  // after a byte-order mark
    std::vector<Item> items;
    std::vector<Symbol> symbols;
    std::vector<Property> properties;
    std::vector<SheetBlock> sheets;
    std::optional<std::string_view> uuid;  // the file's own, the first one at its top level
    long version = 0;                      // of the file format
    bool excludingRuleArea = false;
    std::vector<Variant> variants;
    std::vector<VariantField> variantFields;
    // Found by SheetWalk::WithNumber(hash of the path, symbol).
    std::vector<Instance> instances;
    PathIndex instanceIndex;
    // Found by the hash of the path; the first entry of a path holds.
    std::vector<Instance> symbolInstances;
    PathIndex symbolInstanceIndex;
    KeptTexts texts;
    // The uses of the file its instance paths foresee: kept for further uses until then, freed
    // after.
    int expectedUses = 1;
};

// A text as the file means it, escapes decoded into scratch when it has any.
inline std::string_view TextOf(const SExpressionTree::Node* node, std::string& scratch) {
    if (!node) return {};
    return node->escaped ? SExpressionCursor::Decoded(node->text, scratch) : node->text;
}

}  // namespace korvinta
