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

    // A stored edge or size taken no farther than this: beyond any screen, yet near enough that
    // the frame's arithmetic cannot overflow.
    static constexpr int kFarthest = 1 << 24;
    static int StoredEdge(int edge);
    static int StoredLength(int length);
};

}  // namespace korvinta
