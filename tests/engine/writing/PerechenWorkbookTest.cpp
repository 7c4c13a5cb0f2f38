/*
 * Tests that PerechenWorkbook::Lines merges the rows of one entry into a single line, joining each
 * cell with newlines. It merges continuation rows with an empty designator and an entry split
 * across sheets, "R5," then "R6". Blank and heading rows stay as their own lines.
 */
#include "PerechenWorkbook.h"

#include <gtest/gtest.h>

using namespace korvinta;

TEST(PerechenWorkbookTest, JoinsTheRowsOfAnEntryIntoOneLineAsThePdfShowsThem) {
    PerechenDocument document;
    PerechenRow heading;
    heading.name = "Резисторы";
    heading.heading = true;
    document.sheets = {
        {{"C1, C2", "Конденсатор 100n", "2", "X7R"},
         {},
         heading,
         {"R1...R4", "Резистор Р1-12-0,125-10", "4", "Подбирают"},
         {"", "кОм ±5%", "", "при настройке"},
         {"R5,", "Резистор", "2", ""}},
        {{"R6", "С2-33Н", "", ""}, {}, {"U1", "LM358", "1", ""}},
    };
    std::vector<std::string> lines;
    for (const PerechenWorkbook::Line& line : PerechenWorkbook::Lines(document)) {
        lines.push_back((line.heading ? "_" : "") + line.cells[0] + "|" + line.cells[1] + "|" +
                        line.cells[2] + "|" + line.cells[3]);
    }
    // The R5 entry ends sheet one and continues on sheet two, so no sheet break shows between its
    // rows.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "C1, C2|Конденсатор 100n|2|X7R",
                         "|||",
                         "_|Резисторы||",
                         "R1...R4|Резистор Р1-12-0,125-10\nкОм ±5%|4|Подбирают\nпри настройке",
                         "R5,\nR6|Резистор\nС2-33Н|2|",
                         "|||",
                         "U1|LM358|1|",
                     }));
}
