#pragma once

#include <string>
#include <vector>

#include "PerechenRow.h"

namespace korvinta {

// The list of elements (ПЭ3) as it is to be drawn: the title-block texts and the rows of every
// sheet.
struct PerechenDocument {
    std::string name;  // the title block's name graph, above «Перечень элементов»
    std::string designation;  // ending with «ПЭ3», or empty
    std::string organisation;
    std::string developer;                         // «Разраб.»
    std::string checker;                           // «Пров.»
    std::string technicalControl;                  // «Т. контр.»
    std::string normControl;                       // «Н. контр.»
    std::string approver;                          // «Утв.»
    std::string date;                              // the date beside «Разраб.»
    std::string letter;                            // «Лит.»
    std::string firstUse;                          // «Перв. примен.» in the left margin
    std::string referenceNumber;                   // «Справ. №» in the left margin
    std::vector<std::vector<PerechenRow>> sheets;  // never empty
    bool changeSheet = false;  // a last sheet «Лист регистрации изменений» (ГОСТ 2.503) after them
    // What a normocontroller would point out, for the log.
    std::vector<std::string> warnings;
};

}  // namespace korvinta
