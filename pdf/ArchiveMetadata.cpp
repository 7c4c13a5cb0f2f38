/*
 * Builds the XMP packet that a PDF/A-1b file carries, written into one byte array by a
 * QXmlStreamWriter. The packet is an xpacket header, then x:xmpmeta wrapping rdf:RDF, then four
 * rdf:Description blocks for the Dublin Core, XMP basic, PDF and PDF/A identification schemas, and
 * finally the closing xpacket. Description opens a block and leaves it open: the caller writes
 * that schema's properties and then closes the block with writeEndElement.
 */
#include "ArchiveMetadata.h"

#include <QXmlStreamWriter>

namespace korvinta {
namespace {

// Each schema in a description of its own, as PDF/A readers expect.
void Description(QXmlStreamWriter& xml, const QString& prefix, const QString& uri) {
    xml.writeStartElement(QStringLiteral("rdf:Description"));
    xml.writeAttribute(QStringLiteral("rdf:about"), QString());
    // The namespace is declared on the description element itself, so each prefix is bound where
    // its properties sit.
    xml.writeNamespace(uri, prefix);
}

}  // namespace

QByteArray ArchiveMetadata::Xmp(const Fields& fields) {
    // The information dictionary's date: local time with its offset, to the second.
    const QDateTime created = fields.created.toOffsetFromUtc(fields.created.offsetFromUtc());
    const QString date = created.toString(Qt::ISODate);
    QByteArray xmp;
    QXmlStreamWriter xml(&xmp);
    xml.setAutoFormatting(true);
    xml.writeProcessingInstruction(QStringLiteral("xpacket"),
                                   QStringLiteral("begin='' id='W5M0MpCehiHzreSzNTczkc9d'"));
    xml.writeStartElement(QStringLiteral("x:xmpmeta"));
    xml.writeNamespace(QStringLiteral("adobe:ns:meta/"), QStringLiteral("x"));
    xml.writeStartElement(QStringLiteral("rdf:RDF"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"),
                       QStringLiteral("rdf"));

    Description(xml, QStringLiteral("dc"), QStringLiteral("http://purl.org/dc/elements/1.1/"));
    xml.writeStartElement(QStringLiteral("dc:title"));
    xml.writeStartElement(QStringLiteral("rdf:Alt"));
    xml.writeStartElement(QStringLiteral("rdf:li"));
    xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
    xml.writeCharacters(fields.title);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    // The title is always written, even when empty; the creator and identifier are left out when
    // their text is empty.
    if (!fields.author.isEmpty()) {
        xml.writeStartElement(QStringLiteral("dc:creator"));
        xml.writeStartElement(QStringLiteral("rdf:Seq"));
        xml.writeTextElement(QStringLiteral("rdf:li"), fields.author);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    if (!fields.designation.isEmpty())
        xml.writeTextElement(QStringLiteral("dc:identifier"), fields.designation);
    xml.writeEndElement();

    Description(xml, QStringLiteral("xmp"), QStringLiteral("http://ns.adobe.com/xap/1.0/"));
    xml.writeTextElement(QStringLiteral("xmp:CreatorTool"), fields.creator);
    xml.writeTextElement(QStringLiteral("xmp:CreateDate"), date);
    xml.writeTextElement(QStringLiteral("xmp:ModifyDate"), date);
    xml.writeEndElement();

    Description(xml, QStringLiteral("pdf"), QStringLiteral("http://ns.adobe.com/pdf/1.3/"));
    xml.writeTextElement(QStringLiteral("pdf:Producer"), fields.producer);
    xml.writeEndElement();

    Description(xml, QStringLiteral("pdfaid"), QStringLiteral("http://www.aiim.org/pdfa/ns/id/"));
    // Part 1 with conformance B declares PDF/A-1b, which the file itself must then satisfy.
    xml.writeTextElement(QStringLiteral("pdfaid:part"), QStringLiteral("1"));
    xml.writeTextElement(QStringLiteral("pdfaid:conformance"), QStringLiteral("B"));
    xml.writeEndElement();

    // Closes rdf:RDF and then x:xmpmeta, in the reverse order of opening.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end='w'"));
    // Trimming drops the whitespace that auto-formatting leaves around the packet.
    return xmp.trimmed();
}

}  // namespace korvinta
