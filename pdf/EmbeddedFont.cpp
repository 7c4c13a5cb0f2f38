/*
 * Wraps a TrueType program in HarfBuzz objects for PDF embedding. The constructor builds a blob, a
 * face and a font over the held bytes, and every query reads through them, scaling font units to
 * thousandths of the em. Subset builds a separate face and copies its bytes out, so the result
 * owns its data.
 */
#include "EmbeddedFont.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

namespace korvinta {
namespace {

// A big-endian 16-bit signed number of a font table.
int Int16At(const char* data, unsigned offset) {
    return static_cast<std::int16_t>((static_cast<unsigned char>(data[offset]) << 8) |
                                     static_cast<unsigned char>(data[offset + 1]));
}

}  // namespace

// The blob points into program_ without copying, so program_ must outlive it. Members are
// initialised in declaration order, which puts program_ first. With 2048 units per em,
// toThousandths_ is about 0.488.
EmbeddedFont::EmbeddedFont(QByteArray program)
    : program_(std::move(program)),
      blob_(hb_blob_create(program_.constData(), static_cast<unsigned>(program_.size()),
                           HB_MEMORY_MODE_READONLY, nullptr, nullptr)),
      face_(hb_face_create(blob_, 0)),
      font_(hb_font_create(face_)),
      toThousandths_(1000.0 / hb_face_get_upem(face_)) {
    // In the font's own units: widths exact, unhinted.
    const int upem = static_cast<int>(hb_face_get_upem(face_));
    // A scale equal to the units per em makes HarfBuzz report positions in plain font units.
    hb_font_set_scale(font_, upem, upem);
}

EmbeddedFont::~EmbeddedFont() {
    // Objects are destroyed in the reverse order of their creation.
    hb_font_destroy(font_);
    hb_face_destroy(face_);
    hb_blob_destroy(blob_);
}

unsigned EmbeddedFont::Glyph(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(font_, character, &glyph) ? glyph : 0;
}

double EmbeddedFont::Width(unsigned glyph) const {
    // For example, an advance of 1229 units in a 2048-unit font gives a width of 600.
    return hb_font_get_glyph_h_advance(font_, glyph) * toThousandths_;
}

EmbeddedFont::Metrics EmbeddedFont::FontMetrics() const {
    Metrics metrics{};
    hb_blob_t* head = hb_face_reference_table(face_, HB_TAG('h', 'e', 'a', 'd'));
    unsigned length = 0;
    const char* data = hb_blob_get_data(head, &length);
    // The head table holds xMin, yMin, xMax and yMax as int16 values at bytes 36 to 43; a shorter
    // table leaves the box at zero.
    if (length >= 44) {
        for (int k = 0; k < 4; ++k) metrics.box[k] = Int16At(data, 36 + 2 * k) * toThousandths_;
    }
    hb_blob_destroy(head);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font_, &extents);
    metrics.ascent = extents.ascender * toThousandths_;
    // HarfBuzz gives the descender as a negative value, so it stays below the baseline as Metrics
    // expects.
    metrics.descent = extents.descender * toThousandths_;
    hb_position_t capHeight = 0;
    hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight);
    metrics.capHeight = capHeight * toThousandths_;
    return metrics;
}

std::string EmbeddedFont::PostScriptName() const {
    char name[64] = {};
    unsigned size = sizeof name;
    // On input, size is the buffer's capacity; on output, it is the length written. A longer name
    // is cut to fit, and a missing one falls back to "Font".
    hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name);
    return size > 0 ? std::string(name, size) : std::string("Font");
}

QByteArray EmbeddedFont::Subset(const std::vector<char32_t>& characters) const {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) return {};
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    for (char32_t character : characters) hb_set_add(unicodes, character);
    // Glyph numbers as in the whole font; no hinting, which viewers do without; no tables for
    // shaping, which a PDF viewer never does.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    // Tables added to this set are left out of the subset.
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t tag :
         {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
          HB_TAG('k', 'e', 'r', 'n'), HB_TAG('m', 'o', 'r', 'x')})
        hb_set_add(dropped, tag);
    hb_face_t* subset = hb_subset_or_fail(face_, input);
    // The input is freed before the result is checked, so it is released on failure too.
    hb_subset_input_destroy(input);
    if (!subset) return {};
    hb_blob_t* blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    // QByteArray copies the bytes here, so the blob and the subset face can be freed right after.
    QByteArray bytes(data, static_cast<qsizetype>(length));
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    return bytes;
}

}  // namespace korvinta
