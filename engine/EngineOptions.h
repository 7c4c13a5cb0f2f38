#pragma once

#include <string>

namespace korvinta {

// The settings-page options as the engine reads them. A new one holds the defaults of the option
// table (OptionTable.cpp), where every option is declared with its control, key and flag.
struct EngineOptions {
    EngineOptions();

    bool mergeComponents{};     // CheckBox1
    bool sortDesignators{};     // CheckBox2
    bool sortByColumn{};        // CheckBox4
    int sortColumn{};           // SpinEdit1, 1 to 3
    bool writeTxt{};            // CheckBox6
    bool writeCsv{};            // CheckBox7
    std::string separator;      // Edit1
    bool tabSeparator{};        // CheckBox5
    bool showEndMessage{};      // CheckBox8
    bool csvForSpreadsheets{};  // CheckBox9: the "csv" file as spreadsheets read CSV
};

}  // namespace korvinta
