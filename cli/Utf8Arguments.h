#pragma once

#include <string>
#include <vector>

namespace korvinta {

// The program's arguments after its name, as UTF-8 text. Windows hands main() its arguments in
// the ANSI code page, which has no room for most letters: there they come from the UTF-16 form.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace korvinta
