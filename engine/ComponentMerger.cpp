/*
 * Adds components to a PartsTable as rows holding value, quantity, designators each followed by a
 * comma, and extra field columns. When merging is on, components with the same key share one row.
 * The key is the value alone, or the value with the key columns. Rows are indexed lazily by
 * IndexNewRows before each lookup, which fills the key, designator and field-text indexes.
 * Differing texts of a non-key field are joined with " / " in one cell and logged once per cell.
 * The units of one multi-unit part all use the fields of its first unit.
 */
#include "ComponentMerger.h"

#include <cstdint>
#include <cstring>

#include "EngineHost.h"
#include "IntegerText.h"
#include "PartsTable.h"

namespace korvinta {
namespace {

// Field k of a component goes to table column kFirstExtraColumn + k.
constexpr int kFirstExtraColumn = PartsTable::kBaseColumnCount;

// Appends a text with its length in front, so that joined texts never run into each other.
void AppendKeyPart(std::string& key, std::string_view text) {
    // The four-byte length comes first, so "R" + "1" and "R1" + "" give different keys.
    const auto size = static_cast<std::uint32_t>(text.size());
    char bytes[sizeof size];
    std::memcpy(bytes, &size, sizeof size);
    key.append(bytes, sizeof size);
    key.append(text);
}

std::string_view Shown(std::string_view text) {
    // An empty text shows as a dash, so each " / " has text on both sides.
    return text.empty() ? std::string_view("—") : text;
}

}  // namespace

ComponentMerger::ComponentMerger(PartsTable& table, EngineHost& host, FieldColumns columns)
    : table_(table),
      host_(host),
      columns_(std::move(columns)),
      noFields_(static_cast<std::size_t>(columns_.Count())) {}

void ComponentMerger::AddComponent(std::string_view reference, std::string_view value) {
    AddComponent(ComponentRecord{reference, value, {}});
}

void ComponentMerger::AddComponent(const ComponentRecord& record) {
    ComponentRecord component = record;
    // A record whose field count differs from the columns gets all empty fields instead.
    if (component.fields.size() != noFields_.size()) component.fields = noFields_;
    const std::span<const std::string> fields =
        columns_.Empty() ? component.fields : FirstUnitFields(component);
    // With merging off, every component gets its own row and nothing is indexed.
    if (!host_.Options().mergeComponents) {
        AddTableRow(component.reference, component.value, fields);
        return;
    }
    // Rows added since the last lookup, including one just appended, are indexed before the
    // lookup.
    IndexNewRows();
    const int row = firstRowOfKey_.Find(MergeKey(component.value, fields), 0);
    if (row == TextIndex::kAbsent) {
        AddTableRow(component.reference, component.value, fields);
        return;
    }
    // A second unit of a multi-unit part carries a designator that is already listed.
    if (!listedDesignators_.Insert(component.reference, row, 1)) return;
    std::string& quantity = table_.Cell(1, row);
    // The count is kept as text; "R1," becomes "R1, R5," when R5 joins the row.
    quantity = IntToStr(static_cast<std::int64_t>(StrToInt(quantity)) + 1);
    std::string& designators = table_.Cell(2, row);
    designators += ' ';
    designators += component.reference;
    designators += ',';
    MergeFields(row, fields);
}

void ComponentMerger::AddTableRow(std::string_view reference, std::string_view value,
                                  std::span<const std::string> fields) {
    const int row = table_.AppendRow();
    table_.SetCell(0, row, std::string(value));
    table_.SetCell(1, row, "1");
    std::string designators(reference);
    designators += ',';
    table_.SetCell(2, row, std::move(designators));
    for (std::size_t k = 0; k < fields.size(); ++k) {
        table_.SetCell(kFirstExtraColumn + static_cast<int>(k), row, fields[k]);
    }
}

std::string_view ComponentMerger::MergeKey(std::string_view value,
                                           std::span<const std::string> fields) {
    // IndexNewRows builds keys the same way; if the two ever differ, merges are missed.
    if (!columns_.AnyKey()) return value;
    key_.clear();
    AppendKeyPart(key_, value);
    for (int k = 0; k < columns_.Count(); ++k) {
        if (columns_.IsKey(k)) AppendKeyPart(key_, fields[std::size_t(k)]);
    }
    return key_;
}

void ComponentMerger::IndexNewRows() {
    const int count = columns_.Count();
    // One flag per field cell of each row, recording whether the cell already holds joined texts.
    joined_.resize(std::size_t(table_.RowCount()) * std::size_t(count));
    for (; indexedRows_ < table_.RowCount(); ++indexedRows_) {
        // A row not yet indexed holds the one component it was added with.
        const int row = indexedRows_;
        const std::string& designators = table_.Cell(2, row);
        // A fresh row holds one designator, so dropping the trailing comma gives it.
        listedDesignators_.Insert(std::string_view(designators).substr(0, designators.size() - 1),
                                  row, 1);
        if (!columns_.AnyKey()) {
            firstRowOfKey_.Insert(table_.Cell(0, row), 0, row);
        } else {
            key_.clear();
            AppendKeyPart(key_, table_.Cell(0, row));
            for (int k = 0; k < count; ++k) {
                if (columns_.IsKey(k)) AppendKeyPart(key_, table_.Cell(kFirstExtraColumn + k, row));
            }
            firstRowOfKey_.Insert(key_, 0, row);
        }
        for (int k = 0; k < count; ++k) {
            if (!columns_.IsKey(k)) {
                // The slot row * count + k names one cell; with 3 columns, row 2 field 1 is slot
                // 7.
                rowFieldTexts_.Insert(table_.Cell(kFirstExtraColumn + k, row), row * count + k, 1);
            }
        }
    }
}

void ComponentMerger::MergeFields(int row, std::span<const std::string> fields) {
    const int count = columns_.Count();
    for (int k = 0; k < count; ++k) {
        const std::string& text = fields[std::size_t(k)];
        // Key fields are equal by construction, and a text already in this cell is not added
        // again.
        if (columns_.IsKey(k) || !rowFieldTexts_.Insert(text, row * count + k, 1)) continue;
        std::string& cell = table_.Cell(kFirstExtraColumn + k, row);
        char& joined = joined_[std::size_t(row) * std::size_t(count) + std::size_t(k)];
        // On the first difference the cell's text is shown as it is (a dash if empty) and the log
        // notes it once; for example "5%", then "", then "10%" gives "5% / — / 10%".
        if (!joined) {
            joined = 1;
            cell = std::string(Shown(cell));
            host_.AppendLog("Поле «" + columns_.Header(k) + "» различается в строке «" +
                            table_.Cell(0, row) + "»");
        }
        cell += " / ";
        cell += Shown(text);
    }
}

std::span<const std::string> ComponentMerger::FirstUnitFields(const ComponentRecord& component) {
    // An unannotated reference (R?) names no one part.
    if (!component.reference.empty() && component.reference.back() == '?') return component.fields;
    key_.clear();
    AppendKeyPart(key_, component.reference);
    AppendKeyPart(key_, component.value);
    const auto count = static_cast<std::size_t>(columns_.Count());
    // The part's block number in unitFields_; with 2 columns the third part stored takes elements
    // 4 and 5.
    const int unit = static_cast<int>(unitFields_.size() / count);
    const int first = unitOfPart_.Find(key_, 0);
    if (first == TextIndex::kAbsent) {
        unitOfPart_.Insert(key_, 0, unit);
        unitFields_.insert(unitFields_.end(), component.fields.begin(), component.fields.end());
        return component.fields;
    }
    // A later unit with the same reference and value gets the first unit's stored fields.
    return std::span<const std::string>(unitFields_).subspan(std::size_t(first) * count, count);
}

}  // namespace korvinta
