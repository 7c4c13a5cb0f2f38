#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QTranslator>
#include <iostream>

#include "IniPropStorage.h"
#include "PartsListDocument.h"
#include "QtRussian.h"
#include "StartArguments.h"
#include "SystemDialogs.h"
#include "TForm1.h"
#include "TerminationSignals.h"

int main(int argc, char** argv) {
    // Answered before the window system is touched, so that it works without a display too.
    if (const auto reply =
            korvinta::StartArguments::Reply({argv + std::min(argc, 1), argv + argc})) {
        std::cout << *reply;
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("Korvinta");
    QApplication::setWindowIcon(QIcon(":/icons/korvinta.png"));
    QTranslator qtTranslator;
    korvinta::InstallQtRussian(qtTranslator);  // without Qt's translations its texts stay English

    // Set up before the window, so that a signal during a long start still closes it properly.
    korvinta::TerminationSignals terminationSignals([] { QApplication::closeAllWindows(); });
    korvinta::SystemDialogs dialogs;
    const std::string settingsFile = korvinta::IniPropStorage::FileNameFor(
        QApplication::applicationFilePath().toStdString(),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());
    // A design named on the command line, as the desktop's "open with" passes it.
    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(argument.toStdString());
    const QString named = QString::fromStdString(korvinta::StartArguments::NamedFile(arguments));
    const QString namedFile =
        named.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(named).absoluteFilePath());
    korvinta::PartsListDocument document;
    korvinta::TForm1 form1(dialogs, document, settingsFile, namedFile);
    if (form1.QuitRequested()) return 0;
    form1.show();
    return QApplication::exec();
}
