#pragma once

#include <QList>
#include <QRect>

namespace korvinta {

// Keeps a window where the user can reach its title bar and its edges.
class WindowPlacement {
public:
    // The frame moved, and shrunk where it cannot fit, into the available area of the screen it
    // is most on, or the nearest one when it is on none. A frame that fits stays as it is.
    static QRect KeptInside(const QRect& frame, const QList<QRect>& availableAreas);
};

}  // namespace korvinta
