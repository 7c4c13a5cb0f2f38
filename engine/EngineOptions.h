#pragma once

#include <string>

namespace korvinta {

// The settings-page options, with the defaults a new window has.
struct EngineOptions {
    bool mergeComponents = true;  // CheckBox1
    bool sortDesignators = true;  // CheckBox2
    bool sortByColumn = true;     // CheckBox4
    int sortColumn = 3;           // SpinEdit1, 1 to 3
    bool writeTxt = true;         // CheckBox6
    bool writeCsv = true;         // CheckBox7
    std::string separator = ";";  // Edit1
    bool tabSeparator = true;     // CheckBox5
    bool showEndMessage = true;   // CheckBox8
};

}  // namespace korvinta
