#pragma once

#include <QByteArray>
#include <QString>

namespace korvinta {

// The typeface of the drawn documents: DejaVu Sans, upright, with all of Cyrillic (Debian's
// osifont, closer to ГОСТ 2.304 lettering, draws Э as a black box). The program carries it, so
// that a document comes out the same on a machine with other fonts or none (korvinta-cli's
// offscreen platform, a bare Windows).
class DrawingFont {
public:
    // The family to ask Qt for; needs a QGuiApplication.
    static QString Family();
    // The font file itself, to embed.
    static QByteArray Program();
};

}  // namespace korvinta
