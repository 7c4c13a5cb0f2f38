#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

// The text of a PDF file as `pdftotext -layout` lays it out, pages parted by a form feed; empty
// when the tool is missing or fails.
inline std::string PdfText(const std::string& pdfPath) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QString::fromStdString(pdfPath), QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return {};
    return tool.readAllStandardOutput().toStdString();
}

// The pages of such a text.
inline QStringList PdfPages(const std::string& text) {
    QStringList pages = QString::fromStdString(text).split(QChar('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}
