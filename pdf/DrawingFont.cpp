#include "DrawingFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace korvinta {

QString DrawingFont::Family() {
    static const QString family = [] {
        const QStringList families = QFontDatabase::applicationFontFamilies(
            QFontDatabase::addApplicationFont(QStringLiteral(":/korvinta/fonts/DejaVuSans.ttf")));
        return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.front();
    }();
    return family;
}

}  // namespace korvinta
