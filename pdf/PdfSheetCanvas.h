#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <string_view>
#include "ArchiveMetadata.h"
#include "EmbeddedFont.h"
#include "PdfFileWriter.h"

#include "SheetCanvas.h"

namespace korvinta {

// A canvas writing the PDF/A-1b file itself, with the drawing font embedded as a subset: each
// word one text operator and each line one path, where Qt's writer places every glyph on its own
// and rewrites the graphics state at each word. A list of many sheets is written in a fraction of
// the time and size.
// Sets only what it can set as SheetFonts measured it: letters of the scripts that need no
// shaping, which the drawing font has. After a word with any other, Missed() tells the document
// to be drawn on a QtSheetCanvas instead.
class PdfSheetCanvas final : public SheetCanvas {
public:
    PdfSheetCanvas();

    void NewPage() override;
    void Line(QPointF from, QPointF to, double width, bool squareEnds) override;
    void Word(std::string_view word, QPointF at, const QFont& font, double stretch) override;
    void Turn(QPointF origin) override;
    void Straighten() override;
    void Repeated(int key, const std::function<void()>& draw) override;

    bool Missed() const { return missed_; }
    // The file, its information dictionary and XMP metadata made from `metadata`.
    std::string Finish(ArchiveMetadata::Fields metadata);

private:
    // A content stream being written, a page's or a form's, and its state so far.
    struct Content {
        std::string graphics;  // its lines, and the forms it shows
        std::string text;      // its words, in one text object
        double lineWidth = -1;
        int lineCap = -1;
        int fontPixels = -1;
        double stretch = -1;
        bool placed = false;        // a word placed yet
        bool matrixTurned = false;  // the last word placed was turned
        long long lineX = 0;        // where it began, in hundredths of a point
        long long lineY = 0;
    };
    // The page's point in PDF's units: points from the bottom left corner.
    QPointF OnPage(QPointF at) const;
    // The drawing font's glyph for the character, or -1 where this canvas cannot set it.
    int GlyphOf(char16_t character);
    void EndPage();
    std::string Resources(const std::set<int>& forms) const;
    static std::string Finished(const Content& content);
    void WriteFont(int number);

    EmbeddedFont font_;
    PdfFileWriter file_;
    int pages_;
    int fontNumber_;
    std::vector<int> pageNumbers_;
    Content content_;
    std::map<int, int> forms_;           // the object of each form by its key
    std::set<int> pageForms_;            // the keys of the forms the page shows
    std::vector<int> glyphs_;            // by character: -2 unknown yet, -1 refused
    std::vector<char16_t> characterOf_;  // by glyph: the character first drawn with it, or 0
    bool missed_ = false;
    bool turned_ = false;
    QPointF origin_;
};

}  // namespace korvinta
