/*
 * Holds the settings page's placement table. Each row gives a control's caption, its group box and
 * its place in design pixels; for a text box it also gives the label that carries the caption and
 * where that label stands. Controls hands out the whole table. Of finds a row by exact name with a
 * linear search and throws std::logic_error when no row matches, so each control the option table
 * names needs a row here.
 */
#include "SettingsLayout.h"

#include <stdexcept>
#include <string_view>

namespace korvinta {
namespace {

using Control = SettingsLayout::Control;
using Group = SettingsLayout::Group;

// A place that names an after control is pushed right of that control's right edge when a caption
// is wider than designed: CheckBox5 at left 247 stays clear of Edit1, which in turn stays clear of
// Label1. A row with a label gives its text box no caption of its own; the caption goes on the
// label, at the second place. SpinEdit1 has no caption at all and stands beside CheckBox4.
const Control kControls[] = {
    {"CheckBox1", "Объединять компоненты одного типа", {Group::Table, 17, 21}},
    {"CheckBox2", "Сортировать обозначения элементов", {Group::Table, 16, 112}},
    {"CheckBox3", "При старте обрабатывать последний файл", {Group::Page, 32, 208}},
    {"CheckBox4", "Сортировать по столбцу", {Group::Table, 16, 65}},
    {"CheckBox5", "TAB", {Group::OutputFile, 247, 106, 0, "Edit1"}},
    {"CheckBox6", "txt-файл", {Group::OutputFile, 16, 21}},
    {"CheckBox7", "csv-файл", {Group::OutputFile, 15, 65}},
    {"Edit1",
     "Символ-разделитель столбцов:",
     {Group::OutputFile, 199, 104, 40, "Label1"},
     "Label1",
     {Group::OutputFile, 16, 108}},
    {"SpinEdit1", nullptr, {Group::Table, 177, 64, 50, "CheckBox4"}},
    {"CheckBox8", "Выводить сообщение об окончании обработки", {Group::Page, 32, 256}},
    {"CheckBox9", "CSV для электронных таблиц", {Group::OutputFile, 120, 65, 0, "CheckBox7"}},
    {"CheckBox10", "Разделять строки по посадочному месту", {Group::Rows, 16, 21}},
    {"Edit2",
     "Дополнительные колонки:",
     {Group::Rows, 170, 51, 160, "Label2"},
     "Label2",
     {Group::Rows, 16, 55}},
    {"CheckBox11", "Разделять строки по дополнительным колонкам", {Group::Rows, 16, 89}},
    {"CheckBox19", "Показывать DNP", {Group::Rows, 16, 115}},
    {"CheckBox15", "Перечень элементов (PDF)", {Group::OutputFile, 16, 140}},
    {"Edit4",
     "Поле наименования:",
     {Group::OutputFile, 199, 170, 100, "Label4"},
     "Label4",
     {Group::OutputFile, 32, 174}},
    {"Edit5",
     "Поле примечания:",
     {Group::OutputFile, 199, 204, 100, "Label5"},
     "Label5",
     {Group::OutputFile, 32, 208}},
    {"CheckBox18", "Лист регистрации изменений", {Group::OutputFile, 32, 238}},
    {"Edit7",
     "Не включать в перечень:",
     {Group::OutputFile, 199, 268, 100, "Label9"},
     "Label9",
     {Group::OutputFile, 32, 272}},
    {"CheckBox16", "Перечень элементов (xlsx)", {Group::OutputFile, 16, 302}},
    {"CheckBox12", "xlsx-файл", {Group::OutputFile, 120, 21, 0, "CheckBox6"}},
    {"CheckBox13", "Сворачивать обозначения в диапазоны", {Group::Table, 16, 140}},
    {"Edit3",
     "Знак диапазона:",
     {Group::Table, 150, 166, 40, "Label3"},
     "Label3",
     {Group::Table, 36, 170}},
    {"CheckBox14", "Числа по значению (R2 перед R10)", {Group::Table, 16, 200}},
    {"ComboBox1",
     "Вариант исполнения:",
     {Group::Page, 180, 300, 200, "Label6"},
     "Label6",
     {Group::Page, 32, 304}},
    {"CheckBox17", "Обновлять при сохранении", {Group::Page, 32, 232}},
    {"Edit6",
     "Папка для файлов:",
     {Group::OutputFile, 150, 332, 150, "Label7"},
     "Label7",
     {Group::OutputFile, 16, 336}},
};

}  // namespace

std::span<const Control> SettingsLayout::Controls() {
    return kControls;
}

const Control& SettingsLayout::Of(const char* control) {
    for (const Control& row : kControls) {
        // Texts are compared, not pointers, so a name built at run time matches too.
        if (std::string_view(row.control) == control) return row;
    }
    // The message carries the name that matched no row.
    throw std::logic_error(std::string("no place on the settings page for ") + control);
}

}  // namespace korvinta
