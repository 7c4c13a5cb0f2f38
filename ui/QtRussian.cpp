#include "QtRussian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace korvinta {

bool InstallQtRussian(QTranslator& translator) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Qt's own folder, or a "translations" folder beside a deployed program.
    for (const QString& folder :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
          QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
        if (translator.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            return QCoreApplication::installTranslator(&translator);
        }
    }
    return false;
}

}  // namespace korvinta
