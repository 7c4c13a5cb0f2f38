#include "PerechenHeadings.h"

#include <algorithm>
#include <iterator>

#include "AsciiText.h"

namespace korvinta {
namespace {

struct Entry {
    std::string_view code;
    std::string_view heading;
};

constexpr Entry kHeadings[] = {
    {"A", "Устройства"},      {"BQ", "Резонаторы"},
    {"BT", "Батареи"},        {"C", "Конденсаторы"},
    {"CN", "Соединители"},    {"DA", "Микросхемы"},
    {"DD", "Микросхемы"},     {"DS", "Микросхемы"},
    {"F", "Предохранители"},  {"FB", "Фильтры"},
    {"FU", "Предохранители"}, {"GB", "Батареи"},
    {"HL", "Индикаторы"},     {"IC", "Микросхемы"},
    {"J", "Соединители"},     {"K", "Реле"},
    {"L", "Дроссели"},        {"LED", "Светодиоды"},
    {"P", "Соединители"},     {"Q", "Транзисторы"},
    {"R", "Резисторы"},       {"RK", "Терморезисторы"},
    {"RP", "Потенциометры"},  {"RU", "Варисторы"},
    {"SA", "Переключатели"},  {"SB", "Кнопки"},
    {"SW", "Переключатели"},  {"T", "Трансформаторы"},
    {"U", "Микросхемы"},      {"VD", "Диоды"},
    {"VS", "Тиристоры"},      {"VT", "Транзисторы"},
    {"X", "Соединители"},     {"XP", "Соединители"},
    {"XS", "Соединители"},    {"XT", "Соединители"},
    {"Y", "Резонаторы"},      {"Z", "Фильтры"},
    {"ZQ", "Резонаторы"},
};

}  // namespace

std::string_view PerechenHeadings::Heading(std::string_view code, bool designUsesVd) {
    if (EqualsIgnoringAsciiCase(code, "D")) return designUsesVd ? "Микросхемы" : "Диоды";
    const auto found =
        std::find_if(std::begin(kHeadings), std::end(kHeadings),
                     [&](const Entry& e) { return EqualsIgnoringAsciiCase(e.code, code); });
    return found != std::end(kHeadings) ? found->heading : std::string_view();
}

}  // namespace korvinta
