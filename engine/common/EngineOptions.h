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
    bool perechen{};            // CheckBox15: the list of elements (ПЭ3) as a PDF file too
    std::string nameField;      // Edit4: the field naming a part in that list instead of its value
    std::string noteField;      // Edit5: the field shown as a part's note there
    bool writeXlsx{};           // CheckBox12: the table as a workbook as well
    bool designatorRanges{};    // CheckBox13: R1, R2, R3 written as R1-R3
    std::string rangeSign;      // Edit3: the sign between a range's first and last designator
    bool naturalOrder{};        // CheckBox14: runs of digits sort by value (R2 before R10)
    std::string variant;        // ComboBox1: the assembly variant's name; empty for the default
    std::string outputFolder;   // Edit6: where the table files go; empty for beside the design
    bool changeSheet{};  // CheckBox18: the list ends on a «Лист регистрации изменений»
    std::string perechenExclude;  // Edit7: designator prefixes left out of the list of elements
    bool perechenXlsx{};          // CheckBox16: the list of elements as a workbook to correct
    bool includeDnp{};            // CheckBox19: parts not fitted join the table, marked "DNP"
};

}  // namespace korvinta
