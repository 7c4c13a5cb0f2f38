#pragma once

#include <QString>

namespace korvinta {

// The typeface of the drawn documents: DejaVu Sans, upright, with all of Cyrillic (Debian's
// osifont, closer to ГОСТ 2.304 lettering, draws Э as a black box). Loaded from its file, so that
// a platform without the system's font list (korvinta-cli's offscreen one) draws it too.
class DrawingFont {
public:
    // The family to ask Qt for; needs a QGuiApplication.
    static QString Family();

private:
    static QString FontFile(const QString& fileName);
};

}  // namespace korvinta
