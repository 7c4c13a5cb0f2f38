/*
 * Turns a PerechenDocument into PDF bytes. Render fills the archive metadata, then draws with
 * PdfSheetCanvas when the writer choice allows. If that canvas missed a letter, the whole document
 * is drawn again through Qt's QPdfWriter, so both paths share Draw and the same SheetFonts. Draw
 * gives each list sheet, then the change record sheet if there is one, a page of its own.
 * DrawSheet lays the frame, the table or change table, title block form 2 or 2a and the margin
 * graphs, then the rows. Places are in mm from the sheet's top left, except in the title block
 * helpers, which take ГОСТ 2.104 measures up from the frame's bottom.
 */
#include "PdfPerechenRenderer.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "ArchiveMetadata.h"
#include "PdfSheetCanvas.h"
#include "PerechenDocument.h"
#include "PerechenLayout.h"
#include "QtSheetCanvas.h"
#include "SheetPainter.h"

namespace korvinta {
namespace {

using Layout = PerechenLayout;

// The frame, in mm from the sheet's top left corner.
constexpr double kLeft = 20;
// On an A4 sheet of 210 by 297 mm this leaves a 20 mm margin on the left and 5 mm on the other
// three sides: a frame 185 mm wide and 287 mm tall.
constexpr double kTop = 5;
constexpr double kRight = 205;
constexpr double kBottom = 292;
// DrawSheet subtracts these from kBottom to find where the table ends: 252 mm down on the first
// sheet, 277 mm on the later ones.
constexpr double kFirstBlockHeight = 40;  // form 2
constexpr double kLaterBlockHeight = 15;  // form 2a
constexpr double kLabel = 2.5;            // text heights
constexpr double kValue = 3.5;
// The key for SheetPainter::Repeated; every later list sheet passes the same one, so their
// furniture is drawn once and then reused.
constexpr int kLaterSheetForm = 1;  // what the later sheets of the list share

// A box of the title block, given as ГОСТ 2.104 does: x from the block's left edge, y up from the
// frame's bottom.
QRectF BlockBox(double x1, double y1, double x2, double y2) {
    // The y axis is flipped, so y2 gives the rectangle's top. Example: BlockBox(175, 0, 185, 8) is
    // x 195, y 284, 10 wide and 8 tall, the cell just above the frame's bottom right corner.
    return {kLeft + x1, kBottom - y2, x2 - x1, y2 - y1};
}

// A line of the title block, in the same measures.
void BlockLine(SheetPainter& painter, double x1, double y1, double x2, double y2, bool thick) {
    // Each end's y is counted up from the frame's bottom, as in BlockBox, so a line at y 25 lands
    // 267 mm down the sheet.
    painter.Line(kLeft + x1, kBottom - y1, kLeft + x2, kBottom - y2, thick);
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The list's sheets and the change record sheet after them.
int SheetCount(const PerechenDocument& document) {
    // Three list sheets and a change record sheet make four; this count drives Draw's pages and
    // the «Листов» graph.
    return static_cast<int>(document.sheets.size()) + (document.changeSheet ? 1 : 0);
}

}  // namespace

PdfPerechenRenderer::PdfPerechenRenderer(Writer writer)
    : writer_(writer), fonts_(SheetPainter::UnitsPerMm()) {}

// Measured with the same fonts_ that Draw hands to SheetPainter, at the rows' text height, so the
// widths the layout sees match the text that gets drawn.
double PdfPerechenRenderer::TextWidth(std::string_view text) {
    return fonts_.Width(text, Layout::kTextHeight);
}

std::string PdfPerechenRenderer::Render(const PerechenDocument& document) {
    ArchiveMetadata::Fields metadata;
    metadata.title = Text(document.designation + " " + document.name).trimmed();
    metadata.designation = Text(document.designation);
    metadata.author = Text(document.developer);
    metadata.creator = QStringLiteral("Korvinta");
    // To the second, as the information dictionary dates a file.
    const QDateTime now = QDateTime::currentDateTime();
    metadata.created = now.addMSecs(-now.time().msec());
    // The own canvas is built and thrown away whole if any letter lacked a glyph; Qt then draws
    // the document from the start.
    if (writer_ == Writer::kOwnWhereItCan) {
        PdfSheetCanvas canvas;
        Draw(canvas, document);
        if (!canvas.Missed()) return canvas.Finish(metadata);
    }
    return RenderWithQt(document, metadata);
}

std::string PdfPerechenRenderer::RenderWithQt(const PerechenDocument& document,
                                              ArchiveMetadata::Fields metadata) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The scope ends the painter before the buffer is read: Qt's PDF engine writes the file's
        // tail when painting ends, so buffer.data() read earlier would be incomplete.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(SheetPainter::kResolution);
        // PDF/A-1b, for the archive the signed copy goes to.
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setCreator(metadata.creator);
        writer.setTitle(metadata.title);
        // The writer names itself, and dates the file as the painter begins, to the second.
        metadata.producer = QStringLiteral("Qt ") + qVersion();
        metadata.created = QDateTime::currentDateTime();
        // Built after producer and created are set, so the XMP carries the same producer and date
        // that the writer puts into the file.
        writer.setDocumentXmpMetadata(ArchiveMetadata::Xmp(metadata));
        QPainter qtPainter(&writer);
        QtSheetCanvas canvas(qtPainter);
        Draw(canvas, document);
    }
    return buffer.data().toStdString();
}

void PdfPerechenRenderer::Draw(SheetCanvas& canvas, const PerechenDocument& document) {
    SheetPainter painter(canvas, fonts_);
    // NewPage comes only between sheets, never before the first, so N sheets give N pages.
    for (int sheet = 0; sheet < SheetCount(document); ++sheet) {
        if (sheet > 0) canvas.NewPage();
        DrawSheet(painter, document, sheet);
    }
}

void PdfPerechenRenderer::DrawSheet(SheetPainter& painter, const PerechenDocument& document,
                                    int sheet) {
    // With two list sheets and a change record sheet: sheet 0 is first and listed, sheet 1 listed
    // and later, and sheet 2 later but not listed, so it gets the change table under a form 2a
    // block.
    const bool first = sheet == 0;
    const bool listed = sheet < static_cast<int>(document.sheets.size());
    const double blockTop = kBottom - (first ? kFirstBlockHeight : kLaterBlockHeight);
    const int rowCount = first ? Layout::kFirstSheetRows : Layout::kLaterSheetRows;
    // Everything but the rows and the sheet number; it captures by reference so it can run now or
    // inside Repeated.
    const auto furniture = [&] {
        painter.Box(QRectF(kLeft, kTop, kRight - kLeft, kBottom - kTop), true);
        if (listed) {
            DrawTableForm(painter, rowCount, blockTop);
        } else {
            DrawChangeTable(painter, blockTop);
        }
        if (first) {
            DrawFirstTitleBlock(painter, document);
        } else {
            DrawLaterTitleBlock(painter, document);
        }
        DrawMarginGraphs(painter, first ? &document : nullptr);
        // These sit in the 5 mm strip below the frame, from 292 to 297 mm down.
        painter.Text(QRectF(95, kBottom, 40, kTop), "Копировал", kLabel);
        painter.Text(QRectF(165, kBottom, 40, kTop), "Формат А4", kLabel);
    };
    // The later sheets of the list differ only in their rows and numbers: their form is drawn
    // once and shown on each.
    if (listed && !first) {
        // The first sheet and the change record sheet are drawn in full each time; only the later
        // list sheets share this key.
        painter.Repeated(kLaterSheetForm, furniture);
    } else {
        furniture();
    }
    // Rows go on the page itself, after the form, and only on list sheets, where sheet is a valid
    // index into document.sheets.
    if (listed) DrawRows(painter, document.sheets[std::size_t(sheet)], rowCount);
    if (!first) {
        // Goes in the «Лист» graph under its label: the third sheet shows 3. The change record
        // sheet gets its number here too.
        painter.Text(BlockBox(175, 0, 185, 8), std::to_string(sheet + 1), kValue, Qt::AlignHCenter);
    }
}

namespace {

// The table's columns, from the frame's left edge to its right.
constexpr double kColumns[] = {kLeft, kLeft + Layout::kDesignatorWidth,
                               kLeft + Layout::kDesignatorWidth + Layout::kNameWidth,
                               kRight - Layout::kNoteWidth, kRight};
// Rows start here, below the header strip. The quantity column takes whatever the name and note
// columns leave between them.
constexpr double kHeaderBottom = kTop + Layout::kHeaderHeight;

// column runs from 0 to 3; its width is the gap between two adjacent edges of kColumns.
QRectF Cell(int column, double top, double height) {
    return QRectF(kColumns[column], top, kColumns[column + 1] - kColumns[column], height);
}

}  // namespace

void PdfPerechenRenderer::DrawTableForm(SheetPainter& painter, int rowCount, double bottom) {
    // Only the three inner edges; the outer ones are the frame's own sides, drawn by DrawSheet.
    for (int k = 1; k < 4; ++k) painter.Line(kColumns[k], kTop, kColumns[k], bottom, true);
    painter.Line(kLeft, kHeaderBottom, kRight, kHeaderBottom, true);
    painter.Paragraphs(Cell(0, kTop, Layout::kHeaderHeight), {"Поз.", "обозна-", "чение"}, kValue);
    painter.Text(Cell(1, kTop, Layout::kHeaderHeight), "Наименование", kValue, Qt::AlignHCenter);
    painter.Text(Cell(2, kTop, Layout::kHeaderHeight), "Кол.", kValue, Qt::AlignHCenter);
    painter.Text(Cell(3, kTop, Layout::kHeaderHeight), "Примечание", kValue, Qt::AlignHCenter);
    // The last row ends on the title block's own line, whatever strip is left above it.
    for (int row = 0; row + 1 < rowCount; ++row) {
        // With rowCount rows this draws rowCount - 1 thin lines; the top of row 0 is the thick
        // header line.
        const double rowBottom = kHeaderBottom + (row + 1) * Layout::kRowHeight;
        painter.Line(kLeft, rowBottom, kRight, rowBottom, false);
    }
}

void PdfPerechenRenderer::DrawRows(SheetPainter& painter, const std::vector<PerechenRow>& rows,
                                   int rowCount) {
    // A sheet with fewer rows than the form leaves the rest blank; rows past rowCount are not
    // drawn.
    for (int row = 0; row < rowCount && row < static_cast<int>(rows.size()); ++row) {
        const double top = kHeaderBottom + row * Layout::kRowHeight;
        const PerechenRow& text = rows[std::size_t(row)];
        painter.Text(Cell(0, top, Layout::kRowHeight), text.designator, Layout::kTextHeight,
                     Qt::AlignLeft, false, text.designatorStretch);
        // Headings are centred in the name column and pass true in the flag that plain rows leave
        // false.
        painter.Text(Cell(1, top, Layout::kRowHeight), text.name, Layout::kTextHeight,
                     text.heading ? Qt::AlignHCenter : Qt::AlignLeft, text.heading);
        painter.Text(Cell(2, top, Layout::kRowHeight), text.quantity, Layout::kTextHeight,
                     Qt::AlignHCenter);
        painter.Text(Cell(3, top, Layout::kRowHeight), text.note, Layout::kTextHeight);
    }
}

void PdfPerechenRenderer::DrawChangeTable(SheetPainter& painter, double bottom) {
    // ГОСТ 2.503's form: the title, then a header of two tiers over rows of 8 mm down to form 2a.
    constexpr double kTitleBottom = kTop + 10;
    constexpr double kTierBottom = kTitleBottom + 10;
    constexpr double kHeaderBottom = kTitleBottom + 30;
    // Ten columns between eleven edges, in mm from the sheet's left.
    const double edges[] = {kLeft,       kLeft + 10,  kLeft + 30,  kLeft + 50,
                            kLeft + 70,  kLeft + 90,  kLeft + 110, kLeft + 135,
                            kLeft + 160, kLeft + 175, kRight};
    painter.Text(QRectF(kLeft, kTop, kRight - kLeft, kTitleBottom - kTop),
                 "Лист регистрации изменений", 5, Qt::AlignHCenter);
    painter.Line(kLeft, kTitleBottom, kRight, kTitleBottom, true);
    painter.Line(kLeft, kHeaderBottom, kRight, kHeaderBottom, true);
    // The tier line spans only the four sheet-number columns, edges 1 to 5.
    painter.Line(edges[1], kTierBottom, edges[5], kTierBottom, true);
    for (int k = 1; k < 10; ++k) {
        // The sheet numbers' columns share the upper tier's heading.
        const double top = k >= 2 && k <= 4 ? kTierBottom : kTitleBottom;
        painter.Line(edges[k], top, edges[k], bottom, true);
    }
    // A thin line at y is drawn only if a whole row still fits below it; the last row closes on
    // the title block's line at bottom. The 0.01 mm allows for sums of kRowHeight that fall a hair
    // short.
    for (double y = kHeaderBottom + Layout::kRowHeight; y + Layout::kRowHeight <= bottom + 0.01;
         y += Layout::kRowHeight)
        painter.Line(kLeft, y, kRight, y, false);
    // Labels one header cell, spanning edges[from] to edges[to], between top and bottomY.
    const auto header = [&](int from, int to, double top, double bottomY,
                            const std::vector<std::string>& lines) {
        painter.Paragraphs(QRectF(edges[from], top, edges[to] - edges[from], bottomY - top), lines,
                           kLabel);
    };
    header(0, 1, kTitleBottom, kHeaderBottom, {"Изм."});
    header(1, 5, kTitleBottom, kTierBottom, {"Номера листов (страниц)"});
    header(1, 2, kTierBottom, kHeaderBottom, {"изменен-", "ных"});
    header(2, 3, kTierBottom, kHeaderBottom, {"заменен-", "ных"});
    header(3, 4, kTierBottom, kHeaderBottom, {"новых"});
    header(4, 5, kTierBottom, kHeaderBottom, {"аннули-", "рованных"});
    header(5, 6, kTitleBottom, kHeaderBottom, {"Всего", "листов", "(страниц)", "в докум."});
    header(6, 7, kTitleBottom, kHeaderBottom, {"№", "докум."});
    header(7, 8, kTitleBottom, kHeaderBottom,
           {"Входящий", "№ сопро-", "водитель-", "ного", "докум.", "и дата"});
    header(8, 9, kTitleBottom, kHeaderBottom, {"Подп."});
    header(9, 10, kTitleBottom, kHeaderBottom, {"Дата"});
}

void PdfPerechenRenderer::DrawChangeColumns(SheetPainter& painter, double height, double labelY,
                                            double firstLineFrom) {
    // Edges in mm from the block's left: «Изм.» 0–7, «Лист» 7–17, «№ докум.» 17–40, «Подп.» 40–55,
    // «Дата» 55–65.
    const double edges[] = {0, 7, 17, 40, 55, 65};
    const char* labels[] = {"Изм.", "Лист", "№ докум.", "Подп.", "Дата"};
    for (int k = 0; k < 5; ++k) {
        painter.Text(BlockBox(edges[k], labelY, edges[k + 1], labelY + 5), labels[k], kLabel,
                     Qt::AlignHCenter);
    }
    // Only the line after «Изм.» can start above the block's bottom; the others run its full
    // height.
    BlockLine(painter, edges[1], firstLineFrom, edges[1], height, true);
    for (int k = 2; k < 6; ++k) BlockLine(painter, edges[k], 0, edges[k], height, true);
}

void PdfPerechenRenderer::DrawFirstTitleBlock(SheetPainter& painter,
                                              const PerechenDocument& document) {
    constexpr double h = kFirstBlockHeight;
    BlockLine(painter, 0, h, 185, h, true);
    // The role labels span «Изм.» and «Лист»: the line between those stops above them.
    DrawChangeColumns(painter, h, 25, 25);
    // Over the change columns: thin at 35, thick at 30 and at 25, which also crosses to the
    // block's right at 185; then thin lines every 5 mm for the role rows.
    BlockLine(painter, 0, 35, 65, 35, false);
    BlockLine(painter, 0, 30, 65, 30, true);
    BlockLine(painter, 0, 25, 185, 25, true);
    for (double y = 5; y < 25; y += 5) BlockLine(painter, 0, y, 65, y, false);
    const std::pair<const char*, const std::string*> roles[] = {
        {"Разраб.", &document.developer},
        {"Пров.", &document.checker},
        {"Т. контр.", &document.technicalControl},
        {"Н. контр.", &document.normControl},
        {"Утв.", &document.approver}};
    // k 0 puts «Разраб.» in the row 20–25 and k 4 puts «Утв.» in the bottom row 0–5; the names go
    // in 17–40.
    for (int k = 0; k < 5; ++k) {
        const double top = 25 - 5 * k;
        painter.Text(BlockBox(0, top - 5, 17, top), roles[k].first, kLabel);
        if (roles[k].second) painter.Text(BlockBox(17, top - 5, 40, top), *roles[k].second, kLabel);
    }
    // The date sits in the «Дата» column of the developer's row.
    painter.Text(BlockBox(55, 20, 65, 25), document.date, kLabel, Qt::AlignHCenter);
    painter.Paragraphs(BlockBox(65, 25, 185, 40), {document.designation}, 7);
    std::vector<std::string> name;
    if (!document.name.empty()) name.push_back(document.name);
    name.push_back("Перечень элементов");
    // Centred in 65–135 by 0–25: the document's name when it has one, then the document kind under
    // it.
    painter.Paragraphs(BlockBox(65, 0, 135, 25), name, 5, true);

    // The right part: labels «Лит.», «Лист», «Листов» in 20–25, their values in 15–20, three
    // letter cells 5 mm wide, and the organisation below 15.
    BlockLine(painter, 135, 0, 135, 25, true);
    BlockLine(painter, 135, 15, 185, 15, true);
    BlockLine(painter, 135, 20, 185, 20, false);
    BlockLine(painter, 150, 15, 150, 25, true);
    BlockLine(painter, 165, 15, 165, 25, true);
    BlockLine(painter, 140, 15, 140, 20, false);
    BlockLine(painter, 145, 15, 145, 20, false);
    painter.Text(BlockBox(135, 20, 150, 25), "Лит.", kLabel, Qt::AlignHCenter);
    painter.Text(BlockBox(150, 20, 165, 25), "Лист", kLabel, Qt::AlignHCenter);
    painter.Text(BlockBox(165, 20, 185, 25), "Листов", kLabel, Qt::AlignHCenter);
    painter.Text(BlockBox(135, 15, 140, 20), document.letter, kValue, Qt::AlignHCenter);
    // A document of one sheet leaves its number out (ГОСТ 2.104, graph 7).
    const int sheets = SheetCount(document);
    // Example: three list sheets and a change record sheet give 1 in «Лист» and 4 in «Листов»; a
    // single sheet shows only 1 in «Листов».
    if (sheets > 1) painter.Text(BlockBox(150, 15, 165, 20), "1", kValue, Qt::AlignHCenter);
    painter.Text(BlockBox(165, 15, 185, 20), std::to_string(sheets), kValue, Qt::AlignHCenter);
    painter.Paragraphs(BlockBox(135, 0, 185, 15), {document.organisation}, 5);
}

void PdfPerechenRenderer::DrawLaterTitleBlock(SheetPainter& painter,
                                              const PerechenDocument& document) {
    constexpr double h = kLaterBlockHeight;
    BlockLine(painter, 0, h, 185, h, true);
    // Here the labels take the block's bottom row, 0–5, and every column line reaches the bottom.
    DrawChangeColumns(painter, h, 0, 0);
    BlockLine(painter, 0, 5, 65, 5, true);
    BlockLine(painter, 0, 10, 65, 10, false);
    // The «Лист» graph from 175 to 185: its label above 8 mm, the number DrawSheet writes below
    // it.
    BlockLine(painter, 175, 0, 175, h, true);
    BlockLine(painter, 175, 8, 185, 8, true);
    painter.Paragraphs(BlockBox(65, 0, 175, h), {document.designation}, 7);
    painter.Text(BlockBox(175, 8, 185, h), "Лист", kLabel, Qt::AlignHCenter);
}

void PdfPerechenRenderer::DrawMarginGraphs(SheetPainter& painter,
                                           const PerechenDocument* firstSheet) {
    // The graphs run up the left margin between x 8 and the frame at 20: labels in 8–13, values in
    // 13–20, both turned to read upward.
    struct Graph {
        double from;  // mm up from the frame's bottom
        double to;
        const char* label;
        const std::string* value = nullptr;
    };
    static const Graph kEverySheet[] = {{0, 25, "Инв. № подл."},
                                        {25, 60, "Подп. и дата"},
                                        {60, 85, "Взам. инв. №"},
                                        {85, 110, "Инв. № дубл."},
                                        {110, 145, "Подп. и дата"}};
    const Graph firstSheetGraphs[] = {
        {167, 227, "Справ. №", firstSheet ? &firstSheet->referenceNumber : nullptr},
        {227, 287, "Перв. примен.", firstSheet ? &firstSheet->firstUse : nullptr}};
    constexpr double kOuter = 8;  // the label strip, then the value strip up to the frame
    constexpr double kInner = 13;
    const auto draw = [&](const Graph& graph) {
        // Example: «Инв. № подл.» from 0 to 25 spans 267 to 292 mm down; «Перв. примен.» ends at
        // 287, which is the frame's top at 5 mm.
        const double top = kBottom - graph.to;
        const double bottom = kBottom - graph.from;
        painter.Line(kOuter, top, kOuter, bottom, true);
        painter.Line(kInner, top, kInner, bottom, true);
        painter.Line(kOuter, top, kLeft, top, true);
        painter.Line(kOuter, bottom, kLeft, bottom, true);
        painter.UpwardText(QRectF(kOuter, top, kInner - kOuter, bottom - top), graph.label, kLabel);
        if (graph.value)
            painter.UpwardText(QRectF(kInner, top, kLeft - kInner, bottom - top), *graph.value,
                               kValue);
    };
    for (const Graph& graph : kEverySheet) draw(graph);
    if (firstSheet) {
        // Only the first sheet gets the reference number and first-use graphs, filled from the
        // document.
        for (const Graph& graph : firstSheetGraphs) draw(graph);
    }
}

}  // namespace korvinta
