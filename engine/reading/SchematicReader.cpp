#include "SchematicReader.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "AsciiText.h"
#include "ComponentMerger.h"
#include "ComponentRecord.h"
#include "EngineError.h"
#include "KeptTexts.h"
#include "PathIndex.h"
#include "SchematicFormat.h"
#include "SchematicLine.h"

namespace korvinta {
namespace {

// Blocks of more AR lines than this have them indexed; fewer are compared one by one.
constexpr std::uint32_t kLinesSearchedInTurn = 8;
// The fields numbered 0 to 3 have fixed names.
constexpr std::string_view kNumberedNames[] = {"Reference", "Value", "Footprint", "Datasheet"};

}  // namespace

// A component handed over, or a sub-sheet named, in file order.
struct SchematicReader::Item {
    bool isSheet = false;
    // A sheet's file name, or the reference of a component whose AR lines do not name this use.
    std::string_view text;
    std::string_view value;
    std::string_view timestamp;  // of the sheet block, or of the component
    // The AR lines of the block read before the value line, among which the designator is sought:
    // where they start in ParsedSheet::instanceLines, and how many.
    std::uint32_t firstInstanceLine = 0;
    std::uint32_t instanceLines = 0;
    std::size_t fields = 0;  // where the component's cells start in ParsedSheet::fields
    // The names of the component block's fields in ParsedSheet::fieldNames.
    std::size_t namesBegin = 0;
    std::size_t namesEnd = 0;
};

struct SchematicReader::ParsedSheet {
    struct InstanceLine {
        std::string_view path;
        std::string_view reference;
    };

    explicit ParsedSheet(std::string_view fileBytes) : bytes(fileBytes), texts(fileBytes) {}

    // text itself when it lies in the file's bytes, else a copy kept here.
    std::string_view Kept(std::string_view text) { return texts.Kept(text); }

    std::string_view bytes;
    std::vector<Item> items;
    std::vector<std::string_view> fields;  // each component's cells in turn, when the run has any
    std::vector<std::string_view> fieldNames;  // each component block's in turn
    KeptTexts texts;
    // The AR lines of every block in turn. A block of many has the first line of each path
    // indexed too, by SheetWalk::WithNumber(hash of the path, the block's first line); a block of
    // few is searched line by line.
    std::vector<InstanceLine> instanceLines;
    PathIndex instanceIndex;
    std::uint32_t indexedLines = 0;  // the lines indexed or passed over so far
    // The uses of the file its AR lines foresee, one AR line per use: kept for further uses until
    // then, freed after.
    int expectedUses = 1;
};

// Reading a file's lines once: two flags and the texts last seen.
struct SchematicReader::Parse {
    Parse(ParsedSheet& parsed, const std::string& filePath) : sheet(parsed), path(filePath) {}

    ParsedSheet& sheet;
    const std::string& path;
    std::size_t line = 0;  // counted from 1
    bool inSheet = false;
    bool inComp = false;
    std::size_t blockLine = 0;  // where the block open began
    // Kept across blocks: a block without an F 0 line reuses the reference last seen.
    std::string_view reference;
    std::string_view value;
    std::string_view sheetTimestamp;
    std::string_view componentTimestamp;
    std::uint32_t firstInstanceLine = 0;
    std::uint32_t instanceLines = 0;
    // Where the component block's items and field names begin.
    std::size_t blockItems = 0;
    std::size_t blockNames = 0;

    // Only when the run shows fields: the component block's field texts, one per extra column,
    // and whether the last item waits for the end of its block to take them.
    std::vector<std::string_view> fields;  // views of the lines, or of fieldStore
    std::vector<std::string> fieldStore;   // the texts that had to change, one per column
    bool pending = false;
};

SchematicReader::SchematicReader(RunSink& sink, ComponentMerger& merger, FilesRead& filesRead)
    : merger_(merger),
      readsFields_(!merger.Columns().Empty()),
      fieldCount_(std::size_t(merger.Columns().Count())),
      walk_(sink, filesRead) {
    // A column asking for a name other than the numbered fields' needs the names of the user
    // fields.
    std::vector<bool> numbered(fieldCount_);
    for (std::size_t n = 0; n < numberedFieldColumns_.size(); ++n) {
        merger.Columns().ForEachColumnOf(kNumberedNames[n], [&](int k) {
            numberedFieldColumns_[n].push_back(k);
            numbered[std::size_t(k)] = true;
        });
    }
    readsUserFields_ = std::find(numbered.begin(), numbered.end(), false) != numbered.end();
}

SchematicReader::~SchematicReader() = default;

void SchematicReader::ReadSchematic(const std::string& path) {
    parsed_.clear();
    if (!walk_.Begin(path)) return;
    walk_.Run([&](std::size_t file) { return Parsed(file).items.size(); },
              [&](std::size_t file, std::size_t n) {
                  const ParsedSheet& sheet = *parsed_[file];
                  const Item& item = sheet.items[n];
                  if (item.isSheet) {
                      walk_.Enter(item.text, item.timestamp);
                  } else {
                      HandOver(sheet, item);
                  }
              },
              [&](std::size_t file) { ReleaseAfterLastUse(file); });
}

void SchematicReader::ReleaseAfterLastUse(std::size_t file) {
    if (walk_.Uses(file) < parsed_[file]->expectedUses) return;
    parsed_[file].reset();
    walk_.Release(file);
}

const SchematicReader::ParsedSheet& SchematicReader::Parsed(std::size_t file) {
    if (file < parsed_.size() && parsed_[file]) return *parsed_[file];
    const TextLines& text = walk_.FileText(file);
    const std::string& path = walk_.FilePath(file);
    switch (SchematicFormat::Of(text.Bytes())) {
        case SchematicFormat::Kind::kLegacy:
            break;
        case SchematicFormat::Kind::kModern:  // KiCad 5 cannot read a sheet of KiCad 6 or later
            throw EngineError::InvalidFileFormat(path, 1);
        case SchematicFormat::Kind::kNone:
            throw EngineError::NotASchematic(path);
    }
    auto sheet = std::make_unique<ParsedSheet>(text.Bytes());
    Parse parse(*sheet, path);
    parse.fields.resize(fieldCount_);
    parse.fieldStore.resize(fieldCount_);
    std::string_view line;
    for (std::size_t offset = 0; text.NextLine(offset, line);) {
        ++parse.line;
        ReadLine(parse, line);
    }
    // A block left open would lose what follows it, or its own part.
    if (parse.inSheet || parse.inComp) throw EngineError::InvalidFileFormat(path, parse.blockLine);
    if (readsFields_) CompletePendingComponent(parse);
    if (parsed_.size() <= file) parsed_.resize(file + 1);
    parsed_[file] = std::move(sheet);
    return *parsed_[file];
}

void SchematicReader::ReadLine(Parse& parse, std::string_view line) {
    const std::string_view record = WithoutLeadingBlanks(line);
    if (record.empty()) return;
    if (record.front() == '$') {
        const bool sheetBegins = BeginsWithWord(record, "$Sheet");
        const bool compBegins = !sheetBegins && BeginsWithWord(record, "$Comp");
        if ((sheetBegins || compBegins) && (parse.inSheet || parse.inComp)) {
            throw EngineError::InvalidFileFormat(parse.path, parse.blockLine);
        }
        if (sheetBegins) {
            parse.inSheet = true;
            parse.blockLine = parse.line;
            parse.sheetTimestamp = {};
        } else if (parse.inSheet && BeginsWithWord(record, "$EndSheet")) {
            parse.inSheet = false;
        } else if (compBegins) {
            parse.inComp = true;
            parse.blockLine = parse.line;
            parse.componentTimestamp = {};
            parse.instanceLines = 0;
            parse.blockItems = parse.sheet.items.size();
            parse.blockNames = parse.sheet.fieldNames.size();
            std::fill(parse.fields.begin(), parse.fields.end(), std::string_view());
        } else if (parse.inComp && BeginsWithWord(record, "$EndComp")) {
            parse.inComp = false;
            if (readsFields_) CompletePendingComponent(parse);
            for (std::size_t n = parse.blockItems; n < parse.sheet.items.size(); ++n) {
                parse.sheet.items[n].namesBegin = parse.blockNames;
                parse.sheet.items[n].namesEnd = parse.sheet.fieldNames.size();
            }
        }
    } else if (parse.inSheet) {
        if (BeginsWithWord(record, "U")) {
            parse.sheetTimestamp = LineWord(record, 1);
        } else if (BeginsWithWord(record, "F1")) {
            Item sheet;
            sheet.isSheet = true;
            sheet.text = parse.sheet.Kept(FieldTextView(record, unescapedText_));
            sheet.timestamp = parse.sheetTimestamp;
            parse.sheet.items.push_back(sheet);
        }
    } else if (parse.inComp) {
        ReadComponentLine(parse, record);
    }
}

void SchematicReader::ReadComponentLine(Parse& parse, std::string_view record) {
    if (BeginsWithWord(record, "F")) {
        // KiCad writes the number as one character between single blanks: taken so, not word by
        // word, as every field line asks for it.
        const bool usual = record.size() > 3 && record[1] == ' ' && record[2] != ' ' &&
                           record[2] != '\t' && (record[3] == ' ' || record[3] == '\t');
        const std::string_view field =
            usual ? std::string_view(record.data() + 2, 1) : LineWord(record, 1);
        // The number compared as characters: a call to compare texts costs more than the rest.
        const char number = field.size() == 1 ? field[0] : '\0';
        if (number == '0') {
            parse.reference = parse.sheet.Kept(FieldTextView(record, unescapedText_));
        } else if (number == '1') {
            if (readsFields_) CompletePendingComponent(parse);  // before its value is replaced
            parse.value = parse.sheet.Kept(FieldTextView(record, unescapedText_));
            AddCurrentComponent(parse);
        }
        if (readsFields_) ReadField(parse, field, record);
        parse.sheet.fieldNames.push_back(FieldNameOf(parse, field, record));
    } else if (BeginsWithWord(record, "U")) {
        parse.componentTimestamp = LineWord(record, 3);  // U <unit> <body style> <timestamp>
    } else if (BeginsWithWord(record, "AR")) {
        // A sheet used several times names each use's designator in an AR line; they are
        // compared with the use's path when a part is handed over.
        if (parse.instanceLines == 0)
            parse.firstInstanceLine = std::uint32_t(parse.sheet.instanceLines.size());
        const PathAndReference texts = InstanceLineTexts(record);
        parse.sheet.instanceLines.push_back({texts.path, texts.reference});
        ++parse.instanceLines;
        parse.sheet.expectedUses = std::max(parse.sheet.expectedUses, int(parse.instanceLines));
    }
}

void SchematicReader::AddCurrentComponent(Parse& parse) {
    Item component;
    component.text = parse.reference;
    component.value = parse.value;
    component.timestamp = parse.componentTimestamp;
    component.firstInstanceLine = parse.firstInstanceLine;
    component.instanceLines = parse.instanceLines;
    if (component.instanceLines > kLinesSearchedInTurn) IndexInstanceLines(parse.sheet, component);
    if (readsFields_) {
        // The fields that follow the value line belong to this component too.
        component.fields = parse.sheet.fields.size();
        parse.sheet.fields.resize(parse.sheet.fields.size() + fieldCount_);
        parse.pending = true;
    }
    parse.sheet.items.push_back(component);
}

void SchematicReader::IndexInstanceLines(ParsedSheet& sheet, const Item& component) {
    const std::uint32_t end = component.firstInstanceLine + component.instanceLines;
    // A second value line in the block finds the lines before it indexed already.
    for (std::uint32_t n = std::max(sheet.indexedLines, component.firstInstanceLine); n < end;
         ++n) {
        const std::string_view path = sheet.instanceLines[n].path;
        const std::uint64_t key = SheetWalk::WithNumber(
            SheetWalk::HashOnward(SheetWalk::kHashStart, path), component.firstInstanceLine);
        const bool known = sheet.instanceIndex.Find(key, [&](std::uint32_t entry) {
            return entry >= component.firstInstanceLine && entry < end &&
                   EqualsIgnoringAsciiCase(sheet.instanceLines[entry].path, path);
        });
        if (!known) sheet.instanceIndex.Add(key, n);
    }
    sheet.indexedLines = end;
}

void SchematicReader::ReadField(Parse& parse, std::string_view field, std::string_view record) {
    const FieldColumns& columns = merger_.Columns();
    auto fill = [&](int k, std::string_view text) {
        std::string& store = parse.fieldStore[std::size_t(k)];
        std::string_view cell = columns.CellText(k, text, store);
        // The unescaped text is overwritten by the next field: the cell keeps a copy.
        if (text.data() == unescapedText_.data() && cell.data() != store.data()) {
            cell = store = cell;
        }
        parse.fields[std::size_t(k)] = cell;
    };
    if (field.size() == 1 && field[0] >= '0' && field[0] <= '3') {
        const std::vector<int>& filled = numberedFieldColumns_[std::size_t(field[0] - '0')];
        if (filled.empty()) return;
        const std::string_view text = FieldTextView(record, unescapedText_);
        for (const int k : filled) fill(k, text);
    } else if (readsUserFields_) {
        const FieldTextAndName texts = UserFieldTexts(record, unescapedText_, unescapedName_);
        columns.ForEachColumnOf(texts.name, [&](int k) { fill(k, texts.text); });
    }
}

std::string_view SchematicReader::FieldNameOf(Parse& parse, std::string_view field,
                                              std::string_view record) {
    if (field.size() == 1 && field[0] >= '0' && field[0] <= '3')
        return kNumberedNames[std::size_t(field[0] - '0')];
    return parse.sheet.Kept(FieldName(record, unescapedName_));
}

void SchematicReader::CompletePendingComponent(Parse& parse) {
    if (!parse.pending) return;
    parse.pending = false;
    ParsedSheet& sheet = parse.sheet;
    const std::size_t start = sheet.items.back().fields;
    for (std::size_t k = 0; k < fieldCount_; ++k)
        sheet.fields[start + k] = sheet.Kept(parse.fields[k]);
}

void SchematicReader::HandOver(const ParsedSheet& sheet, const Item& component) {
    // In a sheet used several times, the AR line of this use holds the real designator: the one
    // whose path is the sheet's instance path, "/" and the component's timestamp.
    std::string_view reference = component.text;
    const std::uint32_t first = component.firstInstanceLine;
    const std::uint32_t end = first + component.instanceLines;
    if (component.instanceLines <= kLinesSearchedInTurn) {
        // The first line of the path counts.
        for (std::uint32_t n = first; n < end; ++n) {
            const ParsedSheet::InstanceLine& line = sheet.instanceLines[n];
            if (walk_.IsInstancePath(line.path, 1, component.timestamp)) {
                reference = line.reference;
                break;
            }
        }
    } else {
        const std::uint64_t key = SheetWalk::WithNumber(
            SheetWalk::HashStep(walk_.Current().pathHashBelowRoot, component.timestamp), first);
        sheet.instanceIndex.Find(key, [&](std::uint32_t entry) {
            const ParsedSheet::InstanceLine& line = sheet.instanceLines[entry];
            if (entry < first || entry >= end ||
                !walk_.IsInstancePath(line.path, 1, component.timestamp)) {
                return false;
            }
            reference = line.reference;
            return true;
        });
    }
    if (!reference.empty() && reference.front() == '#') return;  // power symbols and flags
    const auto names =
        std::span<const std::string_view>(sheet.fieldNames)
            .subspan(component.namesBegin, component.namesEnd - component.namesBegin);
    const auto fields =
        readsFields_
            ? std::span<const std::string_view>(sheet.fields).subspan(component.fields, fieldCount_)
            : std::span<const std::string_view>();
    merger_.AddComponent(ComponentRecord{reference, component.value, fields, names});
}

}  // namespace korvinta
