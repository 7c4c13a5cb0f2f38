#pragma once

#include <array>
#include <string>

namespace korvinta {

// The texts of a schematic's title block that a drawn document carries over.
struct TitleBlock {
    std::string title;
    std::string company;
    std::string revision;
    std::string date;
    std::array<std::string, 9> comments;  // Comment1 to Comment9; KiCad 5 has only four
};

}  // namespace korvinta
