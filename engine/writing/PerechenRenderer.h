#pragma once

#include <string>
#include <string_view>

namespace korvinta {

struct PerechenDocument;

// Draws the list of elements as a PDF file. The engine knows no fonts, so it asks the renderer
// how wide a text is when it wraps the rows; the window and korvinta-cli provide one.
class PerechenRenderer {
public:
    virtual ~PerechenRenderer() = default;

    // In mm, as the table's text (PerechenLayout::kTextHeight) is drawn.
    virtual double TextWidth(std::string_view text) = 0;
    // The bytes of the PDF file.
    virtual std::string Render(const PerechenDocument& document) = 0;
};

}  // namespace korvinta
