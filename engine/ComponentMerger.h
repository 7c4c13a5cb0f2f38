#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korvinta {

class EngineHost;
class PartsTable;

// Adds the components of one run to the parts table, merging equal values into one row when the
// merge option is set. Rows and designators are found through an index kept for the run, so a run
// costs linear time in its components. The table must hold only its header when the run starts.
class ComponentMerger {
public:
    ComponentMerger(PartsTable& table, const EngineHost& host);

    void AddComponent(const std::string& reference, const std::string& value);
    void AddTableRow(const std::string& reference, const std::string& value);

private:
    PartsTable& table_;
    const EngineHost& host_;
    std::unordered_map<std::string, int> firstRowOfValue_;
    std::vector<std::unordered_set<std::string>> designatorsOfRow_;  // indexed by row
};

}  // namespace korvinta
