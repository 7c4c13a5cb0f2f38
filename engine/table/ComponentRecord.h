#pragma once

#include <span>
#include <string>
#include <string_view>

namespace korvinta {

// One component as a reader hands it to the merger.
struct ComponentRecord {
    std::string_view reference;
    std::string_view value;
    // The cell texts of the run's extra columns, in column order; empty when the run has none.
    std::span<const std::string_view> fields;
    // The names of every field the part carries, for the design's list of them.
    std::span<const std::string_view> fieldNames = {};
    bool dnp = false;  // not fitted ("do not populate"), in the variant read
};

}  // namespace korvinta
