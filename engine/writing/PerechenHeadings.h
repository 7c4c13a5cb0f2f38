#pragma once

#include <string_view>

namespace korvinta {

// The heading a group of the list of elements goes under, by the designators' letter code: the
// ГОСТ 2.710 codes and the English prefixes common in KiCad designs.
class PerechenHeadings {
public:
    // Empty for a code without one. D names diodes in KiCad's English convention and
    // microcircuits in ГОСТ's, where diodes are VD: designUsesVd tells them apart.
    static std::string_view Heading(std::string_view code, bool designUsesVd);
};

}  // namespace korvinta
