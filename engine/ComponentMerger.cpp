#include "ComponentMerger.h"

#include "EngineHost.h"
#include "IntegerText.h"
#include "PartsTable.h"

namespace korvinta {

ComponentMerger::ComponentMerger(PartsTable& table, const EngineHost& host)
    : table_(table), host_(host) {}

void ComponentMerger::AddComponent(std::string_view reference, std::string_view value) {
    if (!host_.Options().mergeComponents) {
        AddTableRow(reference, value);
        return;
    }
    IndexNewRows();
    const int row = firstRowOfValue_.Find(value, 0);
    if (row == TextIndex::kAbsent) {
        AddTableRow(reference, value);
        return;
    }
    // A second unit of a multi-unit part carries a designator that is already listed.
    if (!listedDesignators_.Insert(reference, row, 1)) return;
    std::string& quantity = table_.Cell(1, row);
    quantity = IntToStr(static_cast<std::int64_t>(StrToInt(quantity)) + 1);
    std::string& designators = table_.Cell(2, row);
    designators += ' ';
    designators += reference;
    designators += ',';
}

void ComponentMerger::AddTableRow(std::string_view reference, std::string_view value) {
    const int row = table_.AppendRow();
    table_.SetCell(0, row, std::string(value));
    table_.SetCell(1, row, "1");
    std::string designators(reference);
    designators += ',';
    table_.SetCell(2, row, std::move(designators));
}

void ComponentMerger::IndexNewRows() {
    for (; indexedRows_ < table_.RowCount(); ++indexedRows_) {
        // A row not yet indexed holds the one designator it was added with, followed by ",".
        const std::string& designators = table_.Cell(2, indexedRows_);
        firstRowOfValue_.Insert(table_.Cell(0, indexedRows_), 0, indexedRows_);
        listedDesignators_.Insert(std::string_view(designators).substr(0, designators.size() - 1),
                                  indexedRows_, 1);
    }
}

}  // namespace korvinta
