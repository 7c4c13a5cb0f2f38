#pragma once

#include <string>

namespace korvinta {

// An assembly variant of a KiCad 10 design, as its project declares it or its schematics name it.
struct DesignVariant {
    std::string name;
    std::string description;
};

}  // namespace korvinta
