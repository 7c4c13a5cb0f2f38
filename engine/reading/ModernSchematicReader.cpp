/*
 * Reads KiCad 6+ s-expression schematics sheet by sheet. Parsed turns each file into a ParsedSheet
 * holding its placed symbols, sheet blocks, per-item instance paths, variant overrides and any
 * file-wide symbol_instances table. Parsing happens lazily, the first time the walk asks for a
 * file's item count. ReadFromRoot then lets the walk visit items in file order, handing symbols
 * over and entering sheet blocks with flags inherited from above. The two SExpressionTree members
 * item_ and path_, and scratch_, are reused for every list, so their contents only last until the
 * next one is read. Variant names gather across all files in the order first seen.
 */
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
#include "ModernSchematicReaderParts.h"
#include "PathIndex.h"
#include "RunSink.h"
#include "SchematicFormat.h"

namespace korvinta {
namespace {

using Token = SExpressionCursor::Token;
using Node = SExpressionTree::Node;

// A KiCad 6 instance's value or footprint replaces the symbol's own unless it is empty or "~",
// which KiCad 6 writes for none.
TextInFile UsableInstanceText(const Node& text) {
    if (text.text.empty() || text.text == "~") return {};
    return KeptText(&text);
}

// The text of the atom or string the cursor has just read, as the file means it.
std::string_view MeantText(const SExpressionCursor& cursor, std::string& scratch) {
    // Decoded text lands in scratch, so the returned view is only good until scratch is written
    // again; callers compare it at once or keep it through Kept.
    return cursor.Escaped() ? SExpressionCursor::Decoded(cursor.Text(), scratch) : cursor.Text();
}

// Skips the rest of a list whose first item the cursor has just read.
void SkipListAfter(Token head, SExpressionCursor& cursor) {
    // Head Close means the list was "()" and is already over; head Open means a nested list opened
    // first. For "((a) b)" the first SkipList skips "a)" and the second " b)".
    if (head == Token::Close) return;
    if (head == Token::Open) cursor.SkipList();
    cursor.SkipList();
}

// The lists of a placed symbol, a sheet block or a KiCad 6 instance table that the reader looks
// at; positions, graphics, pins and the like are skipped unread.
bool MattersInAnItem(std::string_view head) {
    // Switching on length first rejects most heads with one size check; "at" is only compared with
    // "id".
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

// Each per-field vector gets one slot per column the merger knows.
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
    // Dropping sheets parsed for an earlier read keeps file indices of the new walk from hitting
    // stale entries.
    parsed_.clear();
    const std::string name = FileNamePart(path);
    projectName_ = name.substr(0, name.size() - Extension(name).size());

    // Parsing file 0 here, before the walk runs, lets its uuid set the root segment; Parsed caches
    // it, so ReadFromRoot does not parse it again.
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
        // For listed roots the segment is the uuid the project gives, not the file's own.
        walk_.SetRootSegment(root.uuid);
        ReadFromRoot();
    }
}

void ModernSchematicReader::ReadFromRoot() {
    // The walk takes three callbacks: a file's item count, which parses the file on first ask; the
    // visit of item n; and a finish call after which the file may be freed.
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
                  // Flags accumulate down the path: the child frame gets its parent's flag or its
                  // own block's. They are written only when Enter reports a frame to write them
                  // to.
                  const bool excluded = walk_.Current().excluded || placement.notInBom;
                  const bool notFitted = walk_.Current().notFitted || placement.dnp;
                  if (walk_.Enter(block.file, block.uuid)) {
                      walk_.Current().excluded = excluded;
                      walk_.Current().notFitted = notFitted;
                  }
              },
              [&](std::size_t file) { ReleaseAfterLastUse(file); });
}

void ModernSchematicReader::ReleaseAfterLastUse(std::size_t file) {
    // A sheet placed several times stays parsed until the walk has used it expectedUses times.
    // That count is the most instance paths any one item of the file lists, for example 3 for a
    // sheet placed three times.
    if (walk_.Uses(file) < parsed_[file]->expectedUses) return;
    parsed_[file].reset();
    walk_.Release(file);
}

const ModernSchematicReader::ParsedSheet& ModernSchematicReader::Parsed(std::size_t file) {
    if (file < parsed_.size() && parsed_[file]) return *parsed_[file];
    const std::string_view bytes = walk_.FileText(file).Bytes();
    const std::string& path = walk_.FilePath(file);
    // Only a modern file may stand below a modern one; a KiCad 5 one is the wrong format.
    const SchematicFormat::Kind kind = SchematicFormat::Of(bytes);
    if (kind == SchematicFormat::Kind::kNone) throw EngineError::NotASchematic(path);
    auto sheet = std::make_unique<ParsedSheet>(SchematicFormat::WithoutByteOrderMark(bytes));
    SExpressionCursor cursor(sheet->bytes, path);
    // The file must open with "(kicad_sch"; any other start goes to cursor.FailHere.
    if (kind != SchematicFormat::Kind::kModern || cursor.Next() != Token::Open ||
        cursor.Next() != Token::Atom || cursor.Text() != "kicad_sch") {
        cursor.FailHere();
    }
    // Top-level items are read until the kicad_sch list closes or the text ends.
    while (ReadNextItem(*sheet, cursor)) {
    }
    // A file read again for a use its contents did not foresee has been told about already.
    if (sheet->excludingRuleArea && walk_.Uses(file) == 1) {
        sink_.AppendLog("Область правил с исключением из спецификации не учтена: " +
                        FileNamePart(path));
    }
    // File indices come from the walk and may skip ahead, so the vector grows to reach this one.
    if (parsed_.size() <= file) parsed_.resize(file + 1);
    parsed_[file] = std::move(sheet);
    return *parsed_[file];
}

bool ModernSchematicReader::ReadNextItem(ParsedSheet& sheet, SExpressionCursor& cursor) {
    const Token token = cursor.Next();
    // Loose atoms at the top level are passed over.
    if (token == Token::Close || token == Token::End) return false;  // what follows is ignored
    if (token != Token::Open) return true;
    const Token head = cursor.Next();
    if (head == Token::Close) return true;
    // As in SkipListAfter, a nested head list is skipped first and then the rest of the outer
    // list.
    if (head == Token::Open) cursor.SkipList();
    if (head != Token::Atom) {
        cursor.SkipList();
        return true;
    }
    const std::string_view word = cursor.Text();
    if (word == "symbol") {
        const bool hasInstances = ReadItem(sheet, cursor, false);
        ReadPlacedSymbol(sheet, hasInstances);
    } else if (word == "sheet") {
        ReadItem(sheet, cursor, true);
        ReadSheetBlock(sheet);
    } else if (word == "uuid" && !sheet.uuid) {
        item_.ReadRestOfList(cursor);
        const Node* uuid = item_.TextItem(SExpressionTree::kRoot, 0);
        sheet.uuid = uuid ? uuid->text : std::string_view();
    } else if (word == "version" && sheet.version == 0) {
        item_.ReadRestOfList(cursor);
        const Node* version = item_.TextItem(SExpressionTree::kRoot, 0);
        // strtol gives 0 for non-numeric text, and such a version counts as unread, so a later
        // version list is tried.
        sheet.version = version ? std::strtol(std::string(version->text).c_str(), nullptr, 10) : 0;
    } else if (word == "rule_area") {
        item_.ReadRestOfList(cursor, MattersInAnItem);
        for (std::size_t child = item_.FirstChild(SExpressionTree::kRoot);
             child != SExpressionTree::kNone; child = item_.Next(child)) {
            const Node* flag = item_.TextItem(child, 1);
            const std::string_view head = item_.Head(child);
            if (flag && ((head == "in_bom" && flag->text == "no") ||
                         (head == "dnp" && flag->text == "yes"))) {
                // Only one flag is kept per file; which rule area or which symbols it covered is
                // not recorded.
                sheet.excludingRuleArea = true;
            }
        }
    } else if (word == "symbol_instances" && sheet.symbolInstances.empty()) {
        ReadSymbolInstances(sheet, cursor);
    } else {
        cursor.SkipList();
    }
    return true;
}

bool ModernSchematicReader::ReadItem(ParsedSheet& sheet, SExpressionCursor& cursor, bool isSheet) {
    // A placed symbol's first instances list counts, a sheet block's every one.
    const std::size_t itemIndex = sheet.items.size();
    bool hasInstances = false;
    // The tree read pauses at each "instances" list, so the cursor can read it directly; ReadOn
    // then continues the same item.
    for (bool paused = item_.ReadRestOfList(cursor, MattersInAnItem, "instances"); paused;
         paused = item_.ReadOn(cursor, MattersInAnItem, "instances")) {
        if (isSheet || !hasInstances)
            ReadInstances(sheet, cursor, itemIndex, !isSheet);
        else
            cursor.SkipList();
        hasInstances = true;
    }
    return hasInstances;
}

// The symbol's properties are the range from properties to propertiesEnd in sheet.properties; item
// is its place among all items of the file.
void ModernSchematicReader::ReadPlacedSymbol(ParsedSheet& sheet, bool hasInstances) {
    const SExpressionTree& item = item_;
    ParsedSheet::Symbol symbol;
    symbol.item = sheet.items.size();
    symbol.properties = sheet.properties.size();
    symbol.hasInstances = hasInstances;
    for (std::size_t child = item.FirstChild(SExpressionTree::kRoot);
         child != SExpressionTree::kNone; child = item.Next(child)) {
        const std::string_view head = item.Head(child);
        const Node* first = item.TextItem(child, 1);
        const std::string_view firstText = first ? first->text : std::string_view();
        if (head == "lib_id") {
            // Only a symbol with a lib_id counts as placed.
            symbol.placed = true;
        } else if (head == "in_bom") {
            // Repeated in_bom or dnp lists combine: any "no" or "yes" sticks.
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
            // The first Reference and Value properties hold. Every property, the private ones
            // included, is still recorded for the field columns.
            if (name == "Reference" && !symbol.reference.Given() && text)
                symbol.reference = KeptText(text);
            if (name == "Value" && !symbol.value.Given() && text) symbol.value = KeptText(text);
            sheet.properties.push_back({name, KeptText(text)});
        }
    }
    symbol.propertiesEnd = sheet.properties.size();
    // items keeps symbols and sheet blocks in file order; the second member indexes symbols or
    // sheets.
    sheet.items.push_back({false, sheet.symbols.size()});
    sheet.symbols.push_back(symbol);
}

void ModernSchematicReader::ReadInstances(ParsedSheet& sheet, SExpressionCursor& cursor,
                                          std::size_t itemIndex, bool needsReference) {
    // paths counts every path of this instances list, across all its project lists, through the
    // reference passed on.
    int paths = 0;
    while (true) {
        const Token token = cursor.Next();
        if (token == Token::Close) return;
        if (token != Token::Open) continue;
        const Token head = cursor.Next();
        if (head == Token::Atom && cursor.Text() == "project") {
            ReadProjectInstances(sheet, cursor, itemIndex, needsReference, paths);
        } else {
            SkipListAfter(head, cursor);
        }
    }
}

void ModernSchematicReader::ReadProjectInstances(ParsedSheet& sheet, SExpressionCursor& cursor,
                                                 std::size_t itemIndex, bool needsReference,
                                                 int& paths) {
    // The project's name is the item after the word; a list there names none, "".
    bool ownProject = projectName_.empty();
    bool named = false;
    while (true) {
        const Token token = cursor.Next();
        if (token == Token::Close) return;
        if (token != Token::Open) {
            // Only the first plain item names the project. (project "amp" (path ...)) is own when
            // projectName_ is "amp"; in (project (path ...) "amp") the name comes too late and is
            // ignored.
            if (!named) ownProject = MeantText(cursor, scratch_) == projectName_;
            named = true;
            continue;
        }
        const Token head = cursor.Next();
        const bool isAtom = head == Token::Atom;
        // Lists of no interest do not count as items, as everywhere in an item.
        if (isAtom && !MattersInAnItem(cursor.Text())) {
            cursor.SkipList();
            continue;
        }
        named = true;
        if (isAtom && cursor.Text() == "path") {
            path_.ReadRestOfList(cursor, MattersInAnItem);
            AddInstance(sheet, itemIndex, needsReference, ownProject, paths);
        } else {
            SkipListAfter(head, cursor);
        }
    }
}

void ModernSchematicReader::AddInstance(ParsedSheet& sheet, std::size_t itemIndex,
                                        bool needsReference, bool ownProject, int& paths) {
    const SExpressionTree& path = path_;
    const Node* pathText = path.TextItem(SExpressionTree::kRoot, 0);
    if (!pathText) return;
    // The path counts toward expectedUses even when the entry is dropped below for lacking a
    // reference.
    sheet.expectedUses = std::max(sheet.expectedUses, ++paths);
    // The entry starts with an empty variant range and the project flag; the reference is filled
    // from the path's lists below.
    ParsedSheet::Instance entry{pathText->text, {}, std::uint32_t(itemIndex), 0, 0, ownProject};
    for (std::size_t field = path.FirstChild(SExpressionTree::kRoot);
         field != SExpressionTree::kNone; field = path.Next(field)) {
        const Node* reference = path.TextItem(field, 1);
        if (path.Head(field) == "reference" && reference && !entry.reference.Given())
            entry.reference = KeptText(reference);
    }
    // Symbol paths need a reference to be kept; sheet block paths do not.
    if (needsReference && !entry.reference.Given()) return;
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
    // An existing entry holds unless the new one is the design's own project and the old one is
    // not. With "other" first and then "amp" as own, the "amp" entry replaces it; two "amp"
    // entries keep the first.
    if (same && (!ownProject || same->ownProject)) return;
    // Variants are read only for an entry that is stored or replaces one.
    ReadVariants(sheet, entry);
    if (same) {
        *same = entry;
    } else {
        sheet.instanceIndex.Add(key, std::uint32_t(sheet.instances.size()));
        sheet.instances.push_back(entry);
    }
}

void ModernSchematicReader::ReadVariants(ParsedSheet& sheet, ParsedSheet::Instance& entry) {
    const SExpressionTree& item = path_;
    const std::size_t path = SExpressionTree::kRoot;
    using Flag = ParsedSheet::Flag;
    // A flag list without a value is kUnset, "yes" is kYes, and any other text is kNo.
    const auto flag = [&](std::size_t list) {
        const Node* text = item.TextItem(list, 1);
        return !text ? Flag::kUnset : text->text == "yes" ? Flag::kYes : Flag::kNo;
    };
    // The instance's variants are the range [variants, variantsEnd) of sheet.variants; each
    // record's fields are [fields, fieldsEnd) of variantFields.
    entry.variants = std::uint32_t(sheet.variants.size());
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
                // The set keeps names unique and the vector keeps them in first-seen order, across
                // every file read.
                if (!knownVariantNames_.contains(record.name)) {
                    knownVariantNames_.emplace(record.name);
                    variantNames_.emplace_back(record.name);
                }
            } else if (head == "dnp") {
                record.dnp = flag(part);
            } else if (head == "in_bom") {
                // In the list from version 20260306 on; before it, excluded from the list.
                record.inList = flag(part);
                // Files older than kInBomIsInListFrom get the flag inverted: an old (in_bom yes)
                // is stored as kNo.
                if (sheet.version < kInBomIsInListFrom && record.inList != Flag::kUnset)
                    record.inList = record.inList == Flag::kYes ? Flag::kNo : Flag::kYes;
            } else if (head == "field") {
                const Node* name = nullptr;
                const Node* value = nullptr;
                // Within one field the last name and value lists win, and a field missing either
                // is dropped.
                for (std::size_t part2 = item.FirstChild(part); part2 != SExpressionTree::kNone;
                     part2 = item.Next(part2)) {
                    if (item.Head(part2) == "name") name = item.TextItem(part2, 1);
                    if (item.Head(part2) == "value") value = item.TextItem(part2, 1);
                }
                if (name && value) {
                    sheet.variantFields.push_back(
                        {sheet.Kept(TextOf(name, scratch_)), KeptText(value)});
                }
            }
        }
        record.fieldsEnd = sheet.variantFields.size();
        sheet.variants.push_back(record);
    }
    entry.variantsEnd = std::uint32_t(sheet.variants.size());
}

// Reads the file-wide table of instance paths, with references and optional value and footprint
// overrides.
void ModernSchematicReader::ReadSymbolInstances(ParsedSheet& sheet, SExpressionCursor& cursor) {
    while (true) {
        const Token token = cursor.Next();
        if (token == Token::Close) return;
        if (token != Token::Open) continue;
        const Token head = cursor.Next();
        if (head == Token::Atom && cursor.Text() == "path") {
            path_.ReadRestOfList(cursor, MattersInAnItem);
            AddSymbolInstance(sheet);
        } else {
            SkipListAfter(head, cursor);
        }
    }
}

void ModernSchematicReader::AddSymbolInstance(ParsedSheet& sheet) {
    const SExpressionTree& tree = path_;
    const Node* pathText = tree.TextItem(SExpressionTree::kRoot, 0);
    if (!pathText) return;
    // Path, reference, value and footprint, each filled by the first matching list below.
    SymbolInstance instance{pathText->text, {}, {}, {}};
    for (std::size_t field = tree.FirstChild(SExpressionTree::kRoot);
         field != SExpressionTree::kNone; field = tree.Next(field)) {
        const Node* text = tree.TextItem(field, 1);
        if (!text) continue;
        const std::string_view head = tree.Head(field);
        if (head == "reference" && !instance.reference.Given()) {
            instance.reference = KeptText(text);
        } else if (head == "value" && !instance.value.Given()) {
            instance.value = UsableInstanceText(*text);
        } else if (head == "footprint" && !instance.footprint.Given()) {
            instance.footprint = UsableInstanceText(*text);
        }
    }
    // An entry without a reference is dropped.
    if (!instance.reference.Given()) return;
    // The table is file-wide, so the key is the path's hash alone, without an item index.
    const std::uint64_t key = SheetWalk::HashOnward(SheetWalk::kHashStart, pathText->text);
    // The first entry of a path holds; dropping the others keeps every look-up short.
    const bool seen = sheet.symbolInstanceIndex.Find(key, [&](std::uint32_t entry) {
        return EqualsIgnoringAsciiCase(sheet.symbolInstances[entry].path, pathText->text);
    });
    if (!seen) {
        sheet.symbolInstanceIndex.Add(key, std::uint32_t(sheet.symbolInstances.size()));
        sheet.symbolInstances.push_back(instance);
    }
}

void ModernSchematicReader::ReadSheetBlock(ParsedSheet& sheet) {
    const SExpressionTree& item = item_;
    std::string_view uuid;
    // The sheet's file name comes from the first of three candidates: the property named Sheetfile
    // or "Sheet file" ignoring case, else the one with (id 1), else the second property.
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
        // Repeated flags combine as with placed symbols.
        if (head == "in_bom") block.notInBom = block.notInBom || (first && first->text == "no");
        if (head == "dnp") block.dnp = block.dnp || (first && first->text == "yes");
        if (head != "property") continue;
        const Node* value = item.TextItem(child, 2);
        // Only property lists count, so "second" is the second property, not the second child.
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
    // Kept copies decoded text into the sheet's storage, so the view outlives scratch_.
    block.file = sheet.Kept(TextOf(file, scratch_));
    // The block becomes an item of sheet kind, indexed into sheets, in file order with the
    // symbols.
    sheet.items.push_back({true, sheet.sheets.size()});
    sheet.sheets.push_back(block);
}

}  // namespace korvinta
