/*
 * Runs one batch job. It parses the arguments and answers help and version. It checks that the
 * file exists, then runs the engine with a CliSink on stderr. The engine only reads the design for
 * a listing and processes it otherwise. Errors, a signal received and a missing schematic all end
 * the program before any listing is printed to stdout. The exit status comes from CommandLine's
 * codes.
 */
#include <exception>
#include <iostream>
#include <memory>

#include "AsciiText.h"
#include "CliSink.h"
#include "CommandLine.h"
#include "EngineError.h"
#include "FileNames.h"
#include "PartsListDocument.h"
#include "RunSignals.h"
#include "Utf8Arguments.h"

#ifdef KORVINTA_PERECHEN
#include <QGuiApplication>

#include "PdfPerechenRenderer.h"
#endif

#ifdef _WIN32
#include <windows.h>

#include "ConsoleBuffer.h"
#endif

int main(int argc, char** argv) {
    using namespace korvinta;
#ifdef _WIN32
    // These buffers are the first locals, so they are destroyed last and still carry everything
    // written to the console before main returns.
    const auto outConsole = ConsoleBuffer::ForConsole(std::cout, STD_OUTPUT_HANDLE);
    const auto errorConsole = ConsoleBuffer::ForConsole(std::cerr, STD_ERROR_HANDLE);
#endif
    std::string error;
    const auto commandLine = CommandLine::Parse(Utf8Arguments(argc, argv), error);
    if (!commandLine) {
        // A parse error prints the message and the usage to stderr and exits with kUsage.
        std::cerr << "korvinta-cli: " << error << '\n' << CommandLine::Usage();
        return CommandLine::kUsage;
    }
    // Help is answered before version when both are given.
    if (commandLine->help) {
        std::cout << CommandLine::Help();
        return CommandLine::kSuccess;
    }
    if (commandLine->version) {
        std::cout << "korvinta-cli " KORVINTA_VERSION "\n";
        return CommandLine::kSuccess;
    }
    // Said before the run, which would name the file as opened first.
    if (!FileExists(commandLine->file)) {
        std::cerr << "korvinta-cli: Файл не найден: " << commandLine->file << '\n';
        return CommandLine::kError;
    }
    // Progress and log go to stderr, keeping stdout for the listings alone.
    CliSink sink(std::cerr);
    RunRequest request{.design = commandLine->file,
                       .options = commandLine->options,
                       .sink = sink,
                       .unknownVariantStops = true};
#ifdef KORVINTA_PERECHEN
    // Drawing needs Qt's platform, and a batch run has no screen: offscreen, unless told otherwise.
    std::unique_ptr<QGuiApplication> application;
    PdfPerechenRenderer renderer;
    if (request.options.perechen || request.options.perechenXlsx) {
        // A platform already set in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's notes on its own setting-up are no concern of the batch job's log.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // Only critical and fatal messages reach stderr.
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::cerr << "korvinta-cli: " << text.toStdString() << '\n';
        });
        // The application is created only when a list document is requested, and it is declared
        // before the document so it outlives the run.
        application = std::make_unique<QGuiApplication>(argc, argv);
        request.perechenRenderer = &renderer;
    }
#else
    if (request.options.perechen || request.options.perechenXlsx) {
        // Without list-document support these options are argument errors, so the exit status is
        // kUsage.
        std::cerr << "korvinta-cli: --perechen недоступен в этой сборке\n";
        return CommandLine::kUsage;
    }
#endif
    PartsListDocument document;
    RunReport report;
    // Signal handling covers the run and stays in place until main returns.
    const RunSignals runSignals;
    try {
        const bool listing = commandLine->listVariants || commandLine->listFields;
        report = listing ? document.Read(request) : document.Process(request);
    } catch (const std::exception& e) {
        // A run that was interrupted ends by its signal instead of reporting the exception it
        // threw.
        RunSignals::EndIfReceived();
        std::cerr << "korvinta-cli: " << e.what() << '\n';
        // An EngineError may carry a second line with the reason.
        const auto* error = dynamic_cast<const EngineError*>(&e);
        if (error && !error->ReasonLine().empty())
            std::cerr << "korvinta-cli: " << error->ReasonLine() << '\n';
        return CommandLine::kError;
    }
    RunSignals::EndIfReceived();
    // The window says nothing of a design that is not there; a batch job must not pass over it.
    if (!report.schematicFound) {
        // A missing schematic fails the job with kError and names the file that was not found.
        std::cerr << "korvinta-cli: Файл не найден: " << report.missingFile << '\n';
        return CommandLine::kError;
    }
    if (commandLine->listVariants) {
        // The note goes to stderr, so stdout stays empty when there are no variants.
        if (report.variants.empty()) std::cerr << "Вариантов исполнения нет\n";
        // A TAB or a line break of a name would break the listing's lines.
        for (const DesignVariant& variant : report.variants) {
            // Each variant is printed as name, TAB, description.
            std::cout << ShownControls(variant.name) << '\t' << ShownControls(variant.description)
                      << '\n';
        }
    }
    if (commandLine->listFields) {
        // Fields come from the design read by the run above.
        for (const Design::FieldName& field : document.LastDesign().fieldNames)
            std::cout << ShownControls(field.name) << '\t' << field.parts << '\n';
    }
    return CommandLine::kSuccess;
}
