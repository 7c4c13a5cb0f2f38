#pragma once

#include <QByteArray>
#include <array>
#include <string>
#include <vector>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace korvinta {

// A TrueType font as a PDF file embeds it: its glyphs looked up by character, their widths, the
// metrics a font descriptor gives, and its subset of the glyphs a document uses (glyph numbers
// kept, so that a document's glyphs need no renumbering). Over HarfBuzz.
class EmbeddedFont {
public:
    // Widths and metrics are given in thousandths of the font's size, as PDF measures them.
    struct Metrics {
        std::array<double, 4> box;  // of all glyphs: left, bottom, right, top
        double ascent;
        double descent;  // below the baseline, negative
        double capHeight;
    };

    explicit EmbeddedFont(QByteArray program);
    ~EmbeddedFont();
    EmbeddedFont(const EmbeddedFont&) = delete;
    EmbeddedFont& operator=(const EmbeddedFont&) = delete;

    // The character's own glyph, or 0 where the font has none.
    unsigned Glyph(char32_t character) const;
    double Width(unsigned glyph) const;
    Metrics FontMetrics() const;
    std::string PostScriptName() const;
    // The font program with only the glyphs of these characters (and those they are built of);
    // empty when it cannot be made.
    QByteArray Subset(const std::vector<char32_t>& characters) const;

private:
    QByteArray program_;
    hb_blob_t* blob_;
    hb_face_t* face_;
    hb_font_t* font_;
    double toThousandths_;
};

}  // namespace korvinta
