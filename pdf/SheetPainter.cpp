#include "SheetPainter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CellWrapper.h"
#include "SheetCanvas.h"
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
    canvas_.Line(QPointF(x1, y1), QPointF(x2, y2), thick ? kThickLine : kThinLine, true);
}

void SheetPainter::Box(const QRectF& box, bool thick) {
    Line(box.left(), box.top(), box.right(), box.top(), thick);
    Line(box.right(), box.top(), box.right(), box.bottom(), thick);
    Line(box.right(), box.bottom(), box.left(), box.bottom(), thick);
    Line(box.left(), box.bottom(), box.left(), box.top(), thick);
}

SheetPainter::Fit SheetPainter::FitLine(std::string_view text, double height, double room) {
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
void SheetPainter::DrawLine(std::string_view text, double left, double baseline, const Fit& fit,
                            bool underline) {
    const QFont& font = fonts_.Font(fit.height);
    const double stretch = SheetFonts::kLetterWidth * fit.narrowing;
    const double space = fonts_.SpaceWidth(fit.height, fit.narrowing);
    double x = left;
    for (std::size_t begin = 0; begin <= text.size();) {
        const std::size_t end = std::min(text.find(' ', begin), text.size());
        const std::string_view word = text.substr(begin, end - begin);
        if (!word.empty()) {
            canvas_.Word(word, QPointF(x, baseline), font, stretch);
            // The last word's width is not needed.
            if (end < text.size()) x += fonts_.Width(word, fit.height, fit.narrowing);
        }
        x += space;
        begin = end + 1;
    }
    if (underline) {
        const double y = baseline + fonts_.UnderlinePosition(fit.height);
        canvas_.Line(QPointF(left, y), QPointF(left + fit.width, y),
                     fonts_.UnderlineThickness(fit.height), false);
    }
}

void SheetPainter::Text(const QRectF& box, std::string_view text, double height,
                        Qt::Alignment alignment, bool underline, double stretch) {
    if (text.empty()) return;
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

void SheetPainter::Paragraphs(const QRectF& box, const std::vector<std::string>& paragraphs,
                              double height, bool lastAtBottom) {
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
            return fonts_.Width(text, fit.height, fit.narrowing);
        };
        bool lastOnOneLine = true;
        for (const std::string& paragraph : paragraphs) {
            std::vector<std::string> wrapped = CellWrapper::Wrap(paragraph, room, measure);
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
        const std::string& line = lines[i];
        fit.width = fonts_.Width(line, fit.height, fit.narrowing);
        DrawLine(line, box.center().x() - fit.width / 2, baseline, fit, false);
        baseline += spacing;
    }
}

void SheetPainter::Repeated(int key, const std::function<void()>& draw) {
    canvas_.Repeated(key, draw);
}

void SheetPainter::UpwardText(const QRectF& box, std::string_view text, double height) {
    // Turned a quarter to the left, the box's length runs up from its bottom left corner.
    canvas_.Turn(box.bottomLeft());
    Text(QRectF(0, 0, box.height(), box.width()), text, height, Qt::AlignHCenter);
    canvas_.Straighten();
}

}  // namespace korvinta
