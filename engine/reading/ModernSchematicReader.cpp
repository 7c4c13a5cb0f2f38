#include "ModernSchematicReader.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "AsciiText.h"
#include "ComponentMerger.h"
#include "ComponentRecord.h"
#include "EngineError.h"
#include "FileNames.h"
#include "PathIndex.h"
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
            return head == "value";
        case 4:
            return head == "uuid" || head == "path";
        case 6:
            return head == "lib_id" || head == "in_bom";
        case 7:
            return head == "project";
        case 8:
            return head == "property";
        case 9:
            return head == "instances" || head == "reference" || head == "footprint";
        default:
            return false;
    }
}

}  // namespace

// A designator recorded for one instance path: of a placed symbol (its instances), or of any symbol
// in a KiCad 6 root (its symbol_instances table, whose path ends with the symbol's uuid).
struct ModernSchematicReader::InstanceEntry {
    std::size_t symbol;
    std::string_view path;
    Node reference;
    bool ownProject;
    // KiCad 6: the instance's own value and footprint, where they replace the symbol's.
    std::optional<Node> value;
    std::optional<Node> footprint;
};

struct ModernSchematicReader::ParsedSheet {
    struct Item {
        bool isSheet;
        std::size_t index;  // in symbols or sheets
    };
    struct Symbol {
        bool placed = false;
        bool excluded = false;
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
    struct SheetBlock {
        std::string_view uuid;
        std::string_view file;
    };
    using Instance = InstanceEntry;

    explicit ParsedSheet(std::string_view fileBytes) : bytes(fileBytes) {}

    // text itself when it lies in the file's bytes, else a copy kept here.
    std::string_view Kept(std::string_view text) {
        if (text.empty() || (text.data() >= bytes.data() &&
                             text.data() + text.size() <= bytes.data() + bytes.size()))
            return text;
        return texts.emplace_back(text);
    }

    std::string_view bytes;  // after a byte-order mark
    std::vector<Item> items;
    std::vector<Symbol> symbols;
    std::vector<Property> properties;
    std::vector<SheetBlock> sheets;
    std::optional<std::string_view> uuid;  // the file's own, the first one at its top level
    // Found by SheetWalk::WithNumber(hash of the path, symbol).
    std::vector<Instance> instances;
    PathIndex instanceIndex;
    // Found by the hash of the path; the first entry of a path holds.
    std::vector<Instance> symbolInstances;
    PathIndex symbolInstanceIndex;
    std::deque<std::string> texts;  // texts decoded, which a deque never moves
};

ModernSchematicReader::ModernSchematicReader(RunSink& sink, ComponentMerger& merger,
                                             FilesRead& filesRead)
    : merger_(merger),
      walk_(sink, filesRead),
      fields_(std::size_t(merger.Columns().Count())),
      decodedFields_(fields_.size()),
      fieldCells_(fields_.size()),
      fieldFound_(fields_.size()) {}

ModernSchematicReader::~ModernSchematicReader() = default;

bool ModernSchematicReader::HoldsModernSchematic(const std::string& path) {
    return SchematicFormat::OfFile(path) == SchematicFormat::Kind::kModern;
}

void ModernSchematicReader::ReadSchematic(const std::string& path) {
    parsed_.clear();
    const std::string name = FileNamePart(path);
    projectName_ = name.substr(0, name.size() - Extension(name).size());

    if (!walk_.Begin(path)) return;
    // Instance paths begin with the root's own uuid, wherever the file gives it.
    if (const auto& uuid = Parsed(0).uuid) walk_.SetRootSegment(*uuid);
    while (!walk_.Done()) {
        SheetWalk::Level& level = walk_.Current();
        const ParsedSheet& sheet = Parsed(level.file);
        if (level.next == sheet.items.size()) {
            walk_.Leave();
            continue;
        }
        const ParsedSheet::Item item = sheet.items[level.next++];
        if (item.isSheet) {
            const ParsedSheet::SheetBlock& block = sheet.sheets[item.index];
            walk_.Enter(block.file, block.uuid);
        } else {
            HandOver(sheet, item.index);
        }
    }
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
            symbol.excluded = symbol.excluded || firstText == "no";
        } else if (head == "dnp") {
            symbol.excluded = symbol.excluded || firstText == "yes";
        } else if (head == "uuid") {
            symbol.uuid = firstText;
        } else if (head == "property") {
            const std::string_view name = sheet.Kept(TextOf(first, scratch_));
            const Node* text = item.TextItem(child, 2);
            if (name == "Reference" && !symbol.reference && text) symbol.reference = *text;
            if (name == "Value" && !symbol.value && text) symbol.value = *text;
            sheet.properties.push_back({name, text ? std::optional<Node>(*text) : std::nullopt});
        } else if (head == "instances" && instances == SExpressionTree::kNone) {
            instances = child;
        }
    }
    symbol.propertiesEnd = sheet.properties.size();
    const std::size_t index = sheet.symbols.size();
    symbol.hasInstances = instances != SExpressionTree::kNone;
    for (std::size_t project = symbol.hasInstances ? item.FirstChild(instances)
                                                   : SExpressionTree::kNone;
         project != SExpressionTree::kNone; project = item.Next(project)) {
        if (item.Head(project) != "project") continue;
        const bool ownProject = TextOf(item.TextItem(project, 1), scratch_) == projectName_;
        for (std::size_t path = item.FirstChild(project); path != SExpressionTree::kNone;
             path = item.Next(path)) {
            const Node* pathText = item.TextItem(path, 1);
            if (item.Head(path) != "path" || !pathText) continue;
            for (std::size_t field = item.FirstChild(path); field != SExpressionTree::kNone;
                 field = item.Next(field)) {
                const Node* reference = item.TextItem(field, 1);
                if (item.Head(field) != "reference" || !reference) continue;
                // The instance's own project counts before any other; within each, the first.
                const std::uint64_t key = SheetWalk::WithNumber(
                    SheetWalk::HashOnward(SheetWalk::kHashStart, pathText->text), index);
                ParsedSheet::Instance* same = nullptr;
                sheet.instanceIndex.Find(key, [&](std::uint32_t entry) {
                    ParsedSheet::Instance& known = sheet.instances[entry];
                    if (known.symbol != index ||
                        !EqualsIgnoringAsciiCase(known.path, pathText->text)) {
                        return false;
                    }
                    same = &known;
                    return true;
                });
                if (!same) {
                    sheet.instanceIndex.Add(key, std::uint32_t(sheet.instances.size()));
                    sheet.instances.push_back(
                        {index, pathText->text, *reference, ownProject, {}, {}});
                } else if (ownProject && !same->ownProject) {
                    same->reference = *reference;
                    same->ownProject = true;
                }
                break;
            }
        }
    }
    sheet.items.push_back({false, index});
    sheet.symbols.push_back(symbol);
}

void ModernSchematicReader::ReadSymbolInstances(ParsedSheet& sheet) {
    const SExpressionTree& tree = item_;
    for (std::size_t path = tree.FirstChild(SExpressionTree::kRoot); path != SExpressionTree::kNone;
         path = tree.Next(path)) {
        const Node* pathText = tree.TextItem(path, 1);
        if (tree.Head(path) != "path" || !pathText) continue;
        ParsedSheet::Instance instance{0, pathText->text, {}, true, {}, {}};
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
    for (std::size_t child = item.FirstChild(SExpressionTree::kRoot);
         child != SExpressionTree::kNone; child = item.Next(child)) {
        const std::string_view head = item.Head(child);
        if (head == "uuid") {
            if (const Node* text = item.TextItem(child, 1)) uuid = text->text;
            continue;
        }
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
    sheet.items.push_back({true, sheet.sheets.size()});
    sheet.sheets.push_back({uuid, sheet.Kept(TextOf(file, scratch_))});
}

void ModernSchematicReader::HandOver(const ParsedSheet& sheet, std::size_t index) {
    const ParsedSheet::Symbol& symbol = sheet.symbols[index];
    // Library definitions sit in lib_symbols; a symbol directly in the file without a lib_id is
    // no placed one either. Excluded from the bill of materials or not populated: not a part.
    if (!symbol.placed || symbol.excluded) return;
    const Node* reference = symbol.reference ? &*symbol.reference : nullptr;
    const Node* value = symbol.value ? &*symbol.value : nullptr;
    const Node* footprint = nullptr;
    if (symbol.hasInstances) {
        if (const Node* recorded = InstanceReference(sheet, index)) reference = recorded;
    } else if (const InstanceEntry* recorded = SymbolInstancesEntry(symbol.uuid)) {
        reference = &recorded->reference;
        if (recorded->value) value = &*recorded->value;
        if (recorded->footprint) footprint = &*recorded->footprint;
    }
    const std::string_view referenceText = CellText(reference, referenceText_);
    if (!referenceText.empty() && referenceText.front() == '#') return;  // power symbols, flags
    if (!fields_.empty()) {
        std::fill(fields_.begin(), fields_.end(), std::string_view());
        std::fill(fieldFound_.begin(), fieldFound_.end(), false);
        // The instance's texts stand for the symbol's first Value and Footprint: read first, they
        // take the columns of those names.
        if (value != (symbol.value ? &*symbol.value : nullptr)) ReadField("Value", value);
        if (footprint) ReadField("Footprint", footprint);
        for (std::size_t p = symbol.properties; p < symbol.propertiesEnd; ++p) {
            const ParsedSheet::Property& property = sheet.properties[p];
            ReadField(property.name, property.text ? &*property.text : nullptr);
        }
    }
    merger_.AddComponent(ComponentRecord{referenceText, CellText(value, valueText_), fields_});
}

void ModernSchematicReader::ReadField(std::string_view name, const Node* text) {
    const FieldColumns& columns = merger_.Columns();
    columns.ForEachColumnOf(name, [&](int k) {
        const auto column = std::size_t(k);
        if (fieldFound_[column]) return;  // a name given twice: the first counts
        fieldFound_[column] = true;
        fields_[column] =
            columns.CellText(k, TextOf(text, decodedFields_[column]), fieldCells_[column]);
    });
}

const Node* ModernSchematicReader::InstanceReference(const ParsedSheet& sheet,
                                                     std::size_t symbol) const {
    const Node* found = nullptr;
    sheet.instanceIndex.Find(
        SheetWalk::WithNumber(walk_.Current().pathHash, symbol), [&](std::uint32_t entry) {
            const ParsedSheet::Instance& instance = sheet.instances[entry];
            if (instance.symbol != symbol || !walk_.IsInstancePath(instance.path, 0)) {
                return false;
            }
            found = &instance.reference;
            return true;
        });
    return found;
}

const ModernSchematicReader::InstanceEntry* ModernSchematicReader::SymbolInstancesEntry(
    std::string_view symbolUuid) const {
    // Only the root's table counts; its paths leave the root's own uuid out.
    const ParsedSheet& root = *parsed_.front();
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
