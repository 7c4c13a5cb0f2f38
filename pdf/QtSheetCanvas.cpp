#include "QtSheetCanvas.h"

#include <QPagedPaintDevice>
#include <QPen>

#include "SheetPainter.h"

namespace korvinta {

void QtSheetCanvas::NewPage() {
    static_cast<QPagedPaintDevice*>(painter_.device())->newPage();
}

void QtSheetCanvas::Line(QPointF from, QPointF to, double width, bool squareEnds) {
    const double u = SheetPainter::UnitsPerMm();
    // Every pen is black: keeping to one colour spares the PDF writer a change of state.
    QPen pen(Qt::black, width * u);
    pen.setCapStyle(squareEnds ? Qt::SquareCap : Qt::FlatCap);
    painter_.setPen(pen);
    painter_.drawLine(from * u, to * u);
}

void QtSheetCanvas::Word(std::string_view word, QPointF at, const QFont& font, double stretch) {
    const double u = SheetPainter::UnitsPerMm();
    painter_.setFont(font);
    painter_.save();
    painter_.translate(at * u);
    painter_.scale(stretch, 1);
    painter_.drawText(QPointF(0, 0), QString::fromUtf8(word.data(), qsizetype(word.size())));
    painter_.restore();
}

void QtSheetCanvas::Turn(QPointF origin) {
    painter_.save();
    painter_.translate(origin * SheetPainter::UnitsPerMm());
    painter_.rotate(-90);
}

void QtSheetCanvas::Straighten() {
    painter_.restore();
}

void QtSheetCanvas::Repeated(int, const std::function<void()>& draw) {
    // Qt's writer has no forms to show again.
    draw();
}

}  // namespace korvinta
