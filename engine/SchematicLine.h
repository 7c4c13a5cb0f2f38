#pragma once

#include <string>
#include <string_view>

// Reading the parts of a legacy KiCad schematic line that the reader needs.
namespace korvinta {

// The n-th word (from 0) of a line, words being runs of characters other than blank and TAB.
std::string_view LineWord(std::string_view line, int n);

// The text after the first double quote up to the next unescaped one; \" and \\ are unescaped,
// and without a closing quote the text runs to the end of the line.
std::string FieldText(std::string_view line);

// The quoted value of name="..." in a line such as AR Path="/5C8E0001/5C8E1234" Ref="R101".
std::string_view QuotedAttribute(std::string_view line, std::string_view name);

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace korvinta
