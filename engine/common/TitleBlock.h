#pragma once

#include <array>
#include <string>

namespace korvinta {

// The texts of a schematic's title block that a drawn document carries over.
struct TitleBlock {
    std::string title;
    std::string company;
    std::array<std::string, 4> comments;  // Comment1 to Comment4
};

}  // namespace korvinta
