#pragma once

#include <string>

namespace korvinta {

// The settings-page options, with the defaults a new window has.
struct EngineOptions {
    bool mergeComponents = true;  // CheckBox1
    bool sortDesignators = true;  // CheckBox2
    bool sortByColumn = true;     // CheckBox4
    int sortColumn = 3;           // SpinEdit1, 1 to the number of columns
    bool writeTxt = true;         // CheckBox6
    bool writeCsv = true;         // CheckBox7
    std::string separator = ";";  // Edit1
    bool tabSeparator = true;     // CheckBox5
    bool showEndMessage = true;   // CheckBox8
    bool groupFootprint = false;  // rows split by footprint, shown in a column of its own
    std::string extraFields;      // field names, separated by ";", shown as extra columns
    bool groupFields = false;     // rows split by the extra columns too
};

}  // namespace korvinta
