/*
 * Registers the bundled font once and hands out its family name and raw bytes, both taken from the
 * one resource path.
 */
#include "DrawingFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace korvinta {
namespace {

const QString kProgram = QStringLiteral(":/korvinta/fonts/DejaVuSans.ttf");

}  // namespace

QString DrawingFont::Family() {
    // The function-local static adds the font on the first call only; if registration yields no
    // family, the plain name is used instead.
    static const QString family = [] {
        const QStringList families =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(kProgram));
        return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.front();
    }();
    return family;
}

QByteArray DrawingFont::Program() {
    QFile file(kProgram);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace korvinta
