#include "SheetPainter.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <string>
#include <vector>

#include "CellWrapper.h"
#include "SheetFonts.h"

namespace korvinta {
namespace {

constexpr double kLineSpacing = 1.6;  // baseline to baseline, in capital heights
// Closer where a box leaves no more room, as the forms' own headings are set.
constexpr double kTightestLineSpacing = 1.25;
constexpr double kSmallestText = 2.5;  // ГОСТ 2.304's smallest size in use, in mm
// A text is narrowed this far before it is set a size smaller.
constexpr double kLeastNarrowing = 0.7;
// Stretching is set in whole percent; a little room keeps the rounding inside the box.
constexpr double kNarrowingMargin = 0.98;

// The next smaller of ГОСТ 2.304's sizes, or the smallest.
double SmallerSize(double height) {
    static const double kSizes[] = {10, 7, 5, 3.5, kSmallestText};
    for (double size : kSizes) {
        if (size < height - 1e-9) return size;
    }
    return kSmallestText;
}

}  // namespace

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

SheetPainter::Fit SheetPainter::FitLine(const QString& text, double height, double room) {
    // Widths grow with the size: one measurement serves every size tried.
    const double natural = fonts_.Width(text, height);
    for (double size = height;; size = SmallerSize(size)) {
        const double width = natural * size / height;
        if (width <= room) return {size, 1, width};
        if (width * kLeastNarrowing <= room || size <= kSmallestText) {
            const double narrowing = std::max(0.01, room / width * kNarrowingMargin);
            return {size, narrowing, width * narrowing};
        }
    }
}

// Word by word: a viewer takes the gaps for spaces, while a space glyph of Qt's PDF writer reads
// as a TAB (the writer maps each glyph to the first character giving it, and its font engine
// gives a font's space to the TAB the font lacks).
void SheetPainter::DrawLine(const QString& text, double left, double baseline, const Fit& fit,
                            bool underline) {
    // Every pen is black: keeping the lines' one spares the PDF writer a change of state.
    painter_.setFont(fonts_.Font(fit.height));
    const double u = UnitsPerMm();
    const auto draw = [&](const QString& word, double x) {
        painter_.save();
        painter_.translate(x * u, baseline * u);
        painter_.scale(SheetFonts::kLetterWidth * fit.narrowing, 1);
        painter_.drawText(QPointF(0, 0), word);
        painter_.restore();
    };
    if (!text.contains(QChar(' '))) {
        draw(text, left);
    } else {
        const double space = fonts_.SpaceWidth(fit.height, fit.narrowing);
        double x = left;
        for (const QString& word : text.split(QChar(' '))) {
            if (!word.isEmpty()) {
                draw(word, x);
                x += fonts_.Width(word, fit.height, fit.narrowing);
            }
            x += space;
        }
    }
    if (underline) {
        const double y = baseline + fonts_.UnderlinePosition(fit.height);
        QPen pen(Qt::black, fonts_.UnderlineThickness(fit.height) * u);
        pen.setCapStyle(Qt::FlatCap);
        painter_.setPen(pen);
        painter_.drawLine(QPointF(left * u, y * u), QPointF((left + fit.width) * u, y * u));
    }
}

void SheetPainter::Text(const QRectF& box, const QString& text, double height,
                        Qt::Alignment alignment, bool underline, double stretch) {
    if (text.isEmpty()) return;
    const double room = box.width() - 2 * kPadding;
    // Letters narrowed already by the caller fit as their usual width would in a wider box.
    Fit fit = FitLine(text, height, room / stretch);
    fit.narrowing *= stretch;
    fit.width *= stretch;
    double left = box.left() + kPadding;
    if (alignment & Qt::AlignHCenter) left = box.center().x() - fit.width / 2;
    if (alignment & Qt::AlignRight) left = box.right() - kPadding - fit.width;
    DrawLine(text, left, box.center().y() + fit.height / 2, fit, underline);
}

void SheetPainter::Paragraphs(const QRectF& box, const QStringList& paragraphs, double height,
                              bool lastAtBottom) {
    const double room = box.width() - 2 * kPadding;
    const double roomHeight = box.height() - 2 * kPadding;
    std::vector<std::string> lines;
    Fit fit{height, 1, 0};
    double spacing = 0;
    // The largest size, then the least narrowing, at which the wrapped lines fit the box with
    // lines no closer than ГОСТ 2.304 allows; the last paragraph, kept at the bottom, also keeps
    // to one line.
    for (;;) {
        lines.clear();
        const auto measure = [&](std::string_view text) {
            return fonts_.Width(QString::fromUtf8(text.data(), qsizetype(text.size())), fit.height,
                                fit.narrowing);
        };
        bool lastOnOneLine = true;
        for (const QString& paragraph : paragraphs) {
            std::vector<std::string> wrapped =
                CellWrapper::Wrap(paragraph.toStdString(), room, measure);
            lastOnOneLine = wrapped.size() <= 1;
            for (std::string& line : wrapped) lines.push_back(std::move(line));
        }
        const double gaps = double(lines.size()) - 1;
        const double body = fit.height + fonts_.Descent(fit.height);
        spacing = fit.height * kLineSpacing;
        if (gaps > 0) spacing = std::min(spacing, (roomHeight - body) / gaps);
        const bool fits = spacing >= fit.height * kTightestLineSpacing && body <= roomHeight;
        if (fits && (lastOnOneLine || !lastAtBottom)) break;
        if (fit.height > kSmallestText) {
            fit.height = SmallerSize(fit.height);
        } else if (fit.narrowing > 0.05) {
            fit.narrowing *= 0.9;
        } else {
            break;
        }
    }
    const double descent = fonts_.Descent(fit.height);
    const double block = (double(lines.size()) - 1) * spacing + fit.height;
    // The capitals centred, unless the descenders of the last line would leave the box.
    double baseline = box.center().y() - block / 2 + fit.height;
    baseline -= std::max(0.0, baseline + block - fit.height + descent - (box.bottom() - kPadding));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lastAtBottom && i + 1 == lines.size() && lines.size() > 1)
            baseline = std::max(baseline, box.bottom() - kPadding - descent);
        const QString line = QString::fromStdString(lines[i]);
        fit.width = fonts_.Width(line, fit.height, fit.narrowing);
        DrawLine(line, box.center().x() - fit.width / 2, baseline, fit, false);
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
