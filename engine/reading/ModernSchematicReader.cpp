#include "ModernSchematicReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "AsciiText.h"
#include "ComponentMerger.h"
#include "ComponentRecord.h"
#include "EngineError.h"
#include "FileNames.h"
#include "KeptTexts.h"
#include "PathIndex.h"
#include "RunSink.h"
#include "SchematicFormat.h"

namespace korvinta {
namespace {

using Token = SExpressionCursor::Token;
using Node = SExpressionTree::Node;

std::string_view TextOf(const Node* node, std::string& scratch) {
    if (!node) return {};
    return node->escaped ? SExpressionCursor::Decoded(node->text, scratch) : node->text;
}

// A reference or value as a table cell: a line break, carriage return or TAB in it becomes a
// blank, so that no row of a table file breaks.
std::string_view CellText(const Node* node, std::string& scratch) {
    const std::string_view text = TextOf(node, scratch);
    if (text.find_first_of("\n\r\t") == std::string_view::npos) return text;
    if (text.data() != scratch.data()) scratch.assign(text);
    for (char& c : scratch) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    return scratch;
}

// A KiCad 6 instance's value or footprint replaces the symbol's own unless it is empty or "~",
// which KiCad 6 writes for none.
std::optional<Node> UsableInstanceText(const Node& text) {
    if (text.text.empty() || text.text == "~") return std::nullopt;
    return text;
}

// The lists of a placed symbol, a sheet block or a KiCad 6 instance table that the reader looks
// at; positions, graphics, pins and the like are skipped unread.
bool MattersInAnItem(std::string_view head) {
    switch (head.size()) {
        case 2:
            return head == "id";
        case 3:
            return head == "dnp";
        case 5:
            return head == "value" || head == "field";
        case 4:
            return head == "uuid" || head == "path" || head == "name";
        case 6:
            return head == "lib_id" || head == "in_bom";
        case 7:
            return head == "project" || head == "variant";
        case 8:
            return head == "property";
        case 9:
            return head == "instances" || head == "reference" || head == "footprint";
        default:
            return false;
    }
}

}  // namespace

// Versions of the file format that changed a rule.
constexpr long kTildeIsTextFrom = 20250318;    // "~" had meant an empty field
constexpr long kInBomIsInListFrom = 20260306;  // a variant's in_bom had meant "excluded"

// What one instance path records: of a placed symbol or a sheet block (its instances), or of any
// symbol in a KiCad 6 root (its symbol_instances table, whose path ends with the symbol's uuid).
struct ModernSchematicReader::InstanceEntry {
    std::size_t item;  // the placed symbol's or sheet block's place among the file's items
    std::string_view path;
    std::optional<Node> reference;
    bool ownProject;
    // KiCad 6: the instance's own value and footprint, where they replace the symbol's.
    std::optional<Node> value;
    std::optional<Node> footprint;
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
        Node value;
    };
    struct Symbol {
        std::size_t item = 0;  // its place among the items
        bool placed = false;
        bool notInBom = false;
        bool dnp = false;
        bool hasInstances = false;
        std::string_view uuid;
        std::optional<Node> reference;
        std::optional<Node> value;
        std::size_t properties = 0;  // the first in ParsedSheet::properties
        std::size_t propertiesEnd = 0;
    };
    struct Property {
        std::string_view name;
        std::optional<Node> text;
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
};

ModernSchematicReader::ModernSchematicReader(RunSink& sink, ComponentMerger& merger,
                                             FilesRead& filesRead, std::string variant)
    : sink_(sink),
      merger_(merger),
      variant_(std::move(variant)),
      walk_(sink, filesRead),
      fields_(std::size_t(merger.Columns().Count())),
      decodedFields_(fields_.size()),
      fieldCells_(fields_.size()),
      fieldFound_(fields_.size()) {}

ModernSchematicReader::~ModernSchematicReader() = default;

void ModernSchematicReader::ReadSchematic(const std::string& path) {
    parsed_.clear();
    const std::string name = FileNamePart(path);
    projectName_ = name.substr(0, name.size() - Extension(name).size());

    if (!walk_.Begin(path)) return;
    // Instance paths begin with the root's own uuid, wherever the file gives it.
    if (const auto& uuid = Parsed(0).uuid) walk_.SetRootSegment(*uuid);
    ReadFromRoot();
}

void ModernSchematicReader::ReadSchematics(const std::vector<Root>& roots,
                                           const std::string& project) {
    parsed_.clear();
    projectName_ = project;
    // Each missing sheet is logged, the first as well as the others.
    walk_.Reset();
    for (const Root& root : roots) {
        if (!walk_.BeginAnotherRoot(root.path, root.uuid)) continue;
        walk_.SetRootSegment(root.uuid);
        ReadFromRoot();
    }
}

void ModernSchematicReader::ReadFromRoot() {
    walk_.Run([&](std::size_t file) { return Parsed(file).items.size(); },
              [&](std::size_t file, std::size_t n) {
                  const ParsedSheet& sheet = *parsed_[file];
                  const ParsedSheet::Item item = sheet.items[n];
                  if (!item.isSheet) {
                      HandOver(sheet, item.index);
                      return;
                  }
                  const SheetBlock& block = sheet.sheets[item.index];
                  // A part is left out, or not fitted, when any sheet on its path is.
                  const Placement placement = SheetPlacement(sheet, block);
                  const bool excluded = walk_.Current().excluded || placement.notInBom;
                  const bool notFitted = walk_.Current().notFitted || placement.dnp;
                  if (walk_.Enter(block.file, block.uuid)) {
                      walk_.Current().excluded = excluded;
                      walk_.Current().notFitted = notFitted;
                  }
              });
}

const ModernSchematicReader::ParsedSheet& ModernSchematicReader::Parsed(std::size_t file) {
    if (file < parsed_.size()) return *parsed_[file];
    const std::string_view bytes = walk_.FileText(file).Bytes();
    const std::string& path = walk_.FilePath(file);
    // Only a modern file may stand below a modern one; a KiCad 5 one is the wrong format.
    const SchematicFormat::Kind kind = SchematicFormat::Of(bytes);
    if (kind == SchematicFormat::Kind::kNone) throw EngineError::NotASchematic(path);
    auto sheet = std::make_unique<ParsedSheet>(SchematicFormat::WithoutByteOrderMark(bytes));
    SExpressionCursor cursor(sheet->bytes, path);
    if (kind != SchematicFormat::Kind::kModern || cursor.Next() != Token::Open ||
        cursor.Next() != Token::Atom || cursor.Text() != "kicad_sch") {
        cursor.FailHere();
    }
    while (ReadNextItem(*sheet, cursor)) {
    }
    if (sheet->excludingRuleArea) {
        sink_.AppendLog("Область правил с исключением из спецификации не учтена: " +
                        FileNamePart(path));
    }
    parsed_.push_back(std::move(sheet));
    return *parsed_.back();
}

bool ModernSchematicReader::ReadNextItem(ParsedSheet& sheet, SExpressionCursor& cursor) {
    const Token token = cursor.Next();
    if (token == Token::Close || token == Token::End) return false;  // what follows is ignored
    if (token != Token::Open) return true;
    const Token head = cursor.Next();
    if (head == Token::Close) return true;
    if (head == Token::Open) cursor.SkipList();
    if (head != Token::Atom) {
        cursor.SkipList();
        return true;
    }
    const std::string_view word = cursor.Text();
    if (word == "symbol") {
        item_.ReadRestOfList(cursor, MattersInAnItem);
        ReadPlacedSymbol(sheet);
    } else if (word == "sheet") {
        item_.ReadRestOfList(cursor, MattersInAnItem);
        ReadSheetBlock(sheet);
    } else if (word == "uuid" && !sheet.uuid) {
        item_.ReadRestOfList(cursor);
        const Node* uuid = item_.TextItem(SExpressionTree::kRoot, 0);
        sheet.uuid = uuid ? uuid->text : std::string_view();
    } else if (word == "version" && sheet.version == 0) {
        item_.ReadRestOfList(cursor);
        const Node* version = item_.TextItem(SExpressionTree::kRoot, 0);
        sheet.version = version ? std::strtol(std::string(version->text).c_str(), nullptr, 10) : 0;
    } else if (word == "rule_area") {
        item_.ReadRestOfList(cursor, MattersInAnItem);
        for (std::size_t child = item_.FirstChild(SExpressionTree::kRoot);
             child != SExpressionTree::kNone; child = item_.Next(child)) {
            const Node* flag = item_.TextItem(child, 1);
            const std::string_view head = item_.Head(child);
            if (flag && ((head == "in_bom" && flag->text == "no") ||
                         (head == "dnp" && flag->text == "yes"))) {
                sheet.excludingRuleArea = true;
            }
        }
    } else if (word == "symbol_instances" && sheet.symbolInstances.empty()) {
        item_.ReadRestOfList(cursor, MattersInAnItem);
        ReadSymbolInstances(sheet);
    } else {
        cursor.SkipList();
    }
    return true;
}

void ModernSchematicReader::ReadPlacedSymbol(ParsedSheet& sheet) {
    const SExpressionTree& item = item_;
    ParsedSheet::Symbol symbol;
    symbol.item = sheet.items.size();
    symbol.properties = sheet.properties.size();
    std::size_t instances = SExpressionTree::kNone;
    for (std::size_t child = item.FirstChild(SExpressionTree::kRoot);
         child != SExpressionTree::kNone; child = item.Next(child)) {
        const std::string_view head = item.Head(child);
        const Node* first = item.TextItem(child, 1);
        const std::string_view firstText = first ? first->text : std::string_view();
        if (head == "lib_id") {
            symbol.placed = true;
        } else if (head == "in_bom") {
            symbol.notInBom = symbol.notInBom || firstText == "no";
        } else if (head == "dnp") {
            symbol.dnp = symbol.dnp || firstText == "yes";
        } else if (head == "uuid") {
            symbol.uuid = firstText;
        } else if (head == "property") {
            // A private field, (property private "Name" "text"), shows no text anywhere else.
            const bool isPrivate = first && first->kind == Token::Atom && first->text == "private";
            const std::string_view name =
                sheet.Kept(TextOf(isPrivate ? item.TextItem(child, 2) : first, scratch_));
            const Node* text = isPrivate ? nullptr : item.TextItem(child, 2);
            if (name == "Reference" && !symbol.reference && text) symbol.reference = *text;
            if (name == "Value" && !symbol.value && text) symbol.value = *text;
            sheet.properties.push_back({name, text ? std::optional<Node>(*text) : std::nullopt});
        } else if (head == "instances" && instances == SExpressionTree::kNone) {
            instances = child;
        }
    }
    symbol.propertiesEnd = sheet.properties.size();
    symbol.hasInstances = instances != SExpressionTree::kNone;
    if (symbol.hasInstances) ReadInstances(sheet, instances, symbol.item, true);
    sheet.items.push_back({false, sheet.symbols.size()});
    sheet.symbols.push_back(symbol);
}

void ModernSchematicReader::ReadInstances(ParsedSheet& sheet, std::size_t instances,
                                          std::size_t itemIndex, bool needsReference) {
    const SExpressionTree& item = item_;
    for (std::size_t project = item.FirstChild(instances); project != SExpressionTree::kNone;
         project = item.Next(project)) {
        if (item.Head(project) != "project") continue;
        const bool ownProject = TextOf(item.TextItem(project, 1), scratch_) == projectName_;
        for (std::size_t path = item.FirstChild(project); path != SExpressionTree::kNone;
             path = item.Next(path)) {
            const Node* pathText = item.TextItem(path, 1);
            if (item.Head(path) != "path" || !pathText) continue;
            ParsedSheet::Instance entry{itemIndex, pathText->text, {}, ownProject, {}, {}, 0, 0};
            for (std::size_t field = item.FirstChild(path); field != SExpressionTree::kNone;
                 field = item.Next(field)) {
                const Node* reference = item.TextItem(field, 1);
                if (item.Head(field) == "reference" && reference && !entry.reference)
                    entry.reference = *reference;
            }
            if (needsReference && !entry.reference) continue;
            // The instance's own project counts before any other; within each, the first.
            const std::uint64_t key = SheetWalk::WithNumber(
                SheetWalk::HashOnward(SheetWalk::kHashStart, pathText->text), itemIndex);
            ParsedSheet::Instance* same = nullptr;
            sheet.instanceIndex.Find(key, [&](std::uint32_t known) {
                ParsedSheet::Instance& candidate = sheet.instances[known];
                if (candidate.item != itemIndex ||
                    !EqualsIgnoringAsciiCase(candidate.path, pathText->text)) {
                    return false;
                }
                same = &candidate;
                return true;
            });
            if (same && (!ownProject || same->ownProject)) continue;
            ReadVariants(sheet, path, entry);
            if (same) {
                *same = entry;
            } else {
                sheet.instanceIndex.Add(key, std::uint32_t(sheet.instances.size()));
                sheet.instances.push_back(entry);
            }
        }
    }
}

void ModernSchematicReader::ReadVariants(ParsedSheet& sheet, std::size_t path,
                                         ParsedSheet::Instance& entry) {
    const SExpressionTree& item = item_;
    using Flag = ParsedSheet::Flag;
    const auto flag = [&](std::size_t list) {
        const Node* text = item.TextItem(list, 1);
        return !text ? Flag::kUnset : text->text == "yes" ? Flag::kYes : Flag::kNo;
    };
    entry.variants = sheet.variants.size();
    for (std::size_t variant = item.FirstChild(path); variant != SExpressionTree::kNone;
         variant = item.Next(variant)) {
        if (item.Head(variant) != "variant") continue;
        ParsedSheet::Variant record;
        record.fields = sheet.variantFields.size();
        for (std::size_t part = item.FirstChild(variant); part != SExpressionTree::kNone;
             part = item.Next(part)) {
            const std::string_view head = item.Head(part);
            if (head == "name") {
                record.name = sheet.Kept(TextOf(item.TextItem(part, 1), scratch_));
                if (std::find(variantNames_.begin(), variantNames_.end(), record.name) ==
                    variantNames_.end()) {
                    variantNames_.emplace_back(record.name);
                }
            } else if (head == "dnp") {
                record.dnp = flag(part);
            } else if (head == "in_bom") {
                // In the list from version 20260306 on; before it, excluded from the list.
                record.inList = flag(part);
                if (sheet.version < kInBomIsInListFrom && record.inList != Flag::kUnset)
                    record.inList = record.inList == Flag::kYes ? Flag::kNo : Flag::kYes;
            } else if (head == "field") {
                const Node* name = nullptr;
                const Node* value = nullptr;
                for (std::size_t part2 = item.FirstChild(part); part2 != SExpressionTree::kNone;
                     part2 = item.Next(part2)) {
                    if (item.Head(part2) == "name") name = item.TextItem(part2, 1);
                    if (item.Head(part2) == "value") value = item.TextItem(part2, 1);
                }
                if (name && value)
                    sheet.variantFields.push_back({sheet.Kept(TextOf(name, scratch_)), *value});
            }
        }
        record.fieldsEnd = sheet.variantFields.size();
        sheet.variants.push_back(record);
    }
    entry.variantsEnd = sheet.variants.size();
}

void ModernSchematicReader::ReadSymbolInstances(ParsedSheet& sheet) {
    const SExpressionTree& tree = item_;
    for (std::size_t path = tree.FirstChild(SExpressionTree::kRoot); path != SExpressionTree::kNone;
         path = tree.Next(path)) {
        const Node* pathText = tree.TextItem(path, 1);
        if (tree.Head(path) != "path" || !pathText) continue;
        ParsedSheet::Instance instance{0, pathText->text, {}, true, {}, {}, 0, 0};
        bool referenced = false;
        for (std::size_t field = tree.FirstChild(path); field != SExpressionTree::kNone;
             field = tree.Next(field)) {
            const Node* text = tree.TextItem(field, 1);
            if (!text) continue;
            const std::string_view head = tree.Head(field);
            if (head == "reference" && !referenced) {
                instance.reference = *text;
                referenced = true;
            } else if (head == "value" && !instance.value) {
                instance.value = UsableInstanceText(*text);
            } else if (head == "footprint" && !instance.footprint) {
                instance.footprint = UsableInstanceText(*text);
            }
        }
        if (!referenced) continue;
        const std::uint64_t key = SheetWalk::HashOnward(SheetWalk::kHashStart, pathText->text);
        // The first entry of a path holds; dropping the others keeps every look-up short.
        const bool seen = sheet.symbolInstanceIndex.Find(key, [&](std::uint32_t entry) {
            return EqualsIgnoringAsciiCase(sheet.symbolInstances[entry].path, pathText->text);
        });
        if (!seen) {
            sheet.symbolInstanceIndex.Add(key, std::uint32_t(sheet.symbolInstances.size()));
            sheet.symbolInstances.push_back(std::move(instance));
        }
    }
}

void ModernSchematicReader::ReadSheetBlock(ParsedSheet& sheet) {
    const SExpressionTree& item = item_;
    std::string_view uuid;
    const Node* named = nullptr;        // "Sheetfile" or "Sheet file"
    const Node* numberedOne = nullptr;  // the property with (id 1)
    const Node* second = nullptr;
    int properties = 0;
    ParsedSheet::SheetBlock block;
    block.item = sheet.items.size();
    for (std::size_t child = item.FirstChild(SExpressionTree::kRoot);
         child != SExpressionTree::kNone; child = item.Next(child)) {
        const std::string_view head = item.Head(child);
        const Node* first = item.TextItem(child, 1);
        if (head == "uuid") {
            if (first) uuid = first->text;
            continue;
        }
        if (head == "in_bom") block.notInBom = block.notInBom || (first && first->text == "no");
        if (head == "dnp") block.dnp = block.dnp || (first && first->text == "yes");
        if (head == "instances") ReadInstances(sheet, child, block.item, false);
        if (head != "property") continue;
        const Node* value = item.TextItem(child, 2);
        if (++properties == 2) second = value;
        const std::string_view name = TextOf(item.TextItem(child, 1), scratch_);
        if (!named && (EqualsIgnoringAsciiCase(name, "Sheetfile") ||
                       EqualsIgnoringAsciiCase(name, "Sheet file"))) {
            named = value;
        }
        for (std::size_t field = item.FirstChild(child); field != SExpressionTree::kNone;
             field = item.Next(field)) {
            const Node* id = item.TextItem(field, 1);
            if (!numberedOne && item.Head(field) == "id" && id && id->text == "1")
                numberedOne = value;
        }
    }
    // Files saved by translated KiCad versions name the field in their language.
    const Node* file = named ? named : numberedOne ? numberedOne : second;
    block.uuid = uuid;
    block.file = sheet.Kept(TextOf(file, scratch_));
    sheet.items.push_back({true, sheet.sheets.size()});
    sheet.sheets.push_back(block);
}

void ModernSchematicReader::HandOver(const ParsedSheet& sheet, std::size_t index) {
    const ParsedSheet::Symbol& symbol = sheet.symbols[index];
    // Library definitions sit in lib_symbols; a symbol directly in the file without a lib_id is
    // no placed one either.
    if (!symbol.placed || walk_.Current().excluded) return;
    const Node* reference = symbol.reference ? &*symbol.reference : nullptr;
    const Node* value = symbol.value ? &*symbol.value : nullptr;
    const Node* footprint = nullptr;
    const ParsedSheet::Variant* variant = nullptr;
    if (symbol.hasInstances) {
        if (const InstanceEntry* recorded = InstanceOf(sheet, symbol.item)) {
            if (recorded->reference) reference = &*recorded->reference;
            variant = VariantOf(sheet, *recorded);
        }
    } else if (const InstanceEntry* recorded = SymbolInstancesEntry(symbol.uuid)) {
        reference = &*recorded->reference;
        if (recorded->value) value = &*recorded->value;
        if (recorded->footprint) footprint = &*recorded->footprint;
    }
    // Excluded from the bill of materials, in the variant listed: not a part.
    const Placement placement = Applied(symbol.notInBom, symbol.dnp, variant);
    if (placement.notInBom) return;
    const std::string_view referenceText = CellText(reference, referenceText_);
    if (!referenceText.empty() && referenceText.front() == '#') return;  // power symbols, flags
    const bool tildeIsText = sheet.version >= kTildeIsTextFrom;
    const auto overrides = [&](const auto& use) {
        if (!variant) return;
        for (std::size_t f = variant->fields; f < variant->fieldsEnd; ++f) {
            use(sheet.variantFields[f].name, &sheet.variantFields[f].value);
        }
    };
    overrides([&](std::string_view name, const Node* text) {
        if (name == "Value" && value == (symbol.value ? &*symbol.value : nullptr)) value = text;
    });
    if (!fields_.empty()) {
        std::fill(fields_.begin(), fields_.end(), std::string_view());
        std::fill(fieldFound_.begin(), fieldFound_.end(), false);
        // The instance's and the variant's texts stand for the symbol's own: read first, they
        // take the columns of their names.
        overrides(
            [&](std::string_view name, const Node* text) { ReadField(name, text, tildeIsText); });
        if (value != (symbol.value ? &*symbol.value : nullptr))
            ReadField("Value", value, tildeIsText);
        if (footprint) ReadField("Footprint", footprint, tildeIsText);
        for (std::size_t p = symbol.properties; p < symbol.propertiesEnd; ++p) {
            const ParsedSheet::Property& property = sheet.properties[p];
            ReadField(property.name, property.text ? &*property.text : nullptr, tildeIsText);
        }
    }
    std::string_view valueText = CellText(value, valueText_);
    if (!tildeIsText && valueText == "~") valueText = {};  // KiCad's empty field until 20250318
    fieldNames_.clear();
    for (std::size_t p = symbol.properties; p < symbol.propertiesEnd; ++p)
        fieldNames_.push_back(sheet.properties[p].name);
    merger_.AddComponent(ComponentRecord{referenceText, valueText, fields_, fieldNames_,
                                         placement.dnp || walk_.Current().notFitted});
}

ModernSchematicReader::Placement ModernSchematicReader::SheetPlacement(const ParsedSheet& sheet,
                                                                       const SheetBlock& block) {
    const ParsedSheet::Variant* variant = nullptr;
    if (!variant_.empty()) {
        if (const InstanceEntry* recorded = InstanceOf(sheet, block.item))
            variant = VariantOf(sheet, *recorded);
    }
    return Applied(block.notInBom, block.dnp, variant);
}

ModernSchematicReader::Placement ModernSchematicReader::Applied(bool notInBom, bool dnp,
                                                                const VariantRecord* variant) {
    // A variant starts as a copy of the item's own flags; each flag it gives replaces one.
    using Flag = VariantRecord::Flag;
    if (variant && variant->inList != Flag::kUnset) notInBom = variant->inList == Flag::kNo;
    if (variant && variant->dnp != Flag::kUnset) dnp = variant->dnp == Flag::kYes;
    return {notInBom, dnp};
}

const ModernSchematicReader::VariantRecord* ModernSchematicReader::VariantOf(
    const ParsedSheet& sheet, const InstanceEntry& entry) {
    if (variant_.empty()) return nullptr;
    for (std::size_t v = entry.variants; v < entry.variantsEnd; ++v) {
        if (sheet.variants[v].name == variant_) return &sheet.variants[v];
    }
    return nullptr;
}

void ModernSchematicReader::ReadField(std::string_view name, const Node* text, bool tildeIsText) {
    const FieldColumns& columns = merger_.Columns();
    columns.ForEachColumnOf(name, [&](int k) {
        const auto column = std::size_t(k);
        if (fieldFound_[column]) return;  // a name given twice: the first counts
        fieldFound_[column] = true;
        fields_[column] = columns.CellText(k, TextOf(text, decodedFields_[column]),
                                           fieldCells_[column], tildeIsText);
    });
}

const ModernSchematicReader::InstanceEntry* ModernSchematicReader::InstanceOf(
    const ParsedSheet& sheet, std::size_t item) const {
    // A sheet block records the path of the sheet holding it, a symbol the path of its own.
    const InstanceEntry* found = nullptr;
    sheet.instanceIndex.Find(
        SheetWalk::WithNumber(walk_.Current().pathHash, item), [&](std::uint32_t entry) {
            const InstanceEntry& instance = sheet.instances[entry];
            if (instance.item != item || !walk_.IsInstancePath(instance.path, 0)) {
                return false;
            }
            found = &instance;
            return true;
        });
    return found;
}

const ModernSchematicReader::InstanceEntry* ModernSchematicReader::SymbolInstancesEntry(
    std::string_view symbolUuid) const {
    // Only the root's table counts; its paths leave the root's own uuid out.
    const ParsedSheet& root = *parsed_[walk_.RootFile()];
    const ParsedSheet::Instance* found = nullptr;
    root.symbolInstanceIndex.Find(
        SheetWalk::HashStep(walk_.Current().pathHashBelowRoot, symbolUuid),
        [&](std::uint32_t entry) {
            const ParsedSheet::Instance& instance = root.symbolInstances[entry];
            if (!walk_.IsInstancePath(instance.path, 1, symbolUuid)) return false;
            found = &instance;
            return true;
        });
    return found;
}

}  // namespace korvinta
