#include "ComponentMerger.h"

#include "EngineHost.h"
#include "IntegerText.h"
#include "PartsTable.h"

namespace korvinta {

ComponentMerger::ComponentMerger(PartsTable& table, const EngineHost& host)
    : table_(table), host_(host), designatorsOfRow_(1) {}

void ComponentMerger::AddComponent(const std::string& reference, const std::string& value) {
    if (!host_.Options().mergeComponents) {
        AddTableRow(reference, value);
        return;
    }
    const auto found = firstRowOfValue_.find(value);
    if (found == firstRowOfValue_.end()) {
        AddTableRow(reference, value);
        return;
    }
    const int row = found->second;
    // A second unit of a multi-unit part carries a designator that is already listed.
    if (!designatorsOfRow_[static_cast<std::size_t>(row)].insert(reference).second) return;
    std::string& quantity = table_.Cell(1, row);
    quantity = IntToStr(static_cast<std::int64_t>(StrToInt(quantity)) + 1);
    std::string& designators = table_.Cell(2, row);
    designators += ' ';
    designators += reference;
    designators += ',';
}

void ComponentMerger::AddTableRow(const std::string& reference, const std::string& value) {
    const int row = table_.AppendRow();
    table_.SetCell(0, row, value);
    table_.SetCell(1, row, "1");
    table_.SetCell(2, row, reference + ",");
    firstRowOfValue_.emplace(value, row);
    designatorsOfRow_.resize(static_cast<std::size_t>(row) + 1);
    designatorsOfRow_.back().insert(reference);
}

}  // namespace korvinta
