#include <algorithm>
#include <cstdint>

#include "ComponentMerger.h"
#include "ComponentRecord.h"
#include "ModernSchematicReader.h"
#include "ModernSchematicReaderParts.h"

namespace korvinta {
namespace {

// A reference or value as a table cell: a line break, carriage return or TAB in it becomes a
// blank, so that no row of a table file breaks.
std::string_view CellText(const TextInFile* given, std::string& scratch) {
    const std::string_view text = TextOf(given, scratch);
    if (text.find_first_of("\n\r\t") == std::string_view::npos) return text;
    if (text.data() != scratch.data()) scratch.assign(text);
    for (char& c : scratch) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    return scratch;
}

}  // namespace

void ModernSchematicReader::HandOver(const ParsedSheet& sheet, std::size_t index) {
    const ParsedSheet::Symbol& symbol = sheet.symbols[index];
    // Library definitions sit in lib_symbols; a symbol directly in the file without a lib_id is
    // no placed one either.
    if (!symbol.placed || walk_.Current().excluded) return;
    const auto given = [](const TextInFile& text) { return text.Given() ? &text : nullptr; };
    const TextInFile* reference = given(symbol.reference);
    const TextInFile* const ownValue = given(symbol.value);
    const TextInFile* value = ownValue;
    const TextInFile* footprint = nullptr;
    const ParsedSheet::Variant* variant = nullptr;
    if (symbol.hasInstances) {
        if (const InstanceEntry* recorded = InstanceOf(sheet, symbol.item)) {
            if (recorded->reference.Given()) reference = &recorded->reference;
            variant = VariantOf(sheet, *recorded);
        }
    } else if (const SymbolInstance* recorded = SymbolInstancesEntry(symbol.uuid)) {
        reference = &recorded->reference;
        if (recorded->value.Given()) value = &recorded->value;
        if (recorded->footprint.Given()) footprint = &recorded->footprint;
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
    overrides([&](std::string_view name, const TextInFile* text) {
        if (name == "Value" && value == ownValue) value = text;
    });
    if (!fields_.empty()) {
        std::fill(fields_.begin(), fields_.end(), std::string_view());
        std::fill(fieldFound_.begin(), fieldFound_.end(), false);
        // The instance's and the variant's texts stand for the symbol's own: read first, they
        // take the columns of their names.
        overrides([&](std::string_view name, const TextInFile* text) {
            ReadField(name, text, tildeIsText);
        });
        if (value != ownValue) ReadField("Value", value, tildeIsText);
        if (footprint) ReadField("Footprint", footprint, tildeIsText);
        for (std::size_t p = symbol.properties; p < symbol.propertiesEnd; ++p) {
            const ParsedSheet::Property& property = sheet.properties[p];
            ReadField(property.name, given(property.text), tildeIsText);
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

void ModernSchematicReader::ReadField(std::string_view name, const TextInFile* text,
                                      bool tildeIsText) {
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

const ModernSchematicReader::SymbolInstance* ModernSchematicReader::SymbolInstancesEntry(
    std::string_view symbolUuid) const {
    // Only the root's table counts; its paths leave the root's own uuid out.
    const ParsedSheet& root = *parsed_[walk_.RootFile()];
    const SymbolInstance* found = nullptr;
    root.symbolInstanceIndex.Find(
        SheetWalk::HashStep(walk_.Current().pathHashBelowRoot, symbolUuid),
        [&](std::uint32_t entry) {
            const SymbolInstance& instance = root.symbolInstances[entry];
            if (!walk_.IsInstancePath(instance.path, 1, symbolUuid)) return false;
            found = &instance;
            return true;
        });
    return found;
}

}  // namespace korvinta
