#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ComponentRecord.h"
#include "FieldColumns.h"
#include "TextIndex.h"

namespace korvinta {

class EngineHost;
class PartsTable;

// Adds the components of one run to the parts table, merging components of one type into one row
// when the merge option is set: equal values, and with the run's key columns equal texts there
// too. Rows and designators are found through an index kept for the run, so a run costs linear
// time in its components. The table must hold only its header, with the run's columns, when the
// run starts.
class ComponentMerger {
public:
    ComponentMerger(PartsTable& table, EngineHost& host, FieldColumns columns = {});

    // The extra columns of the run: the fields a reader is to hand over with each component.
    const FieldColumns& Columns() const { return columns_; }
    // A record whose fields do not match the run's extra columns counts as one without fields.
    void AddComponent(const ComponentRecord& record);
    void AddComponent(std::string_view reference, std::string_view value);
    void AddTableRow(std::string_view reference, std::string_view value,
                     std::span<const std::string> fields = {});

private:
    // Brings the index up to the rows added since; rows are indexed only once merging needs them,
    // so a run without merging builds no index at all.
    void IndexNewRows();
    // The texts that tell one type from another: the value alone, or with the key columns' texts.
    std::string_view MergeKey(std::string_view value, std::span<const std::string> fields);
    // The fields of the first unit read of a part, which its other units share.
    std::span<const std::string> FirstUnitFields(const ComponentRecord& component);
    // A row's non-key cell lists every distinct text met, in order, joined by " / ".
    void MergeFields(int row, std::span<const std::string> fields);

    PartsTable& table_;
    EngineHost& host_;
    const FieldColumns columns_;
    const std::vector<std::string> noFields_;  // an empty text for each extra column
    TextIndex firstRowOfKey_;                  // merge key -> the first row of that type
    TextIndex listedDesignators_;              // (designator, row) -> present
    TextIndex rowFieldTexts_;              // (text, row and column) -> present in a non-key cell
    std::vector<char> joined_;             // per row and extra column: the cell lists several texts
    TextIndex unitOfPart_;                 // reference and value -> the part's first unit read
    std::vector<std::string> unitFields_;  // the fields of each part's first unit read
    std::string key_;                      // scratch for building keys
    int indexedRows_ = 1;
};

}  // namespace korvinta
