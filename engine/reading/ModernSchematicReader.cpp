#include "ModernSchematicReader.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "AsciiText.h"
#include "ComponentMerger.h"
#include "ComponentRecord.h"
#include "EngineError.h"
#include "FileNames.h"
#include "FilesRead.h"
#include "RunSink.h"

namespace korvinta {
namespace {

using Token = SExpressionCursor::Token;
using Node = SExpressionTree::Node;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view bytes) {
    return bytes.starts_with(kByteOrderMark) ? bytes.substr(kByteOrderMark.size()) : bytes;
}
constexpr std::uint64_t kHashStart = 14695981039346656037ull;  // FNV-1a, 64 bits

// Continues a hash of lower-cased text, so that a path's hash grows step by step.
std::uint64_t HashOnward(std::uint64_t hash, std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

std::uint64_t HashOfStep(std::uint64_t hash, std::string_view segment) {
    return HashOnward(HashOnward(hash, "/"), segment);
}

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

// Takes "/" and the segment off the front of path, comparing ASCII letters without case.
bool TakeStep(std::string_view& path, std::string_view segment) {
    if (path.size() < segment.size() + 1 || path[0] != '/' ||
        !EqualsIgnoringAsciiCase(path.substr(1, segment.size()), segment)) {
        return false;
    }
    path.remove_prefix(segment.size() + 1);
    return true;
}

// The lists of a placed symbol, a sheet block or a KiCad 6 instance table that the reader looks
// at; positions, graphics, pins and the like are skipped unread.
bool MattersInAnItem(std::string_view head) {
    switch (head.size()) {
        case 2:
            return head == "id";
        case 3:
            return head == "dnp";
        case 4:
            return head == "uuid" || head == "path";
        case 6:
            return head == "lib_id" || head == "in_bom";
        case 7:
            return head == "project";
        case 8:
            return head == "property";
        case 9:
            return head == "instances" || head == "reference";
        default:
            return false;
    }
}

}  // namespace

struct ModernSchematicReader::Sheet {
    Sheet(std::string pathText, std::vector<char> fileBytes)
        : path(std::move(pathText)),
          bytes(std::move(fileBytes)),
          content(WithoutByteOrderMark(std::string_view(bytes.data(), bytes.size()))),
          cursor(content, path) {}

    std::string path;
    std::vector<char> bytes;
    std::string_view content;  // the bytes after a byte-order mark
    SExpressionCursor cursor;
    std::string folder;
    std::string identity;
    // This instance's step of the instance path: the root's own uuid, or the uuid of the sheet
    // block that names this file (a view of the parent's bytes, which outlive this sheet).
    std::string_view segment;
    // The KiCad 6 form of the instance path, which leaves the root's uuid out, hashed.
    std::uint64_t tablePathHash = kHashStart;
};

struct ModernSchematicReader::InstanceEntry {
    std::string_view path;
    Node reference;
};

ModernSchematicReader::ModernSchematicReader(RunSink& sink, ComponentMerger& merger,
                                             FilesRead& filesRead)
    : sink_(sink),
      merger_(merger),
      filesRead_(filesRead),
      fields_(std::size_t(merger.Columns().Count())),
      decodedFields_(fields_.size()),
      fieldCells_(fields_.size()),
      fieldFound_(fields_.size()) {}

ModernSchematicReader::~ModernSchematicReader() = default;

bool ModernSchematicReader::HoldsModernSchematic(const std::string& path) {
    // Only a regular file is looked into: a FIFO would wait for a writer, a device never end.
    if (!FileExists(path)) return false;
    std::ifstream in;
    try {
        in.open(ToFsPath(path), std::ios::binary);
    } catch (const std::exception&) {
        return false;
    }
    if (!in) return false;
    const auto skipBlanks = [&in](int c) {
        while (c != std::char_traits<char>::eof() && c <= ' ') c = in.get();
        return c;
    };
    int c = in.get();
    if (c == 0xEF) {
        if (in.get() != 0xBB || in.get() != 0xBF) return false;
        c = in.get();
    }
    if (skipBlanks(c) != '(') return false;
    c = skipBlanks(in.get());
    for (const char letter : std::string_view("kicad_sch")) {
        if (c != letter) return false;
        c = in.get();
    }
    return c == std::char_traits<char>::eof() || c <= ' ' || c == '(' || c == ')' || c == '"';
}

void ModernSchematicReader::ReadSchematic(const std::string& path) {
    descent_.clear();
    filesInDescent_.clear();
    rootUuidKnown_ = rootScanned_ = false;
    symbolInstances_.clear();
    symbolInstancesByHash_.clear();
    const std::string name = FileNamePart(path);
    projectName_ = name.substr(0, name.size() - Extension(name).size());

    if (!FileExists(path) || !OpenSheet(path, {})) return;
    while (!descent_.empty()) {
        Sheet& sheet = *descent_.back();
        if (ReadNextItem(sheet)) continue;
        filesInDescent_.erase(sheet.identity);
        descent_.pop_back();
    }
}

bool ModernSchematicReader::OpenSheet(const std::string& path, std::string_view segment) {
    std::string identity = FileIdentity(path);
    if (filesInDescent_.count(identity) != 0) {
        sink_.AppendLog("Пропущен лист с циклической ссылкой: " + FileNamePart(path));
        return false;
    }
    sink_.AppendLog("Открыт файл: " + FileNamePart(path));
    filesRead_.Add(path);
    auto sheet = std::make_unique<Sheet>(path, ReadFileBytes(path));
    sheet->folder = FolderPart(path);
    sheet->segment = segment;
    if (!descent_.empty())
        sheet->tablePathHash = HashOfStep(descent_.back()->tablePathHash, segment);
    SExpressionCursor& cursor = sheet->cursor;
    if (cursor.Next() != Token::Open || cursor.Next() != Token::Atom ||
        cursor.Text() != "kicad_sch") {
        cursor.FailHere();
    }
    sheet->identity = identity;
    filesInDescent_.insert(std::move(identity));
    descent_.push_back(std::move(sheet));
    return true;
}

bool ModernSchematicReader::ReadNextItem(Sheet& sheet) {
    SExpressionCursor& cursor = sheet.cursor;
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
        ReadPlacedSymbol();
    } else if (word == "sheet") {
        item_.ReadRestOfList(cursor, MattersInAnItem);
        ReadSheetBlock(sheet);
    } else if (word == "uuid" && descent_.size() == 1 && !rootUuidKnown_) {
        item_.ReadRestOfList(cursor);
        if (const Node* uuid = item_.TextItem(SExpressionTree::kRoot, 0))
            sheet.segment = uuid->text;
        rootUuidKnown_ = true;
    } else {
        cursor.SkipList();
    }
    return true;
}

void ModernSchematicReader::ReadPlacedSymbol() {
    const SExpressionTree& item = item_;
    bool placed = false;
    bool excluded = false;
    std::string_view uuid;
    const Node* reference = nullptr;
    const Node* value = nullptr;
    std::size_t instances = SExpressionTree::kNone;
    std::fill(fields_.begin(), fields_.end(), std::string_view());
    std::fill(fieldFound_.begin(), fieldFound_.end(), false);
    for (std::size_t child = item.FirstChild(SExpressionTree::kRoot);
         child != SExpressionTree::kNone; child = item.Next(child)) {
        const std::string_view head = item.Head(child);
        const Node* first = item.TextItem(child, 1);
        const std::string_view firstText = first ? first->text : std::string_view();
        if (head == "lib_id") {
            placed = true;
        } else if (head == "in_bom") {
            excluded = excluded || firstText == "no";
        } else if (head == "dnp") {
            excluded = excluded || firstText == "yes";
        } else if (head == "uuid") {
            uuid = firstText;
        } else if (head == "property") {
            const std::string_view name = TextOf(first, scratch_);
            if (name == "Reference" && !reference) reference = item.TextItem(child, 2);
            if (name == "Value" && !value) value = item.TextItem(child, 2);
            if (!fields_.empty()) ReadField(name, item.TextItem(child, 2));
        } else if (head == "instances" && instances == SExpressionTree::kNone) {
            instances = child;
        }
    }
    // Library definitions sit in lib_symbols; a symbol directly in the file without a lib_id is
    // no placed one either. Excluded from the bill of materials or not populated: not a part.
    if (!placed || excluded) return;
    if (instances != SExpressionTree::kNone) {
        if (const Node* recorded = InstanceReference(instances)) reference = recorded;
    } else if (const Node* recorded = SymbolInstancesReference(uuid)) {
        reference = recorded;
    }
    const std::string_view referenceText = CellText(reference, referenceText_);
    if (!referenceText.empty() && referenceText.front() == '#') return;  // power symbols, flags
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

const Node* ModernSchematicReader::InstanceReference(std::size_t instances) {
    const SExpressionTree& item = item_;
    const Node* found = nullptr;
    for (std::size_t project = item.FirstChild(instances); project != SExpressionTree::kNone;
         project = item.Next(project)) {
        if (item.Head(project) != "project") continue;
        const bool ownProject = TextOf(item.TextItem(project, 1), scratch_) == projectName_;
        for (std::size_t path = item.FirstChild(project); path != SExpressionTree::kNone;
             path = item.Next(path)) {
            const Node* pathText = item.TextItem(path, 1);
            if (item.Head(path) != "path" || !pathText || !IsCurrentInstancePath(pathText->text)) {
                continue;
            }
            for (std::size_t field = item.FirstChild(path); field != SExpressionTree::kNone;
                 field = item.Next(field)) {
                const Node* reference = item.TextItem(field, 1);
                if (item.Head(field) != "reference" || !reference) continue;
                if (ownProject) return reference;
                if (!found) found = reference;
                break;
            }
        }
    }
    return found;
}

bool ModernSchematicReader::IsCurrentInstancePath(std::string_view path) {
    if (!rootUuidKnown_) ScanRoot();
    for (const auto& sheet : descent_) {
        if (!TakeStep(path, sheet->segment)) return false;
    }
    return path.empty();
}

const Node* ModernSchematicReader::SymbolInstancesReference(std::string_view symbolUuid) {
    if (!rootScanned_) ScanRoot();
    const std::uint64_t hash = HashOfStep(descent_.back()->tablePathHash, symbolUuid);
    const auto [first, last] = symbolInstancesByHash_.equal_range(hash);
    for (auto candidate = first; candidate != last; ++candidate) {
        const InstanceEntry& entry = symbolInstances_[candidate->second];
        std::string_view path = entry.path;
        bool same = true;
        for (std::size_t level = 1; level < descent_.size() && same; ++level) {
            same = TakeStep(path, descent_[level]->segment);
        }
        if (same && TakeStep(path, symbolUuid) && path.empty()) return &entry.reference;
    }
    return nullptr;
}

void ModernSchematicReader::AddSymbolInstance(std::string_view path, const Node& reference) {
    const std::uint64_t hash = HashOnward(kHashStart, path);
    const auto [first, last] = symbolInstancesByHash_.equal_range(hash);
    for (auto known = first; known != last; ++known) {
        // The first entry of a path holds; dropping the others keeps every look-up short.
        if (EqualsIgnoringAsciiCase(symbolInstances_[known->second].path, path)) return;
    }
    symbolInstancesByHash_.emplace(hash, symbolInstances_.size());
    symbolInstances_.push_back({path, reference});
}

void ModernSchematicReader::ScanRoot() {
    Sheet& root = *descent_.front();
    SExpressionCursor cursor(root.content, root.path);  // a reading of its own, from the start
    cursor.Next();  // "(kicad_sch", checked when the root was opened
    cursor.Next();
    SExpressionTree tree;  // item_ may hold the symbol that needs the scan
    for (Token token = cursor.Next(); token != Token::Close && token != Token::End;
         token = cursor.Next()) {
        if (token != Token::Open) continue;
        const Token head = cursor.Next();
        if (head == Token::Close) continue;
        if (head == Token::Open) cursor.SkipList();
        if (head != Token::Atom) {
            cursor.SkipList();
            continue;
        }
        const std::string_view word = cursor.Text();
        if (word == "uuid" && !rootUuidKnown_) {
            tree.ReadRestOfList(cursor);
            if (const Node* uuid = tree.TextItem(SExpressionTree::kRoot, 0))
                root.segment = uuid->text;
            rootUuidKnown_ = true;
        } else if (word == "symbol_instances" && symbolInstances_.empty()) {
            tree.ReadRestOfList(cursor, MattersInAnItem);
            for (std::size_t path = tree.FirstChild(SExpressionTree::kRoot);
                 path != SExpressionTree::kNone; path = tree.Next(path)) {
                const Node* pathText = tree.TextItem(path, 1);
                if (tree.Head(path) != "path" || !pathText) continue;
                for (std::size_t field = tree.FirstChild(path); field != SExpressionTree::kNone;
                     field = tree.Next(field)) {
                    const Node* reference = tree.TextItem(field, 1);
                    if (tree.Head(field) != "reference" || !reference) continue;
                    AddSymbolInstance(pathText->text, *reference);
                    break;
                }
            }
        } else {
            cursor.SkipList();
        }
    }
    rootUuidKnown_ = rootScanned_ = true;
}

void ModernSchematicReader::ReadSheetBlock(Sheet& parent) {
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
    const std::string path = parent.folder + std::string(TextOf(file, scratch_));
    if (!FileExists(path)) {
        sink_.AppendLog("Не найден файл листа: " + FileNamePart(path));
        return;
    }
    OpenSheet(path, uuid);
}

}  // namespace korvinta
