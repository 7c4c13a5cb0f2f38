#pragma once

#include <string>

namespace korvinta {

// One 8 mm row of the list of elements; a row with no text is a blank one.
struct PerechenRow {
    std::string designator;
    std::string name;
    std::string quantity;
    std::string note;
    bool heading = false;  // a group's heading, in «Наименование», underlined

    bool operator==(const PerechenRow&) const = default;
};

}  // namespace korvinta
