#include "DrawingFont.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QStandardPaths>
#include <QStringList>

namespace korvinta {

QString DrawingFont::Family() {
    static const QString family = [] {
        const QString path = FontFile(QStringLiteral("DejaVuSans.ttf"));
        const QStringList families =
            path.isEmpty()
                ? QStringList()
                : QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(path));
        return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.front();
    }();
    return family;
}

QString DrawingFont::FontFile(const QString& fileName) {
    // Debian keeps its fonts under /usr/share/fonts; a user may add them to their own folder.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    folders << QStringLiteral("/usr/share/fonts") << QStringLiteral("/usr/local/share/fonts");
    for (const QString& folder : folders) {
        QDirIterator found(folder, {fileName}, QDir::Files, QDirIterator::Subdirectories);
        if (found.hasNext()) return found.next();
    }
    return {};
}

}  // namespace korvinta
