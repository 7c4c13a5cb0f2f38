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
    int sortColumn{};           // SpinEdit1, 1 to the number of columns
    bool writeTxt{};            // CheckBox6
    bool writeCsv{};            // CheckBox7
    std::string separator;      // Edit1
    bool tabSeparator{};        // CheckBox5
    bool showEndMessage{};      // CheckBox8
    bool csvForSpreadsheets{};  // CheckBox9: the "csv" file as spreadsheets read CSV
    bool groupFootprint{};      // CheckBox10: rows split by footprint, shown in a column of its own
    std::string extraFields;    // Edit2: field names, separated by ";", each shown as a column
    bool groupFields{};         // CheckBox11: rows split by those columns too
    std::string variant;        // the KiCad 10 assembly variant to list; empty: the default one
};

}  // namespace korvinta
