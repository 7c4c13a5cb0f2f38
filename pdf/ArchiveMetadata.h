#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace korvinta {

// The XMP metadata of a PDF/A-1b file: what its information dictionary says, as the archive
// format wants it said again, and the document's designation and author, which that dictionary
// has no place for in Qt's writer.
class ArchiveMetadata {
public:
    struct Fields {
        QString title;        // as given to the writer
        QString designation;  // may be empty, as may the author
        QString author;
        QString creator;   // the program, as given to the writer
        QString producer;  // what wrote the PDF file
        QDateTime created;
    };

    static QByteArray Xmp(const Fields& fields);
};

}  // namespace korvinta
