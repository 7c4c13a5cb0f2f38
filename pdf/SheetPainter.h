#pragma once

#include <QRectF>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "PerechenLayout.h"

namespace korvinta {

class SheetCanvas;
class SheetFonts;

// Draws on a sheet in millimetres from its top left corner: lines of the two weights and texts
// sized by their capital letters, as the drawing standards give them. No text is cut or runs over
// a line: one that is too large for its box is drawn narrower, and in a smaller standard size
// (never below 2.5 mm) if it must.
class SheetPainter {
public:
    static constexpr int kResolution = 1200;  // device units per inch
    static constexpr double kThickLine = 0.5;
    static constexpr double kThinLine = 0.25;
    // Between a text and the lines of its box, as the engine wraps the rows.
    static constexpr double kPadding = PerechenLayout::kCellPadding;

    static constexpr double UnitsPerMm() { return kResolution / 25.4; }

    SheetPainter(SheetCanvas& canvas, SheetFonts& fonts) : canvas_(canvas), fonts_(fonts) {}

    void Line(double x1, double y1, double x2, double y2, bool thick);
    void Box(const QRectF& box, bool thick);
    // One line, centred upright in the box; stretch below 1 draws its letters that much
    // narrower than usual.
    void Text(const QRectF& box, std::string_view text, double height,
              Qt::Alignment alignment = Qt::AlignLeft, bool underline = false, double stretch = 1);
    // Each paragraph wrapped to the box's width; all of them centred in it, the last one on one
    // line at the bottom when `lastAtBottom`.
    void Paragraphs(const QRectF& box, const std::vector<std::string>& paragraphs, double height,
                    bool lastAtBottom = false);
    // What `draw` draws with this painter, the same on many sheets; named by `key`.
    void Repeated(int key, const std::function<void()>& draw);
    // One line reading upwards, centred in the box.
    void UpwardText(const QRectF& box, std::string_view text, double height);

private:
    // How a text is set to fit a width.
    struct Fit {
        double height;
        double narrowing;  // the letters' width against their usual one
        double width;      // in mm, as drawn
    };
    Fit FitLine(std::string_view text, double height, double room);
    void DrawLine(std::string_view text, double left, double baseline, const Fit& fit,
                  bool underline);

    SheetCanvas& canvas_;
    SheetFonts& fonts_;
};

}  // namespace korvinta
