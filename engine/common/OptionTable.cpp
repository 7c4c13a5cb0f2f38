/*
 * Holds the single table of option entries, and the helpers that derive each entry's settings-file
 * key and apply a settings-file value to EngineOptions. Entries are read in array order, which is
 * the settings file's order. An entry without a field (CheckBox3, CheckBox17) only gives the
 * window a key and a default, and one without a flag, such as CheckBox8, has no command-line
 * switch. SetValue dispatches on the member-pointer type the entry holds, so the same value text
 * is read as a flag, an integer or raw text according to that type rather than the entry's kind.
 */
#include "OptionTable.h"

#include "FieldColumns.h"
#include "IntegerText.h"

namespace korvinta {
namespace {

using Entry = OptionTable::Entry;
using Kind = OptionTable::Kind;

// Designated initializers must follow Entry's member order, and members left out take their
// defaults: kind CheckBox, no flag, minimum and maximum 0. The sort column's largest value comes
// from maximumFor, not the fixed 3. With two extra field columns it is 3 base columns plus 2, so
// 5. Control numbers do not follow array order: CheckBox16 sits after Edit7. The position in the
// array, not the number, fixes the settings-file order.
const Entry kEntries[] = {
    {.control = "CheckBox1",
     .defaultValue = "1",
     .field = &EngineOptions::mergeComponents,
     .flagOff = "--no-merge",
     .help = "строка на каждый компонент, а не на каждый номинал"},
    {.control = "CheckBox2",
     .defaultValue = "1",
     .field = &EngineOptions::sortDesignators,
     .flagOff = "--no-designator-sort",
     .help = "обозначения в строке в порядке чтения, без сортировки"},
    {.control = "CheckBox3", .defaultValue = "1"},
    {.control = "CheckBox4",
     .defaultValue = "1",
     .field = &EngineOptions::sortByColumn,
     .flagOff = "--no-sort",
     .help = "строки в порядке, в котором встретились номиналы"},
    {.control = "CheckBox5",
     .defaultValue = "1",
     .field = &EngineOptions::tabSeparator,
     .flag = "--tab",
     .flagOff = "--no-tab",
     .help = "между ячейками TAB (по умолчанию) или текст --separator"},
    {.control = "CheckBox6",
     .defaultValue = "1",
     .field = &EngineOptions::writeTxt,
     .flagOff = "--no-txt",
     .help = "не записывать .txt-файл"},
    {.control = "CheckBox7",
     .defaultValue = "1",
     .field = &EngineOptions::writeCsv,
     .flagOff = "--no-csv",
     .help = "не записывать .csv-файл"},
    // Naming a separator on the command line means using it instead of the TAB.
    {.control = "Edit1",
     .kind = Kind::Text,
     .defaultValue = ";",
     .field = &EngineOptions::separator,
     .flag = "--separator",
     .flagClears = &EngineOptions::tabSeparator,
     .help = "текст после каждой ячейки вместо TAB"},
    {.control = "SpinEdit1",
     .kind = Kind::Number,
     .defaultValue = "3",
     .field = &EngineOptions::sortColumn,
     .flag = "--sort-column",
     .minimum = 1,
     .maximum = 3,
     .maximumFor = &FieldColumns::TableColumnCount,  // 1 to the number of columns
     .help = "сортировать строки по столбцу N (от 1 до числа столбцов)"},
    {.control = "CheckBox8", .defaultValue = "1", .field = &EngineOptions::showEndMessage},
    {.control = "CheckBox9",
     .defaultValue = "0",
     .field = &EngineOptions::csvForSpreadsheets,
     .flag = "--csv-for-spreadsheets",
     .help = "записать .csv-файл по RFC 4180 с меткой порядка байтов"},
    {.control = "CheckBox10",
     .defaultValue = "0",
     .field = &EngineOptions::groupFootprint,
     .flag = "--group-footprint",
     .help = "разделять строки по посадочному месту, в отдельном столбце"},
    {.control = "Edit2",
     .kind = Kind::Text,
     .defaultValue = "",
     .field = &EngineOptions::extraFields,
     .flag = "--fields",
     .help = "имена полей через \";\", каждое — отдельный столбец"},
    {.control = "CheckBox11",
     .defaultValue = "0",
     .field = &EngineOptions::groupFields,
     .flag = "--group-fields",
     .help = "разделять строки и по этим столбцам"},
    {.control = "CheckBox12",
     .defaultValue = "0",
     .field = &EngineOptions::writeXlsx,
     .flag = "--xlsx",
     .help = "записать также книгу .xlsx"},
    {.control = "CheckBox13",
     .defaultValue = "0",
     .field = &EngineOptions::designatorRanges,
     .flag = "--ranges",
     .help = "сворачивать обозначения в диапазоны: R1-R4, R9"},
    {.control = "Edit3",
     .kind = Kind::Text,
     .defaultValue = "-",
     .field = &EngineOptions::rangeSign,
     .flag = "--range-sign",
     .help = "знак между первым и последним обозначением диапазона (по умолчанию -)"},
    {.control = "CheckBox14",
     .defaultValue = "0",
     .field = &EngineOptions::naturalOrder,
     .flag = "--natural-order",
     .help = "числа в текстах по значению: R2 перед R10"},
    {.control = "CheckBox15",
     .defaultValue = "0",
     .field = &EngineOptions::perechen,
     .flag = "--perechen",
     .help = "записать также перечень элементов в \"ФАЙЛ ПЭ3.pdf\""},
    {.control = "Edit4",
     .kind = Kind::Text,
     .defaultValue = "",
     .field = &EngineOptions::nameField,
     .flag = "--name-field",
     .help = "поле с наименованием для перечня вместо номинала"},
    {.control = "Edit5",
     .kind = Kind::Text,
     .defaultValue = "",
     .field = &EngineOptions::noteField,
     .flag = "--note-field",
     .help = "поле с примечанием для перечня"},
    {.control = "ComboBox1",
     .kind = Kind::Choice,
     .defaultValue = "",
     .field = &EngineOptions::variant,
     .flag = "--variant",
     .help = "вариант исполнения ИМЯ (KiCad 10) вместо основного"},
    // The window runs the design again when a file the last run read changes.
    {.control = "CheckBox17", .defaultValue = "0"},
    {.control = "Edit6",
     .kind = Kind::Text,
     .defaultValue = "",
     .field = &EngineOptions::outputFolder,
     .flag = "--output-dir",
     .help = "записывать файлы в эту папку, а не рядом с проектом",
     .valueName = "ПАПКА"},
    {.control = "CheckBox18",
     .defaultValue = "0",
     .field = &EngineOptions::changeSheet,
     .flag = "--change-sheet",
     .help = "закончить перечень элементов листом регистрации изменений (ГОСТ 2.503)"},
    {.control = "Edit7",
     .kind = Kind::Text,
     .defaultValue = "",
     .field = &EngineOptions::perechenExclude,
     .flag = "--perechen-exclude",
     .help = "префиксы обозначений, не включаемые в перечень, через \";\": \"TP; MH\""},
    {.control = "CheckBox16",
     .defaultValue = "0",
     .field = &EngineOptions::perechenXlsx,
     .flag = "--perechen-xlsx",
     .help = "записать перечень элементов и как \"ПРОЕКТ ПЭ3.xlsx\" для правки перед подписью"},
    {.control = "CheckBox19",
     .defaultValue = "0",
     .field = &EngineOptions::includeDnp,
     .flag = "--include-dnp",
     .help = "включать в таблицу неустанавливаемые (DNP) компоненты с отметкой «DNP» в колонке "
             "«DNP»"},
};

}  // namespace

const char* Entry::Property() const {
    // Texts and choices share "Text", so Edit1 keys as "Edit1_Text", ComboBox1 as "ComboBox1_Text"
    // and SpinEdit1 as "SpinEdit1_Value".
    switch (kind) {
        case Kind::CheckBox:
            return "Checked";
        case Kind::Number:
            return "Value";
        case Kind::Text:
        case Kind::Choice:
            return "Text";
    }
    // Reached only by a value outside the four kinds; its key would then end in "_".
    return "";
}

std::string Entry::SettingsKey() const {
    return std::string(control) + "_" + Property();
}

std::span<const Entry> OptionTable::Entries() {
    // The array has static storage, so the span stays valid for the whole program. Its length is
    // the number of initializers.
    return kEntries;
}

void OptionTable::SetValue(const Entry& entry, EngineOptions& options, std::string_view value) {
    struct Visitor {
        EngineOptions& options;
        std::string_view value;
        void operator()(std::monostate) const {}
        // Only the exact text "1" gives true; "0", "", "true" and " 1" all give false.
        void operator()(bool EngineOptions::*field) const { options.*field = value == "1"; }
        // StrToInt throws EngineError::InvalidInteger on text it cannot read, before the
        // assignment, so the field keeps its old value.
        void operator()(int EngineOptions::*field) const { options.*field = StrToInt(value); }
        // Copied, since value is a view that may not outlive the call.
        void operator()(std::string EngineOptions::*field) const {
            options.*field = std::string(value);
        }
    };
    // Entries holding monostate reach the empty overload and change nothing.
    std::visit(Visitor{options, value}, entry.field);
}

}  // namespace korvinta
