#include <exception>
#include <iostream>

#include "CliSink.h"
#include "CommandLine.h"
#include "PartsListDocument.h"
#include "PartsListEngine.h"
#include "Utf8Arguments.h"

#ifdef _WIN32
#include <windows.h>

#include "ConsoleBuffer.h"
#endif

int main(int argc, char** argv) {
    using namespace korvinta;
#ifdef _WIN32
    const auto outConsole = ConsoleBuffer::ForConsole(std::cout, STD_OUTPUT_HANDLE);
    const auto errorConsole = ConsoleBuffer::ForConsole(std::cerr, STD_ERROR_HANDLE);
#endif
    std::string error;
    const auto commandLine = CommandLine::Parse(Utf8Arguments(argc, argv), error);
    if (!commandLine) {
        std::cerr << "korvinta-cli: " << error << '\n' << CommandLine::Usage();
        return 2;
    }
    if (commandLine->help) {
        std::cout
            << CommandLine::Usage()
            << "Reads a KiCad project (.pro, .kicad_pro) or schematic (.sch, .kicad_sch; KiCad 5\n"
               "and earlier, or KiCad 6 to 9, told apart by the file's contents) with its\n"
               "sub-sheets and writes its parts list as FILE-less-extension.txt and .csv\n"
               "beside it.\n";
        return 0;
    }
    CliSink sink(std::cerr);
    PartsListDocument document;
    RunReport report;
    try {
        report = document.Process({commandLine->file, commandLine->options, sink});
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    // The window says nothing of a design that is not there; a batch job must not pass over it.
    if (!report.schematicFound) {
        std::cerr << "korvinta-cli: no schematic \""
                  << PartsListEngine::SchematicPath(commandLine->file) << "\"\n";
        return 1;
    }
    return 0;
}
