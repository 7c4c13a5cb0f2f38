/*
 * Maps a designator's letter code to a group heading and a single part's type word for the list of
 * elements. The constructor looks once at all the design's codes and sets five flags. Of settles
 * the six codes whose meaning differs between KiCad and ГОСТ 2.710 by those flags, and looks up
 * every other code in the fixed table. Heading and TypeWord both go through Of, and every name
 * they return views a string literal, so it stays valid however long the caller keeps it.
 */
#include "PerechenHeadings.h"

#include <algorithm>
#include <iterator>

#include "AsciiText.h"

namespace korvinta {
namespace {

using Names = PerechenHeadings::Names;

struct Entry {
    std::string_view code;
    Names names;
};

// Names shared by several codes of the table or returned by Of's choices; BA, BZ, HA, LS and SP,
// for one, all give «Излучатели звука».
constexpr Names kDevices{"Устройства", "Устройство"};
constexpr Names kConverters{"Преобразователи", "Преобразователь"};
constexpr Names kSound{"Излучатели звука", "Излучатель звука"};
constexpr Names kResonators{"Резонаторы", "Резонатор"};
constexpr Names kBatteries{"Батареи", "Батарея"};
constexpr Names kCapacitors{"Конденсаторы", "Конденсатор"};
constexpr Names kConnectors{"Соединители", "Соединитель"};
constexpr Names kMicrocircuits{"Микросхемы", "Микросхема"};
constexpr Names kFuses{"Предохранители", "Предохранитель"};
constexpr Names kFilters{"Фильтры", "Фильтр"};
constexpr Names kIndicators{"Индикаторы", "Индикатор"};
constexpr Names kResistors{"Резисторы", "Резистор"};
constexpr Names kThermistors{"Терморезисторы", "Терморезистор"};
constexpr Names kVariableResistors{"Резисторы переменные", "Резистор переменный"};
constexpr Names kSwitches{"Переключатели", "Переключатель"};
constexpr Names kTransistors{"Транзисторы", "Транзистор"};
constexpr Names kDiodes{"Диоды", "Диод"};

// Codes that mean the same in ГОСТ 2.710 and in KiCad's libraries, or that only one of them has.
constexpr Entry kCodes[] = {
    {"A", kDevices},
    {"BA", kSound},
    {"BQ", kResonators},
    {"BT", kBatteries},
    {"BZ", kSound},
    {"C", kCapacitors},
    {"CN", kConnectors},
    {"DA", kMicrocircuits},
    {"DD", kMicrocircuits},
    {"E", {"Элементы", "Элемент"}},
    {"F", kFuses},
    {"FB", kFilters},
    {"FL", kFilters},
    {"FU", kFuses},
    {"G", {"Генераторы", "Генератор"}},
    {"GB", kBatteries},
    {"HA", kSound},
    {"HL", kIndicators},
    {"IC", kMicrocircuits},
    {"J", kConnectors},
    {"JP", {"Перемычки", "Перемычка"}},
    {"K", {"Реле", "Реле"}},
    {"L", {"Дроссели", "Дроссель"}},
    {"LED", {"Светодиоды", "Светодиод"}},
    {"LS", kSound},
    {"M", {"Двигатели", "Двигатель"}},
    {"R", kResistors},
    {"RK", kThermistors},
    {"RN", {"Сборки резисторные", "Сборка резисторная"}},
    {"RP", kVariableResistors},
    {"RT", kThermistors},
    {"RU", {"Варисторы", "Варистор"}},
    {"RV", kVariableResistors},
    {"SA", kSwitches},
    {"SB", {"Кнопки", "Кнопка"}},
    {"SP", kSound},
    {"SW", kSwitches},
    {"T", {"Трансформаторы", "Трансформатор"}},
    {"TH", kThermistors},
    {"TP", {"Контрольные точки", "Контрольная точка"}},
    {"VD", kDiodes},
    {"VS", {"Тиристоры", "Тиристор"}},
    {"VT", kTransistors},
    {"WA", {"Антенны", "Антенна"}},
    {"X", kConnectors},
    {"XP", kConnectors},
    {"XS", kConnectors},
    {"XT", kConnectors},
    {"XW", kConnectors},
    {"Z", kFilters},
    {"ZQ", kResonators},
};

// True when any of the design's codes equals any of `any`, letter case aside, so "vd" counts as
// VD; an empty list of codes gives false, leaving every flag off.
bool Has(const std::vector<std::string>& codes, std::initializer_list<std::string_view> any) {
    return std::any_of(codes.begin(), codes.end(), [&](const std::string& code) {
        return std::any_of(any.begin(), any.end(),
                           [&](std::string_view c) { return EqualsIgnoringAsciiCase(code, c); });
    });
}

}  // namespace

// Each flag is set when the design uses at least one code of the listed ГОСТ 2.710 group, and it
// turns the matching ambiguous prefix in Of to its ГОСТ meaning for the whole design.
PerechenHeadings::PerechenHeadings(const std::vector<std::string>& codes)
    : gostDiodes_(Has(codes, {"VD"})),
      gostTransistors_(Has(codes, {"VT"})),
      gostConnectors_(Has(codes, {"X", "XP", "XS", "XT"})),
      gostMicrocircuits_(Has(codes, {"DA", "DD"})),
      gostResonators_(Has(codes, {"BQ", "ZQ"})) {}

std::string_view PerechenHeadings::Heading(std::string_view code) const {
    return Of(code).heading;
}

std::string_view PerechenHeadings::TypeWord(std::string_view code) const {
    return Of(code).typeWord;
}

// The six codes D, DS, Q, P, U and Y are decided here, before the table, which holds none of them.
// Example: codes {"R", "VD", "D"} set gostDiodes_, so D gives «Микросхемы»; with codes {"R", "D"}
// it gives «Диоды».
PerechenHeadings::Names PerechenHeadings::Of(std::string_view code) const {
    const auto is = [&](std::string_view c) { return EqualsIgnoringAsciiCase(code, c); };
    // KiCad's meaning, unless the design names its parts as ГОСТ 2.710 does.
    if (is("D")) return gostDiodes_ ? kMicrocircuits : kDiodes;
    if (is("DS")) return gostDiodes_ ? kMicrocircuits : kIndicators;
    if (is("Q")) return gostTransistors_ ? Names{"Выключатели", "Выключатель"} : kTransistors;
    if (is("P")) return gostConnectors_ ? Names{"Приборы", "Прибор"} : kConnectors;
    if (is("U")) return gostMicrocircuits_ ? kConverters : kMicrocircuits;
    if (is("Y")) return gostResonators_ ? Names{"Электромагниты", "Электромагнит"} : kResonators;
    // A linear search ignoring ASCII case, where the first matching entry wins; a code the table
    // lacks, such as "ZZ", gives Names{} with two empty views, which Heading and TypeWord pass on.
    const auto found = std::find_if(std::begin(kCodes), std::end(kCodes),
                                    [&](const Entry& e) { return is(e.code); });
    return found != std::end(kCodes) ? found->names : Names{};
}

}  // namespace korvinta
