#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvinta {

// What a part of the list of elements is, by its designator's letter code: the ГОСТ 2.710 codes
// and the prefixes of KiCad's symbol libraries. Some of KiCad's prefixes mean another thing in
// ГОСТ 2.710 (D: diodes or microcircuits); the design's other codes tell which it follows.
class PerechenHeadings {
public:
    // codes: the letter codes of the design's parts.
    explicit PerechenHeadings(const std::vector<std::string>& codes);

    // A group's heading, plural («Резисторы»); empty for a code without one.
    std::string_view Heading(std::string_view code) const;
    // A single part's type word («Резистор»); empty for a code without one.
    std::string_view TypeWord(std::string_view code) const;

    struct Names {
        std::string_view heading;
        std::string_view typeWord;
    };

private:
    Names Of(std::string_view code) const;

    bool gostDiodes_ = false;         // VD: D is a microcircuit, DS a memory
    bool gostTransistors_ = false;    // VT: Q is a power switch
    bool gostConnectors_ = false;     // X, XP, XS, XT: P is a measuring instrument
    bool gostMicrocircuits_ = false;  // DA, DD: U is a converter
    bool gostResonators_ = false;     // BQ, ZQ: Y is an electromagnetic device
};

}  // namespace korvinta
