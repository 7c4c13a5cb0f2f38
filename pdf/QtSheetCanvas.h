#pragma once

#include <QPainter>

#include <string_view>

#include "SheetCanvas.h"

namespace korvinta {

// A canvas on a QPainter at SheetPainter's resolution: Qt's PDF writer, for texts the built-in
// writer cannot set (letters the drawing font lacks, scripts that must be shaped), where Qt finds
// another font for them.
class QtSheetCanvas final : public SheetCanvas {
public:
    explicit QtSheetCanvas(QPainter& painter) : painter_(painter) {}

    void NewPage() override;
    void Line(QPointF from, QPointF to, double width, bool squareEnds) override;
    void Word(std::string_view word, QPointF at, const QFont& font, double stretch) override;
    void Turn(QPointF origin) override;
    void Straighten() override;
    void Repeated(int key, const std::function<void()>& draw) override;

private:
    QPainter& painter_;
};

}  // namespace korvinta
