#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringView>
#include <map>
#include <string_view>
#include <vector>

namespace korvinta {

// The drawing font in each size a document uses, with its metrics: making a QFont and its metrics
// costs far more than measuring a text, and a list of many rows uses only a few sizes. Narrower
// letters are the usual ones drawn narrower (the painter's scale), never a condensed face the
// platform may or may not have, so that a document is the same everywhere.
// One per document being drawn; not shared between threads.
class SheetFonts {
public:
    // The usual letters' width against the font's own: nearer to the drawing standard's and
    // fitting the narrow columns better. As wide as the letters of the documents written so far
    // (the condensed face, where installed, at 80 %), so that their rows wrap where they did.
    static constexpr double kLetterWidth = 0.8277;

    // Device units per mm, as the sheet is drawn.
    explicit SheetFonts(double unitsPerMm) : unitsPerMm_(unitsPerMm) {}

    // Letters below this one are measured each alone where MeasuredAlone says so.
    static constexpr char16_t kMeasuredUpTo = 0x2C00;
    // Latin, Greek, Cyrillic, punctuation and symbols, but marks: letters drawn alike whatever
    // their neighbours, whose widths add up. Other scripts may join or mark their letters.
    static bool MeasuredAlone(char16_t letter);

    // height: of the capital letters, in mm. Drawn at kLetterWidth times its own width.
    const QFont& Font(double height);
    // In mm, drawn; narrowing: the letters' width against their usual one.
    double Width(QStringView text, double height, double narrowing = 1);
    // The same of UTF-8 text, as the engine measures its cells: read as it is, without making a
    // QString of it, where its letters are measured one by one.
    double Width(std::string_view utf8, double height, double narrowing = 1);
    double SpaceWidth(double height, double narrowing = 1);
    // Below the baseline: the font's descenders; an underline, and its thickness. In mm.
    double Descent(double height);
    double UnderlinePosition(double height);
    double UnderlineThickness(double height);

private:
    struct Entry {
        QFont font;
        QFontMetricsF metrics;
        double spaceWidth;  // in device units, undrawn
        // Of each character below kMeasuredUpTo, once measured: kUnmeasured before, kShaped for
        // one measured only with its neighbours.
        std::vector<double> advances = std::vector<double>(kMeasuredUpTo, kUnmeasured);
        double replacementAdvance = kUnmeasured;  // of U+FFFD, which a cut UTF-8 sequence gives
    };
    static constexpr double kUnmeasured = -1;
    static constexpr double kShaped = -2;
    // The sum of its letters' advances, in device units, undrawn.
    static double Advance(Entry& entry, QStringView text);
    // The advance of a letter measured alone, or kShaped.
    static double LetterAdvance(Entry& entry, char16_t letter);
    Entry& Find(double height);
    double CapitalRatio();
    // From the font's device units to drawn mm.
    double ToMm(double units, double narrowing) const {
        return units * kLetterWidth * narrowing / unitsPerMm_;
    }

    double unitsPerMm_;
    double capitalRatio_ = 0;
    std::map<int, Entry> entries_;  // by pixel size, the font's own steps
    // The size asked for last, as most texts in a row are set alike.
    double lastHeight_ = -1;
    Entry* lastEntry_ = nullptr;
};

}  // namespace korvinta
