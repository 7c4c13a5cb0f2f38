#include <QApplication>
#include <QIcon>
#include <QTranslator>

#include "IniPropStorage.h"
#include "QtRussian.h"
#include "SystemDialogs.h"
#include "TForm1.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Korvinta");
    QApplication::setWindowIcon(QIcon(":/icons/korvinta.png"));
    QTranslator qtTranslator;
    korvinta::InstallQtRussian(qtTranslator);  // without Qt's translations its texts stay English

    korvinta::SystemDialogs dialogs;
    const std::string settingsFile =
        korvinta::IniPropStorage::FileNameFor(QApplication::applicationFilePath().toStdString());
    korvinta::TForm1 form1(dialogs, settingsFile);
    if (form1.QuitRequested()) return 0;
    form1.show();
    return QApplication::exec();
}
