#include "SchematicReader.h"

#include <algorithm>
#include <utility>

#include "AsciiText.h"
#include "ComponentMerger.h"
#include "ComponentRecord.h"
#include "FileNames.h"
#include "FilesRead.h"
#include "RunSink.h"
#include "SchematicLine.h"
#include "TextLines.h"

namespace korvinta {
struct SchematicReader::Sheet {
    std::string folder;
    std::string timestamp;  // of the sheet block that named this file; empty for the root
    // The instance path is "/" and the timestamp of each sheet below the root, in turn.
    std::size_t instancePathSize = 0;
    std::string identity;
    TextLines lines;
    std::size_t nextLine = 0;  // offset of the next line in the file's bytes

    bool inSheet = false;
    bool inComp = false;
    // Kept across blocks: a block without an F 0 line reuses the reference last seen.
    std::string reference;
    std::string value;
    std::string_view sheetTimestamp;
    std::string_view componentTimestamp;
    std::vector<std::string_view> instanceLines;  // the AR lines of the current component block

    // Only when the run shows fields: the component block's field texts, one per extra column,
    // and the component waiting for the end of its block.
    std::vector<std::string_view> fields;  // views of the lines, or of fieldStore
    std::vector<std::string> fieldStore;   // the texts that had to change, one per column
    bool pending = false;
    std::string_view pendingReference;  // of the lines or the current reference, or of the next
    std::string pendingReferenceStore;  // a reference replaced while its component waits
    std::string_view pendingValue;      // the current value
};

SchematicReader::SchematicReader(RunSink& sink, ComponentMerger& merger, FilesRead& filesRead)
    : sink_(sink), merger_(merger), filesRead_(filesRead), readsFields_(!merger.Columns().Empty()) {
    // The fields numbered 0 to 3 have fixed names; a column asking for any other name needs the
    // names of the user fields.
    static constexpr std::string_view kNumberedNames[] = {"Reference", "Value", "Footprint",
                                                          "Datasheet"};
    std::vector<bool> numbered(std::size_t(merger.Columns().Count()));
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
    descent_.clear();
    filesInDescent_.clear();
    if (!OpenSheet(path, "")) return;
    while (!descent_.empty()) {
        Sheet& sheet = *descent_.back();
        std::string_view line;
        if (!sheet.lines.NextLine(sheet.nextLine, line)) {
            if (readsFields_) AddPendingComponent(sheet);
            filesInDescent_.erase(sheet.identity);
            spent_ = std::move(sheet.lines);
            descent_.pop_back();
            continue;
        }
        ReadLine(sheet, line);
    }
}

bool SchematicReader::OpenSheet(const std::string& path, std::string_view timestamp) {
    if (!FileExists(path)) {
        // A missing root is the run's business; a gap below it must not pass unnoticed.
        if (!descent_.empty()) sink_.AppendLog("Не найден файл листа: " + FileNamePart(path));
        return false;
    }
    std::string identity = FileIdentity(path);
    if (filesInDescent_.count(identity) != 0) {
        sink_.AppendLog("Пропущен лист с циклической ссылкой: " + FileNamePart(path));
        return false;
    }
    sink_.AppendLog("Открыт файл: " + FileNamePart(path));
    auto sheet = std::make_unique<Sheet>();
    sheet->folder = FolderPart(path);
    sheet->timestamp = timestamp;
    if (!descent_.empty()) {
        sheet->instancePathSize = descent_.back()->instancePathSize + 1 + timestamp.size();
    }
    filesRead_.Add(path);
    sheet->lines = TextLines::ReadFile(path, std::move(spent_));
    sheet->identity = identity;
    sheet->fields.resize(std::size_t(merger_.Columns().Count()));
    sheet->fieldStore.resize(sheet->fields.size());
    filesInDescent_.insert(std::move(identity));
    descent_.push_back(std::move(sheet));
    return true;
}

void SchematicReader::ReadLine(Sheet& sheet, std::string_view line) {
    const std::string_view record = WithoutLeadingBlanks(line);
    if (record.empty()) return;
    if (record.front() == '$') {
        if (!sheet.inSheet && !sheet.inComp && BeginsWithWord(record, "$Sheet")) {
            sheet.inSheet = true;
            sheet.sheetTimestamp = {};
        } else if (sheet.inSheet && BeginsWithWord(record, "$EndSheet")) {
            sheet.inSheet = false;
        } else if (!sheet.inSheet && !sheet.inComp && BeginsWithWord(record, "$Comp")) {
            sheet.inComp = true;
            sheet.componentTimestamp = {};
            sheet.instanceLines.clear();
            std::fill(sheet.fields.begin(), sheet.fields.end(), std::string_view());
        } else if (sheet.inComp && BeginsWithWord(record, "$EndComp")) {
            sheet.inComp = false;
            if (readsFields_) AddPendingComponent(sheet);
        }
    } else if (sheet.inSheet) {
        if (BeginsWithWord(record, "U")) {
            sheet.sheetTimestamp = LineWord(record, 1);
        } else if (BeginsWithWord(record, "F1")) {
            // Reading moves into the sub-sheet now; this file goes on at its next line afterwards.
            OpenSheet(sheet.folder + FieldText(record), sheet.sheetTimestamp);
        }
    } else if (sheet.inComp) {
        ReadComponentLine(sheet, record);
    }
}

void SchematicReader::ReadComponentLine(Sheet& sheet, std::string_view record) {
    if (BeginsWithWord(record, "F")) {
        const std::string_view field = LineWord(record, 1);
        if (field == "0") {
            if (sheet.pending) {
                sheet.pendingReferenceStore = sheet.pendingReference;
                sheet.pendingReference = sheet.pendingReferenceStore;
            }
            sheet.reference = FieldText(record);
        } else if (field == "1") {
            if (readsFields_) AddPendingComponent(sheet);  // before its value is replaced
            sheet.value = FieldText(record);
            AddCurrentComponent(sheet);
        }
        if (readsFields_) ReadField(sheet, field, record);
    } else if (BeginsWithWord(record, "U")) {
        sheet.componentTimestamp = LineWord(record, 3);  // U <unit> <body style> <timestamp>
    } else if (BeginsWithWord(record, "AR")) {
        sheet.instanceLines.push_back(record);
    }
}

void SchematicReader::AddCurrentComponent(Sheet& sheet) {
    // In a sheet used several times, the AR line of this instance holds the real designator: the
    // one whose path is the sheet's instance path, "/" and the component's timestamp.
    std::string_view reference = sheet.reference;
    for (const std::string_view arLine : sheet.instanceLines) {
        if (IsInstancePathOf(QuotedAttribute(arLine, "Path"), sheet.componentTimestamp)) {
            reference = QuotedAttribute(arLine, "Ref");
            break;
        }
    }
    if (!reference.empty() && reference.front() == '#') return;  // power symbols and flags
    if (!readsFields_) {
        merger_.AddComponent(reference, sheet.value);
        return;
    }
    // The fields that follow the value line belong to this component too.
    sheet.pending = true;
    sheet.pendingReference = reference;
    sheet.pendingValue = sheet.value;
}

void SchematicReader::ReadField(Sheet& sheet, std::string_view field, std::string_view record) {
    const FieldColumns& columns = merger_.Columns();
    auto fill = [&](int k, std::string_view text) {
        std::string& store = sheet.fieldStore[std::size_t(k)];
        std::string_view cell = columns.CellText(k, text, store);
        // The unescaped text is overwritten by the next field: the cell keeps a copy.
        if (text.data() == unescapedText_.data() && cell.data() != store.data()) {
            cell = store = cell;
        }
        sheet.fields[std::size_t(k)] = cell;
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

void SchematicReader::AddPendingComponent(Sheet& sheet) {
    if (!sheet.pending) return;
    sheet.pending = false;
    merger_.AddComponent(ComponentRecord{sheet.pendingReference, sheet.pendingValue, sheet.fields});
}

bool SchematicReader::IsInstancePathOf(std::string_view path,
                                       std::string_view componentTimestamp) const {
    if (path.size() != descent_.back()->instancePathSize + 1 + componentTimestamp.size()) {
        return false;
    }
    std::size_t at = 0;
    const auto startsWithStep = [&](std::string_view timestamp) {
        if (path[at] != '/' ||
            !EqualsIgnoringAsciiCase(path.substr(at + 1, timestamp.size()), timestamp)) {
            return false;
        }
        at += 1 + timestamp.size();
        return true;
    };
    for (std::size_t level = 1; level < descent_.size(); ++level) {
        if (!startsWithStep(descent_[level]->timestamp)) return false;
    }
    return startsWithStep(componentTimestamp);
}

}  // namespace korvinta
