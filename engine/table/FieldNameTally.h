#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Design.h"

namespace korvinta {

// Counts, for every field name the parts of a design carry, the parts carrying it. The units of
// one part are read as several components: a designator counts once, an unannotated one each
// time it is met.
class FieldNameTally {
public:
    void Add(std::string_view reference, std::span<const std::string_view> names);
    // In the order first met.
    const std::vector<Design::FieldName>& Names() const { return names_; }

private:
    std::vector<Design::FieldName> names_;
    std::unordered_map<std::string, std::size_t> indexOfName_;
    std::unordered_set<std::string> countedParts_;
    std::vector<std::size_t> seen_;  // scratch: the names of the part being added
};

}  // namespace korvinta
