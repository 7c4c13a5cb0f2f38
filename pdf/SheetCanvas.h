#pragma once

#include <QPointF>
#include <QString>
#include <functional>
#include <string_view>

class QFont;

namespace korvinta {

// What a sheet is drawn on, in mm from the sheet's top left corner, y downwards: straight lines
// and single words of the drawing font. SheetPainter lays the sheet out; a canvas only places.
class SheetCanvas {
public:
    virtual ~SheetCanvas() = default;

    // Ends the sheet drawn so far and begins the next one.
    virtual void NewPage() = 0;
    // squareEnds: the line runs on by half its width at each end, closing the frame's corners.
    virtual void Line(QPointF from, QPointF to, double width, bool squareEnds) = 0;
    // One word of UTF-8 text with no space in it, its baseline beginning at `at`, in `font` (one of
    // SheetFonts') drawn `stretch` times its letters' width.
    virtual void Word(std::string_view word, QPointF at, const QFont& font, double stretch) = 0;
    // What follows until Straighten() is turned a quarter to the left about `origin`: its x runs
    // up the sheet from there.
    virtual void Turn(QPointF origin) = 0;
    virtual void Straighten() = 0;
    // What `draw` draws, the same on many sheets; `key` names it among a document's. A canvas
    // may draw it once and show it again where it comes back.
    virtual void Repeated(int key, const std::function<void()>& draw) = 0;
};

}  // namespace korvinta
