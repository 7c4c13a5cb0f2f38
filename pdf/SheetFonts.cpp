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
    if (height == lastHeight_) return *lastEntry_;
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

double SheetFonts::LetterAdvance(Entry& entry, char16_t letter) {
    double* advance = letter < kMeasuredUpTo ? &entry.advances[letter]
                      : letter == 0xFFFD     ? &entry.replacementAdvance
                                             : nullptr;
    if (!advance) return kShaped;
    if (*advance == kUnmeasured) {
        const QChar c(letter);
        const bool alone = (letter < kSimpleScriptsUpTo || letter >= kSymbolsFrom) && !c.isMark();
        *advance = alone ? entry.metrics.horizontalAdvance(c) : kShaped;
    }
    return *advance;
}

double SheetFonts::Advance(Entry& entry, QStringView text) {
    double sum = 0;
    for (QChar c : text) {
        const double advance = LetterAdvance(entry, c.unicode());
        if (advance == kShaped) return entry.metrics.horizontalAdvance(text.toString());
        sum += advance;
    }
    return sum;
}

double SheetFonts::Width(std::string_view utf8, double height, double narrowing) {
    Entry& entry = Find(height);
    double sum = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        // Sequences of one to three bytes, which give every letter measured alone; any other
        // goes the QString way, which also reads a broken sequence as Qt does.
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
        char32_t letter = byte(i);
        std::size_t length = 1;
        if (letter >= 0x80) {
            length = letter >= 0xE0 ? 3 : 2;
            if (letter < 0xC2 || letter >= 0xF0 || i + length > utf8.size()) break;
            letter &= length == 2 ? 0x1F : 0x0F;
            bool continued = true;
            for (std::size_t k = 1; k < length; ++k) {
                continued = continued && (byte(i + k) & 0xC0) == 0x80;
                letter = (letter << 6) | (byte(i + k) & 0x3F);
            }
            if (!continued || letter < (length == 2 ? 0x80u : 0x800u) || letter >= 0xD800) break;
        }
        const double advance = LetterAdvance(entry, char16_t(letter));
        if (advance == kShaped) break;
        sum += advance;
        i += length;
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
    return Find(height).metrics.descent() / unitsPerMm_;
}

double SheetFonts::UnderlinePosition(double height) {
    return Find(height).metrics.underlinePos() / unitsPerMm_;
}

double SheetFonts::UnderlineThickness(double height) {
    return Find(height).metrics.lineWidth() / unitsPerMm_;
}

}  // namespace korvinta
