#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QTranslator>

#include "IniPropStorage.h"
#include "PartsListDocument.h"
#include "QtRussian.h"
#include "SystemDialogs.h"
#include "TForm1.h"
#include "TerminationSignals.h"

int main(int argc, char** argv) {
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
    const QStringList arguments = QApplication::arguments();
    const QString namedFile =
        arguments.size() > 1
            ? QDir::toNativeSeparators(QFileInfo(arguments.at(1)).absoluteFilePath())
            : QString();
    korvinta::PartsListDocument document;
    korvinta::TForm1 form1(dialogs, document, settingsFile, namedFile);
    if (form1.QuitRequested()) return 0;
    form1.show();
    return QApplication::exec();
}
