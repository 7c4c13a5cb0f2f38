/*
 * On Windows the arguments are rebuilt from the process's UTF-16 command line and converted to
 * UTF-8, and argc and argv are ignored; elsewhere the arguments after the program name are copied
 * as they are.
 */
#include "Utf8Arguments.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>  // needs windows.h before it

#include <memory>
#endif

namespace korvinta {

#ifdef _WIN32
namespace {

std::string ToUtf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // With length -1 the size counts the terminating zero, so a size of 1 or less means an empty
    // text or a failed conversion.
    if (size <= 1) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    return utf8;
}

}  // namespace

std::vector<std::string> Utf8Arguments(int, char**) {
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(
        CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    std::vector<std::string> utf8;
    // When the command line cannot be split, the program sees no arguments.
    if (!arguments) return utf8;
    // Index 0 is the program name and is skipped.
    for (int i = 1; i < count; ++i) utf8.push_back(ToUtf8(arguments.get()[i]));
    return utf8;
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    // With argc 0 the range is empty.
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

#endif

}  // namespace korvinta
