#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <string>
#include <vector>

// What a PDF file shows as pdfminer (Debian python3-pdfminer) reads it, through the glyphs' own
// Unicode maps: each page's glyphs and straight lines in mm from its top left corner.
struct PdfLayout {
    struct Glyph {
        QString text;
        QRectF box;
        double size;  // the font's em, in mm
    };
    struct Page {
        QString text;  // as a reader copies it
        std::vector<Glyph> glyphs;
        std::vector<QRectF> lines;
    };
    std::vector<Page> pages;
    QJsonObject info;
    QString xmp;
    QString version;  // the file's header, "%PDF-1.4"

    // Empty when pdfminer is missing or fails.
    static PdfLayout Read(const std::string& pdfPath) {
        // Debian's python3, where Debian's pdfminer is, before any other on the path.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        QProcess tool;
        tool.start(python,
                   {QStringLiteral(KORVINTA_PDF_LAYOUT_SCRIPT), QString::fromStdString(pdfPath)});
        PdfLayout layout;
        if (!tool.waitForFinished(300000) || tool.exitCode() != 0) return layout;
        const QJsonObject all = QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
        for (const QJsonValue& pageValue : all["pages"].toArray()) {
            const QJsonObject page = pageValue.toObject();
            Page read{page["text"].toString(), {}, {}};
            for (const QJsonValue& glyph : page["glyphs"].toArray()) {
                const QJsonObject g = glyph.toObject();
                read.glyphs.push_back({g["c"].toString(), Box(g["box"]), g["size"].toDouble()});
            }
            for (const QJsonValue& line : page["lines"].toArray())
                read.lines.push_back(Box(line.toObject()["box"]));
            layout.pages.push_back(std::move(read));
        }
        layout.info = all["info"].toObject();
        layout.xmp = all["xmp"].toString();
        layout.version = all["version"].toString();
        return layout;
    }

    // The glyphs of the first place the page shows `text` (blanks aside); none when it does not.
    static std::vector<Glyph> Find(const Page& page, const QString& text) {
        QString shown;
        std::vector<std::size_t> from;
        for (std::size_t i = 0; i < page.glyphs.size(); ++i) {
            for (QChar c : page.glyphs[i].text) {
                if (c.isSpace()) continue;
                shown += c;
                from.push_back(i);
            }
        }
        const QString wanted = QString(text).remove(QChar(' '));
        const qsizetype at = shown.indexOf(wanted);
        std::vector<Glyph> found;
        if (at < 0 || wanted.isEmpty()) return found;
        for (qsizetype k = at; k < at + wanted.size(); ++k) {
            if (k == at || from[std::size_t(k)] != from[std::size_t(k - 1)])
                found.push_back(page.glyphs[from[std::size_t(k)]]);
        }
        return found;
    }

    // The box around glyphs.
    static QRectF Bounds(const std::vector<Glyph>& glyphs) {
        QRectF bounds;
        for (const Glyph& glyph : glyphs) bounds = bounds.isNull() ? glyph.box : bounds | glyph.box;
        return bounds;
    }

private:
    static QRectF Box(const QJsonValue& value) {
        const QJsonArray box = value.toArray();
        return QRectF(QPointF(box[0].toDouble(), box[1].toDouble()),
                      QPointF(box[2].toDouble(), box[3].toDouble()));
    }
};
