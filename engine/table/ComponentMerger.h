#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ComponentRecord.h"
#include "FieldColumns.h"
#include "FieldNameTally.h"
#include "TextIndex.h"

namespace korvinta {

class RunSink;
class PartsTable;

// Adds the components of one run to the parts table, merging components of one type into one row
// when merging: equal values, and with the run's key columns equal texts there too. Rows and
// designators are found through an index kept for the run, so a run costs linear time in its
// components. The table must hold only its header, with the run's columns, when the run starts.
class ComponentMerger {
public:
    ComponentMerger(PartsTable& table, RunSink& sink, bool merge, FieldColumns columns = {});

    // The extra columns of the run: the fields a reader is to hand over with each component.
    const FieldColumns& Columns() const { return columns_; }
    // The field names the components added so far carry, each with the parts carrying it.
    const std::vector<Design::FieldName>& FieldNames() const { return fieldNames_.Names(); }
    // A record whose fields do not match the run's extra columns counts as one without fields. A
    // part not fitted joins the table only when the columns show that state; otherwise it goes to
    // the merger of such parts, when there is one.
    void AddComponent(const ComponentRecord& record);
    // Where the parts not fitted go when the table leaves them out; the merger must outlive this.
    void SetNotFitted(ComponentMerger* notFitted) { notFitted_ = notFitted; }
    void AddComponent(std::string_view reference, std::string_view value);
    void AddTableRow(std::string_view reference, std::string_view value,
                     std::span<const std::string_view> fields = {});

private:
    // Brings the index up to the rows added since; rows are indexed only once merging needs them,
    // so a run without merging builds no index at all.
    void IndexNewRows();
    // The texts that tell one type from another: the value alone, or with the key columns' texts.
    std::string_view MergeKey(std::string_view value, std::span<const std::string_view> fields);
    // The fields of the first unit read of a part, which its other units share; earlierUnit tells
    // whether a unit of this part came before. keep: a later unit may need this unit's fields.
    std::span<const std::string_view> FirstUnitFields(const ComponentRecord& component, bool keep,
                                                      bool& earlierUnit);
    // A row's non-key cell lists every distinct text met, in order, joined by " / ".
    void MergeFields(int row, std::span<const std::string_view> fields);

    PartsTable& table_;
    RunSink& sink_;
    const bool merge_;
    const FieldColumns columns_;
    const std::vector<std::string_view> noFields_;  // an empty text for each extra column
    TextIndex firstRowOfKey_;                       // merge key -> the first row of that type
    // (designator, row) -> present; with extra columns, only for unannotated designators
    TextIndex listedDesignators_;
    TextIndex rowFieldTexts_;   // (text, row and column) -> present in a non-key cell
    std::vector<char> joined_;  // per row and extra column: the cell lists several texts
    TextIndex valueNumbers_;    // value -> its number
    int valueCount_ = 0;
    TextIndex unitOfPart_;   // (reference, value number) -> the part's first unit read
    std::string unitTexts_;  // the fields of each part's first unit read, in a row
    std::vector<std::uint32_t> unitTextEnds_;   // where each of those fields ends in unitTexts_
    std::vector<std::string_view> unitFields_;  // the fields of the unit asked for last
    std::string key_;                           // scratch for building keys
    std::vector<std::string_view> rowFields_;   // scratch for a row's extra cells
    int indexedRows_ = 1;
    FieldNameTally fieldNames_;
    ComponentMerger* notFitted_ = nullptr;
    std::vector<std::string_view> markedFields_;  // scratch: the fields with the fitted state
};

}  // namespace korvinta
