#pragma once

#include <string>
#include <vector>

#include "PerechenRow.h"

namespace korvinta {

// The list of elements (ПЭ3) as it is to be drawn: the title-block texts and the rows of every
// sheet.
struct PerechenDocument {
    std::string name;  // the title block's name graph, above «Перечень элементов»
    std::string designation;  // ending with «ПЭ3»
    std::string organisation;
    std::string developer;                         // «Разраб.»
    std::string checker;                           // «Пров.»
    std::string approver;                          // «Утв.»
    std::vector<std::vector<PerechenRow>> sheets;  // never empty
    bool changeSheet = false;  // a last sheet «Лист регистрации изменений» (ГОСТ 2.503) after them
};

}  // namespace korvinta
