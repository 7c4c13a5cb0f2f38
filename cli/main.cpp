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
        std::cout << CommandLine::Help();
        return 0;
    }
    CliSink sink(std::cerr);
    PartsListDocument document;
    RunReport report;
    const RunRequest request{commandLine->file, commandLine->options, sink, true};
    try {
        report = commandLine->listVariants ? document.Read(request) : document.Process(request);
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
    if (commandLine->listVariants) {
        for (const ProjectFile::Variant& variant : report.variants)
            std::cout << variant.name << '\t' << variant.description << '\n';
    }
    return 0;
}
