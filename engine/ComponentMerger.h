#pragma once

#include <string>
#include <string_view>

#include "TextIndex.h"

namespace korvinta {

class EngineHost;
class PartsTable;

// Adds the components of one run to the parts table, merging equal values into one row when the
// merge option is set. Rows and designators are found through an index kept for the run, so a run
// costs linear time in its components. The table must hold only its header when the run starts.
class ComponentMerger {
public:
    ComponentMerger(PartsTable& table, const EngineHost& host);

    void AddComponent(std::string_view reference, std::string_view value);
    void AddTableRow(std::string_view reference, std::string_view value);

private:
    // Brings the index up to the rows added since; rows are indexed only once merging needs them,
    // so a run without merging builds no index at all.
    void IndexNewRows();

    PartsTable& table_;
    const EngineHost& host_;
    TextIndex firstRowOfValue_;    // value -> the first row of that value
    TextIndex listedDesignators_;  // (designator, row) -> present
    int indexedRows_ = 1;
};

}  // namespace korvinta
