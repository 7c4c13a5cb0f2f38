#include "SheetFonts.h"

#include <algorithm>

#include "DrawingFont.h"

namespace korvinta {

double SheetFonts::CapitalRatio() {
    if (capitalRatio_ == 0) {
        QFont font(DrawingFont::Family());
        font.setPixelSize(1000);
        const double capital = QFontMetricsF(font).capHeight();
        capitalRatio_ = capital > 0 ? capital / 1000 : 0.7;
    }
    return capitalRatio_;
}

SheetFonts::Entry& SheetFonts::Find(double height) {
    const int pixels = std::max(1, static_cast<int>(height * unitsPerMm_ / CapitalRatio() + 0.5));
    auto found = entries_.find(pixels);
    if (found == entries_.end()) {
        QFont font(DrawingFont::Family());
        font.setHintingPreference(QFont::PreferNoHinting);
        // Without kerning a text is as wide as its letters, which lets a width be summed from
        // them rather than shaped anew for each of the many texts measured.
        font.setKerning(false);
        font.setPixelSize(pixels);
        const QFontMetricsF metrics(font);
        const double space = metrics.horizontalAdvance(QChar(' '));
        found = entries_.emplace(pixels, Entry{font, metrics, space}).first;
    }
    return found->second;
}

const QFont& SheetFonts::Font(double height) {
    return Find(height).font;
}

double SheetFonts::Advance(Entry& entry, const QString& text) {
    double sum = 0;
    for (QChar c : text) {
        // Other scripts may join or mark their letters: the text is shaped whole.
        if (c.unicode() >= kMeasuredLetters || c.isMark())
            return entry.metrics.horizontalAdvance(text);
        double& advance = entry.advances[c.unicode()];
        if (advance < 0) advance = entry.metrics.horizontalAdvance(c);
        sum += advance;
    }
    return sum;
}

double SheetFonts::Width(const QString& text, double height, double narrowing) {
    return ToMm(Advance(Find(height), text), narrowing);
}

double SheetFonts::SpaceWidth(double height, double narrowing) {
    return ToMm(Find(height).spaceWidth, narrowing);
}

double SheetFonts::Descent(double height) {
    return Find(height).metrics.descent() / unitsPerMm_;
}

double SheetFonts::UnderlinePosition(double height) {
    return Find(height).metrics.underlinePos() / unitsPerMm_;
}

double SheetFonts::UnderlineThickness(double height) {
    return Find(height).metrics.lineWidth() / unitsPerMm_;
}

}  // namespace korvinta
