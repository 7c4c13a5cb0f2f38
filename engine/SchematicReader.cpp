#include "SchematicReader.h"

#include <utility>

#include "AsciiText.h"
#include "ComponentMerger.h"
#include "EngineHost.h"
#include "FileNames.h"
#include "SchematicLine.h"
#include "TextLines.h"

namespace korvinta {
struct SchematicReader::Sheet {
    std::string folder;
    std::string instancePath;  // "" for the root, then "/" and each sheet's timestamp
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
};

SchematicReader::SchematicReader(EngineHost& host, ComponentMerger& merger)
    : host_(host), merger_(merger) {}

SchematicReader::~SchematicReader() = default;

void SchematicReader::ReadSchematic(const std::string& path) {
    descent_.clear();
    filesInDescent_.clear();
    if (!OpenSheet(path, "")) return;
    while (!descent_.empty()) {
        Sheet& sheet = *descent_.back();
        std::string_view line;
        if (!sheet.lines.NextLine(sheet.nextLine, line)) {
            filesInDescent_.erase(sheet.identity);
            spent_ = std::move(sheet.lines);
            descent_.pop_back();
            continue;
        }
        ReadLine(sheet, line);
    }
}

bool SchematicReader::OpenSheet(const std::string& path, std::string instancePath) {
    if (!FileExists(path)) return false;
    std::string identity = FileIdentity(path);
    if (filesInDescent_.count(identity) != 0) {
        host_.AppendLog("Пропущен лист с циклической ссылкой: " + FileNamePart(path));
        return false;
    }
    host_.AppendLog("Открыт файл: " + FileNamePart(path));
    auto sheet = std::make_unique<Sheet>();
    sheet->folder = FolderPart(path);
    sheet->instancePath = std::move(instancePath);
    sheet->lines = TextLines::ReadFile(path, std::move(spent_));
    sheet->identity = identity;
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
        } else if (sheet.inComp && BeginsWithWord(record, "$EndComp")) {
            sheet.inComp = false;
        }
    } else if (sheet.inSheet) {
        if (BeginsWithWord(record, "U")) {
            sheet.sheetTimestamp = LineWord(record, 1);
        } else if (BeginsWithWord(record, "F1")) {
            // Reading moves into the sub-sheet now; this file goes on at its next line afterwards.
            OpenSheet(sheet.folder + FieldText(record),
                      sheet.instancePath + "/" + std::string(sheet.sheetTimestamp));
        }
    } else if (sheet.inComp) {
        ReadComponentLine(sheet, record);
    }
}

void SchematicReader::ReadComponentLine(Sheet& sheet, std::string_view record) {
    if (BeginsWithWord(record, "F")) {
        const std::string_view field = LineWord(record, 1);
        if (field == "0") {
            sheet.reference = FieldText(record);
        } else if (field == "1") {
            sheet.value = FieldText(record);
            AddCurrentComponent(sheet);
        }
    } else if (BeginsWithWord(record, "U")) {
        sheet.componentTimestamp = LineWord(record, 3);  // U <unit> <body style> <timestamp>
    } else if (BeginsWithWord(record, "AR")) {
        sheet.instanceLines.push_back(record);
    }
}

void SchematicReader::AddCurrentComponent(Sheet& sheet) {
    // In a sheet used several times, the AR line of this instance holds the real designator: the
    // one whose path is the sheet's instance path, "/" and the component's timestamp.
    const std::string_view sheetPath = sheet.instancePath;
    std::string_view reference = sheet.reference;
    for (const std::string_view arLine : sheet.instanceLines) {
        const std::string_view path = QuotedAttribute(arLine, "Path");
        if (path.size() == sheetPath.size() + 1 + sheet.componentTimestamp.size() &&
            path[sheetPath.size()] == '/' &&
            EqualsIgnoringAsciiCase(path.substr(0, sheetPath.size()), sheetPath) &&
            EqualsIgnoringAsciiCase(path.substr(sheetPath.size() + 1), sheet.componentTimestamp)) {
            reference = QuotedAttribute(arLine, "Ref");
            break;
        }
    }
    if (!reference.empty() && reference.front() == '#') return;  // power symbols and flags
    merger_.AddComponent(reference, sheet.value);
}

}  // namespace korvinta
