#include "SheetPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <string>
#include <vector>

#include "CellWrapper.h"
#include "DrawingFont.h"

namespace korvinta {
namespace {

constexpr double kLineSpacing = 1.6;   // baseline to baseline, in capital heights
constexpr double kSmallestText = 1.5;  // a text is never drawn smaller, in mm
// Narrower letters, nearer to the drawing standard's and fitting the narrow columns better.
constexpr int kStretch = 80;

// Capital height per pixel size of the drawing font.
double CapitalRatio() {
    static const double ratio = [] {
        QFont font(DrawingFont::Family());
        font.setPixelSize(1000);
        const double capital = QFontMetricsF(font).capHeight();
        return capital > 0 ? capital / 1000 : 0.7;
    }();
    return ratio;
}

}  // namespace

QFont SheetPainter::Font(double height, double narrowing) {
    QFont font(DrawingFont::Family());
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStretch(std::max(1, static_cast<int>(kStretch * narrowing)));
    font.setPixelSize(std::max(1, static_cast<int>(height * UnitsPerMm() / CapitalRatio() + 0.5)));
    return font;
}

double SheetPainter::TextWidth(const QString& text, double height) {
    return QFontMetricsF(Font(height)).horizontalAdvance(text) / UnitsPerMm();
}

double SheetPainter::FittingHeight(const QString& text, double height, double width) {
    const double natural = TextWidth(text, height);
    return natural <= width ? height : std::max(kSmallestText, height * width / natural * 0.98);
}

void SheetPainter::Line(double x1, double y1, double x2, double y2, bool thick) {
    QPen pen(Qt::black, (thick ? kThickLine : kThinLine) * UnitsPerMm());
    pen.setCapStyle(Qt::SquareCap);
    painter_.setPen(pen);
    const double u = UnitsPerMm();
    painter_.drawLine(QPointF(x1 * u, y1 * u), QPointF(x2 * u, y2 * u));
}

void SheetPainter::Box(const QRectF& box, bool thick) {
    Line(box.left(), box.top(), box.right(), box.top(), thick);
    Line(box.right(), box.top(), box.right(), box.bottom(), thick);
    Line(box.right(), box.bottom(), box.left(), box.bottom(), thick);
    Line(box.left(), box.bottom(), box.left(), box.top(), thick);
}

void SheetPainter::DrawLine(const QString& text, double left, double baseline, double height,
                            bool underline, double narrowing) {
    QFont font = Font(height, narrowing);
    font.setUnderline(underline);
    painter_.setFont(font);
    painter_.setPen(Qt::black);
    const double u = UnitsPerMm();
    painter_.drawText(QPointF(left * u, baseline * u), text);
}

void SheetPainter::Text(const QRectF& box, const QString& text, double height,
                        Qt::Alignment alignment, bool underline, double stretch) {
    if (text.isEmpty()) return;
    const double room = box.width() - 2 * kPadding;
    const double shown = FittingHeight(text, height, room / stretch);
    // Too long even in the smallest letters: narrower ones.
    const double usual = TextWidth(text, shown);
    const double natural = usual * stretch;
    const double narrowing = stretch * (natural > room ? room / natural * 0.98 : 1);
    const double width = usual * narrowing;
    double left = box.left() + kPadding;
    if (alignment & Qt::AlignHCenter) left = box.center().x() - width / 2;
    if (alignment & Qt::AlignRight) left = box.right() - kPadding - width;
    DrawLine(text, left, box.center().y() + shown / 2, shown, underline, narrowing);
}

void SheetPainter::Paragraphs(const QRectF& box, const QStringList& paragraphs, double height,
                              bool lastAtBottom) {
    const double room = box.width() - 2 * kPadding;
    // The largest height, in steps, at which the wrapped lines fit the box's height.
    std::vector<std::string> lines;
    // The last paragraph, kept at the bottom, also keeps to one line.
    double shown = lastAtBottom && !paragraphs.isEmpty()
                       ? FittingHeight(paragraphs.back(), height, room)
                       : height;
    // Widths grow with the height: a height at which the texts' whole width would not fit even
    // without a line's end wasted is passed over without wrapping them (a long title's many).
    const double start = shown;
    double widthAtStart = 0;
    for (const QString& paragraph : paragraphs) widthAtStart += TextWidth(paragraph, start);
    const auto surelyTooLarge = [&](double candidate) {
        const double lines = widthAtStart * candidate / start / room;
        return ((lines - 1) * kLineSpacing + 1) * candidate > (box.height() - 2 * kPadding) * 1.1;
    };
    for (;; shown = std::max(kSmallestText, shown * 0.9)) {
        if (shown > kSmallestText && surelyTooLarge(shown)) continue;
        lines.clear();
        const auto measure = [&](std::string_view text) {
            return TextWidth(QString::fromUtf8(text.data(), qsizetype(text.size())), shown);
        };
        for (const QString& paragraph : paragraphs) {
            for (std::string& line : CellWrapper::Wrap(paragraph.toStdString(), room, measure))
                lines.push_back(std::move(line));
        }
        const double needed = (double(lines.size()) - 1) * shown * kLineSpacing + shown;
        if (needed <= box.height() - 2 * kPadding || shown <= kSmallestText) break;
    }
    const double spacing = shown * kLineSpacing;
    const double block = (double(lines.size()) - 1) * spacing + shown;
    double baseline = box.center().y() - block / 2 + shown;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lastAtBottom && i + 1 == lines.size() && lines.size() > 1)
            baseline = std::max(baseline, box.bottom() - kPadding - (spacing - shown) / 2);
        const QString line = QString::fromStdString(lines[i]);
        const double width = TextWidth(line, shown);
        DrawLine(line, box.center().x() - width / 2, baseline, shown, false);
        baseline += spacing;
    }
}

void SheetPainter::UpwardText(const QRectF& box, const QString& text, double height) {
    const double u = UnitsPerMm();
    painter_.save();
    painter_.translate(box.left() * u, box.bottom() * u);
    painter_.rotate(-90);
    // Turned a quarter to the left, the box's length runs up from its bottom left corner.
    Text(QRectF(0, 0, box.height(), box.width()), text, height, Qt::AlignHCenter);
    painter_.restore();
}

}  // namespace korvinta
