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
    // The designator's letters against their usual width: below 1 where they are narrowed to
    // keep the designators on one line.
    double designatorStretch = 1;

    bool operator==(const PerechenRow&) const = default;
};

}  // namespace korvinta
