#pragma once

#include <vector>

#include "ArchiveMetadata.h"
#include "PerechenRenderer.h"
#include "PerechenRow.h"
#include "SheetFonts.h"

namespace korvinta {

class SheetCanvas;
class SheetPainter;

// The list of elements on A4 sheets as ЕСКД draws text documents (ГОСТ 2.104): the frame, the
// table of ГОСТ 2.701, title block form 2 on the first sheet and 2a on the later ones, and the
// graphs of the left margin. Needs a QGuiApplication; korvinta-cli makes an offscreen one.
class PdfPerechenRenderer final : public PerechenRenderer {
public:
    // Which PDF writer draws the list: ours, unless a letter needs Qt's; or Qt's alone.
    enum class Writer { kOwnWhereItCan, kQtOnly };

    explicit PdfPerechenRenderer(Writer writer = Writer::kOwnWhereItCan);

    double TextWidth(std::string_view text) override;
    std::string Render(const PerechenDocument& document) override;

private:
    // Through Qt's PDF writer, which finds fonts for any letter.
    std::string RenderWithQt(const PerechenDocument& document, ArchiveMetadata::Fields metadata);
    void Draw(SheetCanvas& canvas, const PerechenDocument& document);
    static void DrawSheet(SheetPainter& painter, const PerechenDocument& document, int sheet);
    // The table's columns, header and row lines down to `bottom`, where the title block begins
    // (in mm from the sheet's top).
    static void DrawTableForm(SheetPainter& painter, int rowCount, double bottom);
    static void DrawRows(SheetPainter& painter, const std::vector<PerechenRow>& rows, int rowCount);
    // The table of ГОСТ 2.503 of the change record sheet, down to `bottom`.
    static void DrawChangeTable(SheetPainter& painter, double bottom);
    static void DrawFirstTitleBlock(SheetPainter& painter, const PerechenDocument& document);
    // Without the sheet's number, which DrawSheet gives.
    static void DrawLaterTitleBlock(SheetPainter& painter, const PerechenDocument& document);
    // The change columns «Изм.» to «Дата» both forms share, their labels in the row at labelY;
    // the line after «Изм.» begins at firstLineFrom.
    static void DrawChangeColumns(SheetPainter& painter, double height, double labelY,
                                  double firstLineFrom);
    // firstSheet: the document on its first sheet, whose graphs it fills; null on later ones.
    static void DrawMarginGraphs(SheetPainter& painter, const PerechenDocument* firstSheet);

    Writer writer_;
    SheetFonts fonts_;
};

}  // namespace korvinta
