#include "PdfPerechenRenderer.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "ArchiveMetadata.h"
#include "PerechenDocument.h"
#include "PerechenLayout.h"
#include "SheetPainter.h"

namespace korvinta {
namespace {

using Layout = PerechenLayout;

// The frame, in mm from the sheet's top left corner.
constexpr double kLeft = 20;
constexpr double kTop = 5;
constexpr double kRight = 205;
constexpr double kBottom = 292;
constexpr double kFirstBlockHeight = 40;  // form 2
constexpr double kLaterBlockHeight = 15;  // form 2a
constexpr double kLabel = 2.5;            // text heights
constexpr double kValue = 3.5;

// A box of the title block, given as ГОСТ 2.104 does: x from the block's left edge, y up from the
// frame's bottom.
QRectF BlockBox(double x1, double y1, double x2, double y2) {
    return {kLeft + x1, kBottom - y2, x2 - x1, y2 - y1};
}

// A line of the title block, in the same measures.
void BlockLine(SheetPainter& painter, double x1, double y1, double x2, double y2, bool thick) {
    painter.Line(kLeft + x1, kBottom - y1, kLeft + x2, kBottom - y2, thick);
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The list's sheets and the change record sheet after them.
int SheetCount(const PerechenDocument& document) {
    return static_cast<int>(document.sheets.size()) + (document.changeSheet ? 1 : 0);
}

}  // namespace

PdfPerechenRenderer::PdfPerechenRenderer() : fonts_(SheetPainter::UnitsPerMm()) {}

double PdfPerechenRenderer::TextWidth(std::string_view text) {
    return fonts_.Width(QString::fromUtf8(text.data(), qsizetype(text.size())),
                        Layout::kTextHeight);
}

std::string PdfPerechenRenderer::Render(const PerechenDocument& document) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(SheetPainter::kResolution);
        // PDF/A-1b, for the archive the signed copy goes to.
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        ArchiveMetadata::Fields metadata;
        metadata.title = Text(document.designation + " " + document.name).trimmed();
        metadata.designation = Text(document.designation);
        metadata.author = Text(document.developer);
        metadata.creator = QStringLiteral("Korvinta");
        writer.setCreator(metadata.creator);
        writer.setTitle(metadata.title);
        // The writer dates the file as the painter begins, to the second.
        metadata.created = QDateTime::currentDateTime();
        writer.setDocumentXmpMetadata(ArchiveMetadata::Xmp(metadata));
        QPainter qtPainter(&writer);
        SheetPainter painter(qtPainter, fonts_);
        for (int sheet = 0; sheet < SheetCount(document); ++sheet) {
            if (sheet > 0) writer.newPage();
            DrawSheet(painter, document, sheet);
        }
    }
    return buffer.data().toStdString();
}

void PdfPerechenRenderer::DrawSheet(SheetPainter& painter, const PerechenDocument& document,
                                    int sheet) {
    const bool first = sheet == 0;
    painter.Box(QRectF(kLeft, kTop, kRight - kLeft, kBottom - kTop), true);
    const double blockHeight = first ? kFirstBlockHeight : kLaterBlockHeight;
    if (sheet < static_cast<int>(document.sheets.size())) {
        DrawTable(painter, document.sheets[std::size_t(sheet)],
                  first ? Layout::kFirstSheetRows : Layout::kLaterSheetRows, kBottom - blockHeight);
    } else {
        DrawChangeTable(painter, kBottom - blockHeight);
    }
    if (first) {
        DrawFirstTitleBlock(painter, document);
    } else {
        DrawLaterTitleBlock(painter, document, sheet);
    }
    DrawMarginGraphs(painter, first ? &document : nullptr);
    painter.Text(QRectF(95, kBottom, 40, kTop), QStringLiteral("Копировал"), kLabel);
    painter.Text(QRectF(165, kBottom, 40, kTop), QStringLiteral("Формат А4"), kLabel);
}

void PdfPerechenRenderer::DrawTable(SheetPainter& painter, const std::vector<PerechenRow>& rows,
                                    int rowCount, double bottom) {
    const double columns[] = {kLeft, kLeft + Layout::kDesignatorWidth,
                              kLeft + Layout::kDesignatorWidth + Layout::kNameWidth,
                              kRight - Layout::kNoteWidth, kRight};
    const double headerBottom = kTop + Layout::kHeaderHeight;
    for (int k = 1; k < 4; ++k) painter.Line(columns[k], kTop, columns[k], bottom, true);
    painter.Line(kLeft, headerBottom, kRight, headerBottom, true);
    const auto cell = [&](int column, double top, double height) {
        return QRectF(columns[column], top, columns[column + 1] - columns[column], height);
    };
    painter.Paragraphs(cell(0, kTop, Layout::kHeaderHeight),
                       {QStringLiteral("Поз."), QStringLiteral("обозна-"), QStringLiteral("чение")},
                       kValue);
    painter.Text(cell(1, kTop, Layout::kHeaderHeight), QStringLiteral("Наименование"), kValue,
                 Qt::AlignHCenter);
    painter.Text(cell(2, kTop, Layout::kHeaderHeight), QStringLiteral("Кол."), kValue,
                 Qt::AlignHCenter);
    painter.Text(cell(3, kTop, Layout::kHeaderHeight), QStringLiteral("Примечание"), kValue,
                 Qt::AlignHCenter);
    for (int row = 0; row < rowCount; ++row) {
        const double top = headerBottom + row * Layout::kRowHeight;
        const double rowBottom = top + Layout::kRowHeight;
        // The last row ends on the title block's own line, whatever strip is left above it.
        if (row + 1 < rowCount) painter.Line(kLeft, rowBottom, kRight, rowBottom, false);
        if (row >= static_cast<int>(rows.size())) continue;
        const PerechenRow& text = rows[std::size_t(row)];
        painter.Text(cell(0, top, Layout::kRowHeight), Text(text.designator), Layout::kTextHeight,
                     Qt::AlignLeft, false, text.designatorStretch);
        painter.Text(cell(1, top, Layout::kRowHeight), Text(text.name), Layout::kTextHeight,
                     text.heading ? Qt::AlignHCenter : Qt::AlignLeft, text.heading);
        painter.Text(cell(2, top, Layout::kRowHeight), Text(text.quantity), Layout::kTextHeight,
                     Qt::AlignHCenter);
        painter.Text(cell(3, top, Layout::kRowHeight), Text(text.note), Layout::kTextHeight);
    }
}

void PdfPerechenRenderer::DrawChangeTable(SheetPainter& painter, double bottom) {
    // ГОСТ 2.503's form: the title, then a header of two tiers over rows of 8 mm down to form 2a.
    constexpr double kTitleBottom = kTop + 10;
    constexpr double kTierBottom = kTitleBottom + 10;
    constexpr double kHeaderBottom = kTitleBottom + 30;
    const double edges[] = {kLeft,       kLeft + 10,  kLeft + 30,  kLeft + 50,
                            kLeft + 70,  kLeft + 90,  kLeft + 110, kLeft + 135,
                            kLeft + 160, kLeft + 175, kRight};
    painter.Text(QRectF(kLeft, kTop, kRight - kLeft, kTitleBottom - kTop),
                 QStringLiteral("Лист регистрации изменений"), 5, Qt::AlignHCenter);
    painter.Line(kLeft, kTitleBottom, kRight, kTitleBottom, true);
    painter.Line(kLeft, kHeaderBottom, kRight, kHeaderBottom, true);
    painter.Line(edges[1], kTierBottom, edges[5], kTierBottom, true);
    for (int k = 1; k < 10; ++k) {
        // The sheet numbers' columns share the upper tier's heading.
        const double top = k >= 2 && k <= 4 ? kTierBottom : kTitleBottom;
        painter.Line(edges[k], top, edges[k], bottom, true);
    }
    for (double y = kHeaderBottom + Layout::kRowHeight; y + Layout::kRowHeight <= bottom + 0.01;
         y += Layout::kRowHeight)
        painter.Line(kLeft, y, kRight, y, false);
    const auto header = [&](int from, int to, double top, double bottomY,
                            const QStringList& lines) {
        painter.Paragraphs(QRectF(edges[from], top, edges[to] - edges[from], bottomY - top), lines,
                           kLabel);
    };
    header(0, 1, kTitleBottom, kHeaderBottom, {QStringLiteral("Изм.")});
    header(1, 5, kTitleBottom, kTierBottom, {QStringLiteral("Номера листов (страниц)")});
    header(1, 2, kTierBottom, kHeaderBottom, {QStringLiteral("изменен-"), QStringLiteral("ных")});
    header(2, 3, kTierBottom, kHeaderBottom, {QStringLiteral("заменен-"), QStringLiteral("ных")});
    header(3, 4, kTierBottom, kHeaderBottom, {QStringLiteral("новых")});
    header(4, 5, kTierBottom, kHeaderBottom,
           {QStringLiteral("аннули-"), QStringLiteral("рованных")});
    header(5, 6, kTitleBottom, kHeaderBottom,
           {QStringLiteral("Всего"), QStringLiteral("листов"), QStringLiteral("(страниц)"),
            QStringLiteral("в докум.")});
    header(6, 7, kTitleBottom, kHeaderBottom, {QStringLiteral("№"), QStringLiteral("докум.")});
    header(7, 8, kTitleBottom, kHeaderBottom,
           {QStringLiteral("Входящий"), QStringLiteral("№ сопро-"), QStringLiteral("водитель-"),
            QStringLiteral("ного"), QStringLiteral("докум."), QStringLiteral("и дата")});
    header(8, 9, kTitleBottom, kHeaderBottom, {QStringLiteral("Подп.")});
    header(9, 10, kTitleBottom, kHeaderBottom, {QStringLiteral("Дата")});
}

void PdfPerechenRenderer::DrawChangeColumns(SheetPainter& painter, double height, double labelY,
                                            double firstLineFrom) {
    const double edges[] = {0, 7, 17, 40, 55, 65};
    const char* labels[] = {"Изм.", "Лист", "№ докум.", "Подп.", "Дата"};
    for (int k = 0; k < 5; ++k) {
        painter.Text(BlockBox(edges[k], labelY, edges[k + 1], labelY + 5),
                     QString::fromUtf8(labels[k]), kLabel, Qt::AlignHCenter);
    }
    BlockLine(painter, edges[1], firstLineFrom, edges[1], height, true);
    for (int k = 2; k < 6; ++k) BlockLine(painter, edges[k], 0, edges[k], height, true);
}

void PdfPerechenRenderer::DrawFirstTitleBlock(SheetPainter& painter,
                                              const PerechenDocument& document) {
    constexpr double h = kFirstBlockHeight;
    BlockLine(painter, 0, h, 185, h, true);
    // The role labels span «Изм.» and «Лист»: the line between those stops above them.
    DrawChangeColumns(painter, h, 25, 25);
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
    for (int k = 0; k < 5; ++k) {
        const double top = 25 - 5 * k;
        painter.Text(BlockBox(0, top - 5, 17, top), QString::fromUtf8(roles[k].first), kLabel);
        if (roles[k].second)
            painter.Text(BlockBox(17, top - 5, 40, top), Text(*roles[k].second), kLabel);
    }
    painter.Text(BlockBox(55, 20, 65, 25), Text(document.date), kLabel, Qt::AlignHCenter);
    painter.Paragraphs(BlockBox(65, 25, 185, 40), {Text(document.designation)}, 7);
    QStringList name;
    if (!document.name.empty()) name << Text(document.name);
    name << QStringLiteral("Перечень элементов");
    painter.Paragraphs(BlockBox(65, 0, 135, 25), name, 5, true);

    BlockLine(painter, 135, 0, 135, 25, true);
    BlockLine(painter, 135, 15, 185, 15, true);
    BlockLine(painter, 135, 20, 185, 20, false);
    BlockLine(painter, 150, 15, 150, 25, true);
    BlockLine(painter, 165, 15, 165, 25, true);
    BlockLine(painter, 140, 15, 140, 20, false);
    BlockLine(painter, 145, 15, 145, 20, false);
    painter.Text(BlockBox(135, 20, 150, 25), QStringLiteral("Лит."), kLabel, Qt::AlignHCenter);
    painter.Text(BlockBox(150, 20, 165, 25), QStringLiteral("Лист"), kLabel, Qt::AlignHCenter);
    painter.Text(BlockBox(165, 20, 185, 25), QStringLiteral("Листов"), kLabel, Qt::AlignHCenter);
    painter.Text(BlockBox(135, 15, 140, 20), Text(document.letter), kValue, Qt::AlignHCenter);
    // A document of one sheet leaves its number out (ГОСТ 2.104, graph 7).
    const int sheets = SheetCount(document);
    if (sheets > 1)
        painter.Text(BlockBox(150, 15, 165, 20), QStringLiteral("1"), kValue, Qt::AlignHCenter);
    painter.Text(BlockBox(165, 15, 185, 20), QString::number(sheets), kValue, Qt::AlignHCenter);
    painter.Paragraphs(BlockBox(135, 0, 185, 15), {Text(document.organisation)}, 5);
}

void PdfPerechenRenderer::DrawLaterTitleBlock(SheetPainter& painter,
                                              const PerechenDocument& document, int sheet) {
    constexpr double h = kLaterBlockHeight;
    BlockLine(painter, 0, h, 185, h, true);
    DrawChangeColumns(painter, h, 0, 0);
    BlockLine(painter, 0, 5, 65, 5, true);
    BlockLine(painter, 0, 10, 65, 10, false);
    BlockLine(painter, 175, 0, 175, h, true);
    BlockLine(painter, 175, 8, 185, 8, true);
    painter.Paragraphs(BlockBox(65, 0, 175, h), {Text(document.designation)}, 7);
    painter.Text(BlockBox(175, 8, 185, h), QStringLiteral("Лист"), kLabel, Qt::AlignHCenter);
    painter.Text(BlockBox(175, 0, 185, 8), QString::number(sheet + 1), kValue, Qt::AlignHCenter);
}

void PdfPerechenRenderer::DrawMarginGraphs(SheetPainter& painter,
                                           const PerechenDocument* firstSheet) {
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
        const double top = kBottom - graph.to;
        const double bottom = kBottom - graph.from;
        painter.Line(kOuter, top, kOuter, bottom, true);
        painter.Line(kInner, top, kInner, bottom, true);
        painter.Line(kOuter, top, kLeft, top, true);
        painter.Line(kOuter, bottom, kLeft, bottom, true);
        painter.UpwardText(QRectF(kOuter, top, kInner - kOuter, bottom - top),
                           QString::fromUtf8(graph.label), kLabel);
        if (graph.value)
            painter.UpwardText(QRectF(kInner, top, kLeft - kInner, bottom - top),
                               Text(*graph.value), kValue);
    };
    for (const Graph& graph : kEverySheet) draw(graph);
    if (firstSheet) {
        for (const Graph& graph : firstSheetGraphs) draw(graph);
    }
}

}  // namespace korvinta
