#include "ComponentMerger.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "IntegerText.h"
#include "PartsTable.h"
#include "RunSink.h"

namespace korvinta {
namespace {

constexpr int kFirstExtraColumn = PartsTable::kBaseColumnCount;
// A part whose first unit was merged: its later units need no fields of their own.
constexpr int kFieldsNotKept = -2;

// Writes a text at `at` with its length in front, so that joined texts never run into each other;
// returns where the next one goes.
char* PutKeyPart(char* at, std::string_view text) {
    const auto length = static_cast<std::uint32_t>(text.size());
    std::memcpy(at, &length, sizeof length);
    if (!text.empty()) std::memcpy(at + sizeof length, text.data(), text.size());
    return at + sizeof length + text.size();
}

// An unannotated reference (R?) names no one part.
bool Unannotated(std::string_view reference) {
    return !reference.empty() && reference.back() == '?';
}

// Counts one more part in a quantity. The merger's own, decimal digits well within range, change
// in place: a number turned to text and back for every part would cost more than the rest of the
// merge. Any other text is read as a number, as it always was.
void AddOne(std::string& quantity) {
    const bool own =
        !quantity.empty() && quantity.size() < 10 && quantity[0] != '0' &&
        std::all_of(quantity.begin(), quantity.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!own) {
        quantity = IntToStr(static_cast<std::int64_t>(StrToInt(quantity)) + 1);
        return;
    }
    for (std::size_t i = quantity.size(); i-- > 0;) {
        if (quantity[i] != '9') {
            ++quantity[i];
            return;
        }
        quantity[i] = '0';
    }
    quantity.insert(quantity.begin(), '1');
}

// Adds ' ', the designator and ',' to a row's list in one append, not three: it runs for every
// part merged.
void AppendDesignator(std::string& designators, std::string_view reference) {
    char piece[64];
    if (reference.size() + 2 > sizeof piece) {
        designators += ' ';
        designators += reference;
        designators += ',';
        return;
    }
    piece[0] = ' ';
    reference.copy(piece + 1, reference.size());  // an empty view may hold no pointer
    piece[reference.size() + 1] = ',';
    designators.append(piece, reference.size() + 2);
}

std::string_view Shown(std::string_view text) {
    return text.empty() ? std::string_view("—") : text;
}

}  // namespace

ComponentMerger::ComponentMerger(PartsTable& table, RunSink& sink, bool merge, FieldColumns columns)
    : table_(table),
      sink_(sink),
      merge_(merge),
      columns_(std::move(columns)),
      noFields_(static_cast<std::size_t>(columns_.Count())) {}

void ComponentMerger::AddComponent(std::string_view reference, std::string_view value) {
    AddComponent(ComponentRecord{reference, value, {}});
}

void ComponentMerger::AddComponent(const ComponentRecord& record) {
    fieldNames_.Add(record.reference, record.fieldNames);
    const int dnpColumn = columns_.DnpColumn();
    if (record.dnp && dnpColumn < 0) {
        if (!notFitted_) return;
        // In that table, where every part is one not fitted, it is listed like any other.
        ComponentRecord listed = record;
        listed.dnp = false;
        notFitted_->AddComponent(listed);
        return;
    }
    ComponentRecord component = record;
    if (component.fields.size() != noFields_.size()) component.fields = noFields_;
    if (dnpColumn >= 0) {
        markedFields_.assign(component.fields.begin(), component.fields.end());
        markedFields_[std::size_t(dnpColumn)] =
            record.dnp ? FieldColumns::kDnpMark : std::string_view();
        component.fields = markedFields_;
    }
    // With extra columns every part is looked up anyway, for the fields of its first unit.
    bool earlierUnit = false;
    const std::span<const std::string_view> fields =
        columns_.Empty() ? component.fields : FirstUnitFields(component, !merge_, earlierUnit);
    if (!merge_) {
        AddTableRow(component.reference, component.value, fields);
        return;
    }
    // An earlier unit, with the same fields, is listed in the row those fields chose.
    if (earlierUnit) return;
    IndexNewRows();
    const int row = firstRowOfKey_.Find(MergeKey(component.value, fields), 0);
    if (row == TextIndex::kAbsent) {
        AddTableRow(component.reference, component.value, fields);
        return;
    }
    // A second unit of a multi-unit part carries a designator that is already listed.
    const bool knownPart = !columns_.Empty() && !Unannotated(component.reference);
    if (!knownPart && !listedDesignators_.Insert(component.reference, row, 1)) return;
    AddOne(table_.Cell(1, row));
    AppendDesignator(table_.Cell(2, row), component.reference);
    MergeFields(row, fields);
}

void ComponentMerger::AddTableRow(std::string_view reference, std::string_view value,
                                  std::span<const std::string_view> fields) {
    const int row = table_.AppendRow();
    table_.SetCell(0, row, std::string(value));
    table_.SetCell(1, row, "1");
    std::string designators(reference);
    designators += ',';
    table_.SetCell(2, row, std::move(designators));
    for (std::size_t k = 0; k < fields.size(); ++k) {
        table_.SetCell(kFirstExtraColumn + static_cast<int>(k), row, std::string(fields[k]));
    }
}

std::string_view ComponentMerger::MergeKey(std::string_view value,
                                           std::span<const std::string_view> fields) {
    if (!columns_.AnyKey()) return value;
    std::size_t size = sizeof(std::uint32_t) + value.size();
    for (int k = 0; k < columns_.Count(); ++k) {
        if (columns_.IsKey(k)) size += sizeof(std::uint32_t) + fields[std::size_t(k)].size();
    }
    key_.resize(size);
    char* at = PutKeyPart(key_.data(), value);
    for (int k = 0; k < columns_.Count(); ++k) {
        if (columns_.IsKey(k)) at = PutKeyPart(at, fields[std::size_t(k)]);
    }
    return key_;
}

void ComponentMerger::IndexNewRows() {
    const int count = columns_.Count();
    joined_.resize(std::size_t(table_.RowCount()) * std::size_t(count));
    for (; indexedRows_ < table_.RowCount(); ++indexedRows_) {
        // A row not yet indexed holds the one component it was added with.
        const int row = indexedRows_;
        const std::string& designators = table_.Cell(2, row);
        listedDesignators_.Insert(std::string_view(designators).substr(0, designators.size() - 1),
                                  row, 1);
        rowFields_.clear();
        for (int k = 0; k < count; ++k)
            rowFields_.push_back(table_.Cell(kFirstExtraColumn + k, row));
        firstRowOfKey_.Insert(MergeKey(table_.Cell(0, row), rowFields_), 0, row);
        for (int k = 0; k < count; ++k) {
            if (!columns_.IsKey(k)) {
                rowFieldTexts_.Insert(table_.Cell(kFirstExtraColumn + k, row), row * count + k, 1);
            }
        }
    }
}

void ComponentMerger::MergeFields(int row, std::span<const std::string_view> fields) {
    const int count = columns_.Count();
    for (int k = 0; k < count; ++k) {
        const std::string_view text = fields[std::size_t(k)];
        if (columns_.IsKey(k) || !rowFieldTexts_.Insert(text, row * count + k, 1)) continue;
        std::string& cell = table_.Cell(kFirstExtraColumn + k, row);
        char& joined = joined_[std::size_t(row) * std::size_t(count) + std::size_t(k)];
        if (!joined) {
            joined = 1;
            cell = std::string(Shown(cell));
            sink_.AppendLog("Поле «" + columns_.Header(k) + "» различается в строке «" +
                            table_.Cell(0, row) + "»");
        }
        cell += " / ";
        cell += Shown(text);
    }
}

std::span<const std::string_view> ComponentMerger::FirstUnitFields(const ComponentRecord& component,
                                                                   bool keep, bool& earlierUnit) {
    if (Unannotated(component.reference)) return component.fields;
    // Values are few: numbering them keeps the texts of the large index of parts short.
    int valueNumber = valueNumbers_.FindOrInsert(component.value, 0, valueCount_);
    if (valueNumber == TextIndex::kAbsent) valueNumber = valueCount_++;
    const std::size_t count = component.fields.size();
    const int unit = keep ? static_cast<int>(unitTextEnds_.size() / count) : kFieldsNotKept;
    const int first = unitOfPart_.FindOrInsert(component.reference, valueNumber, unit);
    earlierUnit = first != TextIndex::kAbsent;
    if (!earlierUnit && keep) {
        for (const std::string_view text : component.fields) {
            unitTexts_ += text;
            unitTextEnds_.push_back(static_cast<std::uint32_t>(unitTexts_.size()));
        }
    }
    if (!earlierUnit || first == kFieldsNotKept) return component.fields;
    unitFields_.clear();
    for (std::size_t k = std::size_t(first) * count; k < std::size_t(first + 1) * count; ++k) {
        const std::size_t begin = k == 0 ? 0 : unitTextEnds_[k - 1];
        unitFields_.push_back(std::string_view(unitTexts_).substr(begin, unitTextEnds_[k] - begin));
    }
    return unitFields_;
}

}  // namespace korvinta
