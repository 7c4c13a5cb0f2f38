#pragma once

// What the KiCad 6-10 reader keeps of a parsed file, shared by its parsing and its resolving of
// instances and variants.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "KeptTexts.h"
#include "ModernSchematicReader.h"
#include "PathIndex.h"
#include "SExpressionCursor.h"
#include "SExpressionTree.h"
#include "TextInFile.h"

namespace korvinta {

// Versions of the file format that changed a rule.
inline constexpr long kTildeIsTextFrom = 20250318;    // "~" had meant an empty field
inline constexpr long kInBomIsInListFrom = 20260306;  // a variant's in_bom had meant "excluded"

// What one instance path of a placed symbol or a sheet block records (its instances). A sheet
// used a million times holds a million of them per symbol, hence their plain 32-bit numbers.
struct ModernSchematicReader::InstanceEntry {
    std::string_view path;
    TextInFile reference;
    std::uint32_t item;  // the placed symbol's or sheet block's place among the file's items
    std::uint32_t variants = 0;  // its variant records in ParsedSheet::variants
    std::uint32_t variantsEnd = 0;
    bool ownProject;
};

// An entry of a KiCad 6 root's symbol_instances table, whose path ends with the symbol's uuid.
struct ModernSchematicReader::SymbolInstance {
    std::string_view path;
    TextInFile reference;
    // The instance's own value and footprint, where they replace the symbol's.
    TextInFile value;
    TextInFile footprint;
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
        TextInFile value;
    };
    struct Symbol {
        std::size_t item = 0;  // its place among the items
        bool placed = false;
        bool notInBom = false;
        bool dnp = false;
        bool hasInstances = false;
        std::string_view uuid;
        TextInFile reference;
        TextInFile value;
        std::size_t properties = 0;  // the first in ParsedSheet::properties
        std::size_t propertiesEnd = 0;
    };
    struct Property {
        std::string_view name;
        TextInFile text;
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
    std::vector<SymbolInstance> symbolInstances;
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

inline std::string_view TextOf(const TextInFile* text, std::string& scratch) {
    return text ? text->Meant(scratch) : std::string_view();
}

// A node's text kept for later, or none.
inline TextInFile KeptText(const SExpressionTree::Node* node) {
    return node ? TextInFile(node->text, node->escaped) : TextInFile();
}

}  // namespace korvinta
