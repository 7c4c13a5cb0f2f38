#include "SExpressionCursor.h"

#include <gtest/gtest.h>

#include "EngineError.h"

using namespace korvinta;

// The path goes into the error text long after the cursor was made, perhaps from a temporary.
TEST(SExpressionCursorTest, NamesTheFileItWasGivenInItsError) {
    const std::string bytes = "(kicad_sch\n  (symbol \"R\"\n";
    SExpressionCursor cursor(bytes,
                             std::string("/a/very/long/folder/name/of/the/design.kicad_sch"));
    const std::string scratch(49, 'x');  // of the path's size: it may take the path's memory
    try {
        while (cursor.Next() != SExpressionCursor::Token::End) {
        }
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(),
                     "Неверный формат файла \"/a/very/long/folder/name/of/the/design.kicad_sch\" "
                     "(строка 2)");
    }
}
