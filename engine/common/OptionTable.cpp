#include "OptionTable.h"

#include "FieldColumns.h"
#include "IntegerText.h"

namespace korvinta {
namespace {

using Entry = OptionTable::Entry;
using Kind = OptionTable::Kind;

const Entry kEntries[] = {
    {.control = "CheckBox1",
     .defaultValue = "1",
     .field = &EngineOptions::mergeComponents,
     .flagOff = "--no-merge",
     .help = "one row per component instead of one per value"},
    {.control = "CheckBox2",
     .defaultValue = "1",
     .field = &EngineOptions::sortDesignators,
     .flagOff = "--no-designator-sort",
     .help = "keep the designators of a row in the order read"},
    {.control = "CheckBox3", .defaultValue = "1"},
    {.control = "CheckBox4",
     .defaultValue = "1",
     .field = &EngineOptions::sortByColumn,
     .flagOff = "--no-sort",
     .help = "keep the rows in the order their values were met"},
    {.control = "CheckBox5",
     .defaultValue = "1",
     .field = &EngineOptions::tabSeparator,
     .flag = "--tab",
     .flagOff = "--no-tab",
     .help = "TAB (the default) or the --separator text between cells"},
    {.control = "CheckBox6",
     .defaultValue = "1",
     .field = &EngineOptions::writeTxt,
     .flagOff = "--no-txt",
     .help = "write no .txt file"},
    {.control = "CheckBox7",
     .defaultValue = "1",
     .field = &EngineOptions::writeCsv,
     .flagOff = "--no-csv",
     .help = "write no .csv file"},
    // Naming a separator on the command line means using it instead of the TAB.
    {.control = "Edit1",
     .kind = Kind::Text,
     .defaultValue = ";",
     .field = &EngineOptions::separator,
     .flag = "--separator",
     .flagClears = &EngineOptions::tabSeparator,
     .help = "the text written after each cell instead of a TAB"},
    {.control = "SpinEdit1",
     .kind = Kind::Number,
     .defaultValue = "3",
     .field = &EngineOptions::sortColumn,
     .flag = "--sort-column",
     .minimum = 1,
     .maximum = 3,
     .maximumFor = &FieldColumns::TableColumnCount,  // 1 to the number of columns
     .help = "sort the rows by column N (1 to the number of columns)"},
    {.control = "CheckBox8", .defaultValue = "1", .field = &EngineOptions::showEndMessage},
    {.control = "CheckBox9",
     .defaultValue = "0",
     .field = &EngineOptions::csvForSpreadsheets,
     .flag = "--csv-for-spreadsheets",
     .help = "write the .csv file as RFC 4180 CSV with a byte-order mark"},
    {.control = "CheckBox10",
     .defaultValue = "0",
     .field = &EngineOptions::groupFootprint,
     .flag = "--group-footprint",
     .help = "split rows by footprint, shown in a column of its own"},
    {.control = "Edit2",
     .kind = Kind::Text,
     .defaultValue = "",
     .field = &EngineOptions::extraFields,
     .flag = "--fields",
     .help = "field names separated by \";\", each shown as a column"},
    {.control = "CheckBox11",
     .defaultValue = "0",
     .field = &EngineOptions::groupFields,
     .flag = "--group-fields",
     .help = "split rows by those columns too"},
    {.control = "CheckBox12",
     .defaultValue = "0",
     .field = &EngineOptions::writeXlsx,
     .flag = "--xlsx",
     .help = "write an .xlsx workbook as well"},
    {.control = "CheckBox13",
     .defaultValue = "0",
     .field = &EngineOptions::designatorRanges,
     .flag = "--ranges",
     .help = "write runs of designators as ranges: R1-R4, R9"},
    {.control = "Edit3",
     .kind = Kind::Text,
     .defaultValue = "-",
     .field = &EngineOptions::rangeSign,
     .flag = "--range-sign",
     .help = "the text between a range's first and last designator (default -)"},
    {.control = "CheckBox14",
     .defaultValue = "0",
     .field = &EngineOptions::naturalOrder,
     .flag = "--natural-order",
     .help = "sort numbers in texts by value: R2 before R10"},
    {.control = "CheckBox15",
     .defaultValue = "0",
     .field = &EngineOptions::perechen,
     .flag = "--perechen",
     .help = "also write the list of elements as \"DESIGN ПЭ3.pdf\""},
    {.control = "Edit4",
     .kind = Kind::Text,
     .defaultValue = "",
     .field = &EngineOptions::nameField,
     .flag = "--name-field",
     .help = "the field that names a part in that list instead of its value"},
    {.control = "Edit5",
     .kind = Kind::Text,
     .defaultValue = "",
     .field = &EngineOptions::noteField,
     .flag = "--note-field",
     .help = "the field shown as a part's note in that list"},
    {.control = "ComboBox1",
     .kind = Kind::Choice,
     .defaultValue = "",
     .field = &EngineOptions::variant,
     .flag = "--variant",
     .help = "the assembly variant NAME (KiCad 10) instead of the default one"},
    {.control = "CheckBox16",
     .defaultValue = "0",
     .field = &EngineOptions::includeDnp,
     .flag = "--include-dnp",
     .help = "включать в таблицу неустанавливаемые (DNP) компоненты с отметкой «DNP» в колонке "
             "«DNP»"},
};

}  // namespace

const char* Entry::Property() const {
    switch (kind) {
        case Kind::CheckBox:
            return "Checked";
        case Kind::Number:
            return "Value";
        case Kind::Text:
        case Kind::Choice:
            return "Text";
    }
    return "";
}

std::string Entry::SettingsKey() const {
    return std::string(control) + "_" + Property();
}

std::span<const Entry> OptionTable::Entries() {
    return kEntries;
}

void OptionTable::SetValue(const Entry& entry, EngineOptions& options, std::string_view value) {
    struct Visitor {
        EngineOptions& options;
        std::string_view value;
        void operator()(std::monostate) const {}
        void operator()(bool EngineOptions::*field) const { options.*field = value == "1"; }
        void operator()(int EngineOptions::*field) const { options.*field = StrToInt(value); }
        void operator()(std::string EngineOptions::*field) const {
            options.*field = std::string(value);
        }
    };
    std::visit(Visitor{options, value}, entry.field);
}

}  // namespace korvinta
