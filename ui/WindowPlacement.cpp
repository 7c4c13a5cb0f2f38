/*
 * Moves and shrinks a window frame so it lies inside one screen's available area, and clamps
 * stored edges and lengths to a fixed range. KeptInside picks the area the frame overlaps most, or
 * the one whose center is nearest when it overlaps none. It caps the frame's size to that area and
 * then shifts it back inside.
 */
#include "WindowPlacement.h"

#include <algorithm>
#include <limits>

namespace korvinta {
namespace {

// Computed in long long because a width times a height can exceed int.
long long OverlapArea(const QRect& a, const QRect& b) {
    const QRect overlap = a & b;
    return overlap.isEmpty() ? 0 : static_cast<long long>(overlap.width()) * overlap.height();
}

// Sum of the horizontal and vertical gaps between the two centers.
int CenterDistance(const QRect& a, const QRect& b) {
    return (a.center() - b.center()).manhattanLength();
}

}  // namespace

QRect WindowPlacement::KeptInside(const QRect& frame, const QList<QRect>& availableAreas) {
    if (availableAreas.isEmpty()) return frame;
    const QRect* area = &availableAreas.first();
    long long bestOverlap = -1;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QRect& candidate : availableAreas) {
        const long long overlap = OverlapArea(frame, candidate);
        const int distance = CenterDistance(frame, candidate);
        // Starting at -1 lets the first area win even with zero overlap. After that, distance only
        // breaks ties between areas the frame does not touch. Among equal positive overlaps, the
        // earliest area is kept.
        if (overlap > bestOverlap ||
            (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            area = &candidate;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    // The size is capped first, so the moves below cannot push the opposite edge out. For example,
    // a 400x300 frame at (1800,100) in a 1920x1080 area at the origin keeps its size, and
    // moveRight(1919) puts its left edge at 1520.
    QRect kept(frame.topLeft(), QSize(std::min(frame.width(), area->width()),
                                      std::min(frame.height(), area->height())));
    if (kept.right() > area->right()) kept.moveRight(area->right());
    if (kept.bottom() > area->bottom()) kept.moveBottom(area->bottom());
    if (kept.left() < area->left()) kept.moveLeft(area->left());
    if (kept.top() < area->top()) kept.moveTop(area->top());
    return kept;
}

int WindowPlacement::StoredEdge(int edge) {
    return std::clamp(edge, -kFarthest, kFarthest);
}

int WindowPlacement::StoredLength(int length) {
    return std::clamp(length, 0, kFarthest);
}

}  // namespace korvinta
