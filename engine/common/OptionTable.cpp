#include "OptionTable.h"

#include "FieldColumns.h"
#include "IntegerText.h"

namespace korvinta {
namespace {

using Entry = OptionTable::Entry;
using Group = OptionTable::Group;
using Kind = OptionTable::Kind;

const Entry kEntries[] = {
    {.control = "CheckBox1",
     .caption = "Объединять компоненты одного типа",
     .defaultValue = "1",
     .field = &EngineOptions::mergeComponents,
     .flagOff = "--no-merge",
     .place = {Group::Table, 17, 21}},
    {.control = "CheckBox2",
     .caption = "Сортировать обозначения элементов",
     .defaultValue = "1",
     .field = &EngineOptions::sortDesignators,
     .flagOff = "--no-designator-sort",
     .place = {Group::Table, 16, 112}},
    {.control = "CheckBox3",
     .caption = "При старте обрабатывать последний файл",
     .defaultValue = "1",
     .place = {Group::Page, 32, 208}},
    {.control = "CheckBox4",
     .caption = "Сортировать по столбцу",
     .defaultValue = "1",
     .field = &EngineOptions::sortByColumn,
     .flagOff = "--no-sort",
     .place = {Group::Table, 16, 65}},
    {.control = "CheckBox5",
     .caption = "TAB",
     .defaultValue = "1",
     .field = &EngineOptions::tabSeparator,
     .flag = "--tab",
     .flagOff = "--no-tab",
     .place = {Group::OutputFile, 247, 106, 0, "Edit1"}},
    {.control = "CheckBox6",
     .caption = "txt-файл",
     .defaultValue = "1",
     .field = &EngineOptions::writeTxt,
     .flagOff = "--no-txt",
     .place = {Group::OutputFile, 16, 21}},
    {.control = "CheckBox7",
     .caption = "csv-файл",
     .defaultValue = "1",
     .field = &EngineOptions::writeCsv,
     .flagOff = "--no-csv",
     .place = {Group::OutputFile, 15, 65}},
    // Naming a separator on the command line means using it instead of the TAB.
    {.control = "Edit1",
     .kind = Kind::Text,
     .caption = "Символ-разделитель столбцов:",
     .defaultValue = ";",
     .field = &EngineOptions::separator,
     .flag = "--separator",
     .flagClears = &EngineOptions::tabSeparator,
     .place = {Group::OutputFile, 199, 104, 40, "Label1"},
     .label = "Label1",
     .labelPlace = {Group::OutputFile, 16, 108}},
    {.control = "SpinEdit1",
     .kind = Kind::Number,
     .defaultValue = "3",
     .field = &EngineOptions::sortColumn,
     .flag = "--sort-column",
     .minimum = 1,
     .maximum = 3,
     .maximumFor = &FieldColumns::TableColumnCount,  // 1 to the number of columns
     .place = {Group::Table, 177, 64, 50, "CheckBox4"}},
    {.control = "CheckBox8",
     .caption = "Выводить сообщение об окончании обработки",
     .defaultValue = "1",
     .field = &EngineOptions::showEndMessage,
     .place = {Group::Page, 32, 256}},
    {.control = "CheckBox9",
     .caption = "CSV для электронных таблиц",
     .defaultValue = "0",
     .field = &EngineOptions::csvForSpreadsheets,
     .flag = "--csv-for-spreadsheets",
     .place = {Group::OutputFile, 120, 65, 0, "CheckBox7"}},
    {.control = "CheckBox10",
     .caption = "Разделять строки по посадочному месту",
     .defaultValue = "0",
     .field = &EngineOptions::groupFootprint,
     .flag = "--group-footprint",
     .place = {Group::Rows, 16, 21}},
    {.control = "Edit2",
     .kind = Kind::Text,
     .caption = "Дополнительные колонки:",
     .defaultValue = "",
     .field = &EngineOptions::extraFields,
     .flag = "--fields",
     .place = {Group::Rows, 170, 51, 160, "Label2"},
     .label = "Label2",
     .labelPlace = {Group::Rows, 16, 55}},
    {.control = "CheckBox11",
     .caption = "Разделять строки по дополнительным колонкам",
     .defaultValue = "0",
     .field = &EngineOptions::groupFields,
     .flag = "--group-fields",
     .place = {Group::Rows, 16, 89}},
    {.control = "CheckBox12",
     .caption = "xlsx-файл",
     .defaultValue = "0",
     .field = &EngineOptions::writeXlsx,
     .flag = "--xlsx",
     .place = {Group::OutputFile, 120, 21, 0, "CheckBox6"}},
    {.control = "CheckBox13",
     .caption = "Сворачивать обозначения в диапазоны",
     .defaultValue = "0",
     .field = &EngineOptions::designatorRanges,
     .flag = "--ranges",
     .place = {Group::Table, 16, 140}},
    {.control = "Edit3",
     .kind = Kind::Text,
     .caption = "Знак диапазона:",
     .defaultValue = "-",
     .field = &EngineOptions::rangeSign,
     .flag = "--range-sign",
     .place = {Group::Table, 150, 166, 40, "Label3"},
     .label = "Label3",
     .labelPlace = {Group::Table, 36, 170}},
    {.control = "CheckBox14",
     .caption = "Числа по значению (R2 перед R10)",
     .defaultValue = "0",
     .field = &EngineOptions::naturalOrder,
     .flag = "--natural-order",
     .place = {Group::Table, 16, 200}},
};

}  // namespace

const char* Entry::Property() const {
    switch (kind) {
        case Kind::CheckBox:
            return "Checked";
        case Kind::Number:
            return "Value";
        case Kind::Text:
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
