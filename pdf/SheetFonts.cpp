/*
 * Keeps one QFont and its metrics for each pixel size a document asks for, and measures texts with
 * them. Find turns a capital height in mm into a pixel size, builds the entry once and remembers
 * the last height asked for. Widths are summed from per-letter advances cached in the entry; any
 * letter that needs its neighbours sends the whole text to Qt's own measuring instead. ToMm turns
 * device units into drawn mm with the letter width and narrowing applied.
 */
#include "SheetFonts.h"

#include <algorithm>

#include "DrawingFont.h"
#include "Utf8Letters.h"

namespace korvinta {

double SheetFonts::CapitalRatio() {
    // Zero marks the ratio as not measured yet; it is measured once, at 1000 px, and is 0.7 when
    // the font reports no capital height.
    if (capitalRatio_ == 0) {
        QFont font(DrawingFont::Family());
        font.setPixelSize(1000);
        const double capital = QFontMetricsF(font).capHeight();
        capitalRatio_ = capital > 0 ? capital / 1000 : 0.7;
    }
    return capitalRatio_;
}

SheetFonts::Entry& SheetFonts::Find(double height) {
    // Map nodes never move on insert, so the cached pointer stays valid.
    if (height == lastHeight_) return *lastEntry_;
    // Example: 2.5 mm at 1200/25.4 ≈ 47.24 units per mm and a ratio of 0.7 gives 168.7, rounded to
    // 169 px; never below 1.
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
    lastHeight_ = height;
    lastEntry_ = &found->second;
    return found->second;
}

const QFont& SheetFonts::Font(double height) {
    return Find(height).font;
}

bool SheetFonts::MeasuredAlone(char16_t letter) {
    constexpr char16_t kSimpleScriptsUpTo = 0x0530;
    constexpr char16_t kSymbolsFrom = 0x2000;
    return (letter < kSimpleScriptsUpTo || (letter >= kSymbolsFrom && letter < kMeasuredUpTo)) &&
           !QChar(letter).isMark();
}

double SheetFonts::LetterAdvance(Entry& entry, char16_t letter) {
    double* advance = letter < kMeasuredUpTo ? &entry.advances[letter]
                      : letter == 0xFFFD     ? &entry.replacementAdvance
                                             : nullptr;
    if (!advance) return kShaped;
    // A letter that needs shaping is stored as kShaped, so it is never measured again.
    if (*advance == kUnmeasured) {
        const bool alone = letter == 0xFFFD || MeasuredAlone(letter);
        *advance = alone ? entry.metrics.horizontalAdvance(QChar(letter)) : kShaped;
    }
    return *advance;
}

double SheetFonts::Advance(Entry& entry, QStringView text) {
    double sum = 0;
    for (QChar c : text) {
        const double advance = LetterAdvance(entry, c.unicode());
        // The sum so far is thrown away, and Qt measures the whole text at once.
        if (advance == kShaped) return entry.metrics.horizontalAdvance(text.toString());
        sum += advance;
    }
    return sum;
}

double SheetFonts::Width(std::string_view utf8, double height, double narrowing) {
    Entry& entry = Find(height);
    double sum = 0;
    // Letters of one to three bytes are measured as they are read; anything else goes the
    // QString way, which also reads a broken sequence as Qt does.
    for (std::size_t i = 0; i < utf8.size();) {
        const char16_t letter = Utf8Letters::Next(utf8, i);
        // kNone, surrogates and every code from 0xD800 up except U+FFFD leave the loop.
        const double advance =
            letter == Utf8Letters::kNone || (letter >= 0xD800 && letter != 0xFFFD)
                ? kShaped
                : LetterAdvance(entry, letter);
        if (advance == kShaped) break;
        sum += advance;
        // Returns only once every byte has been read; after a break, the whole text is measured
        // again as a QString.
        if (i == utf8.size()) return ToMm(sum, narrowing);
    }
    if (utf8.empty()) return 0;
    return Width(QStringView(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))), height,
                 narrowing);
}

double SheetFonts::Width(QStringView text, double height, double narrowing) {
    return ToMm(Advance(Find(height), text), narrowing);
}

double SheetFonts::SpaceWidth(double height, double narrowing) {
    return ToMm(Find(height).spaceWidth, narrowing);
}

double SheetFonts::Descent(double height) {
    // Vertical metrics take no letter width or narrowing, only the change from units to mm.
    return Find(height).metrics.descent() / unitsPerMm_;
}

double SheetFonts::UnderlinePosition(double height) {
    return Find(height).metrics.underlinePos() / unitsPerMm_;
}

double SheetFonts::UnderlineThickness(double height) {
    return Find(height).metrics.lineWidth() / unitsPerMm_;
}

}  // namespace korvinta
