/*
 * Writes the list straight to PDF through PdfFileWriter, with one embedded TrueType subset. Lines
 * and words become PDF operators in content_, whose graphics and text strings Finished joins into
 * a page stream; width, cap, font size, scaling and position are written only on change. EndPage
 * writes the page and starts fresh content, and Repeated draws a keyed part once as a form, then
 * refers to it. GlyphOf maps characters lazily and records them, so Finish, called once after the
 * last sheet, can write the font subset, widths and ToUnicode map, then pages, metadata, colour
 * profile and trailer. A character without a glyph sets missed_ and stops further words.
 */
#include "PdfSheetCanvas.h"

#include <QColorSpace>
#include <QCryptographicHash>
#include <QFont>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "DrawingFont.h"
#include "SheetFonts.h"
#include "SheetPainter.h"
#include "Utf8Letters.h"

namespace korvinta {
namespace {

// A4 as Qt's writer gives it, in whole points.
constexpr int kPageWidth = 595;
constexpr int kPageHeight = 842;
constexpr double kPointsPerMm = 72 / 25.4;
// Painter units are dots at kResolution per inch, so a font's pixel size times this is its size in
// points.
constexpr double kPointsPerUnit = 72.0 / SheetPainter::kResolution;

// Bytes gathered on the stack and added to a string at once: the content of many sheets is
// millions of short pieces.
class Pieces {
public:
    // The destructor flushes, so a Pieces must end before anyone reads out; each user here keeps
    // one local to a single call.
    explicit Pieces(std::string& out) : out_(out) {}
    ~Pieces() { Flush(); }
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;

    // Room flushes the 256 bytes to out_ first when they are full.
    void Add(char c) {
        Room(1);
        buffer_[used_++] = c;
    }
    void Add(std::string_view text) {
        for (char c : text) Add(c);
    }
    // A number of 10^-decimals units as PDF writes it, and a space: no trailing zeros.
    void Number(long long scaled, int decimals) {
        char digits[24];
        int count = 0;
        const bool negative = scaled < 0;
        // Negated in unsigned arithmetic, so even the most negative long long gives its magnitude.
        unsigned long long value = negative ? 0ULL - static_cast<unsigned long long>(scaled)
                                            : static_cast<unsigned long long>(scaled);
        bool fraction = false;
        // Digits are gathered backwards and trailing fraction zeros skipped. Example:
        // Number(-12500, 3) collects 5, '.', 2, 1 and writes «-12.5 »; Number(3000, 3) writes «3
        // ».
        for (int k = 0; k < decimals; ++k, value /= 10) {
            const int digit = static_cast<int>(value % 10);
            if (digit != 0 || fraction) {
                digits[count++] = char('0' + digit);
                fraction = true;
            }
        }
        if (fraction) digits[count++] = '.';
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
        // Room for the sign and the space besides the digits.
        Room(std::size_t(count) + 2);
        if (negative) buffer_[used_++] = '-';
        while (count > 0) buffer_[used_++] = digits[--count];
        buffer_[used_++] = ' ';
    }
    // A glyph's number in two bytes of a literal string, escaped where a string must be.
    void GlyphBytes(unsigned glyph) {
        // Two escaped bytes are four at most. Example: glyph 0x0128 writes byte 1, then «\(».
        Room(4);
        for (const char byte : {char(glyph >> 8), char(glyph & 0xFF)}) {
            switch (byte) {
                case '(':
                case ')':
                case '\\':
                    buffer_[used_++] = '\\';
                    buffer_[used_++] = byte;
                    break;
                // A line break in a string is read as LF, whichever it is.
                case '\r':
                    buffer_[used_++] = '\\';
                    buffer_[used_++] = 'r';
                    break;
                case '\n':
                    buffer_[used_++] = '\\';
                    buffer_[used_++] = 'n';
                    break;
                default:
                    buffer_[used_++] = byte;
            }
        }
    }
    void Flush() {
        out_.append(buffer_, used_);
        used_ = 0;
    }

private:
    void Room(std::size_t bytes) {
        if (used_ + bytes > sizeof buffer_) Flush();
    }

    std::string& out_;
    char buffer_[256];
    std::size_t used_ = 0;
};

// Rounded half away from zero, as std::llround, inline.
long long Rounded(double value) {
    // The cast truncates toward zero after the half is added: 2.5 gives 3, -2.5 gives -3.
    return static_cast<long long>(value < 0 ? value - 0.5 : value + 0.5);
}

void AppendScaled(std::string& out, long long scaled, int decimals) {
    // The temporary Pieces flushes as the statement ends.
    Pieces(out).Number(scaled, decimals);
}

// To a thousandth.
void Append(std::string& out, double value) {
    AppendScaled(out, Rounded(value * 1000), 3);
}

// A place on the page, to a hundredth of a point: far finer than a printer's dot, and whole
// numbers, so that moves from place to place add up exactly.
long long Hundredths(double points) {
    // Example: 827.8346 points becomes 82783, written as «827.83 ».
    return Rounded(points * 100);
}

void AppendHex4(std::string& out, unsigned value) {
    static const char kDigits[] = "0123456789ABCDEF";
    // Four hex digits, high first: 0x0416 gives «0416».
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 15];
}

// A text string of the information dictionary: UTF-16 with its byte-order mark, in hex.
std::string TextString(const QString& text) {
    // QChar iteration gives UTF-16 code units, so a letter beyond the BMP comes out as its
    // surrogate pair; «Аб» gives <FEFF04100431>.
    std::string out = "<FEFF";
    for (QChar c : text) AppendHex4(out, c.unicode());
    return out + ">";
}

// A date of the information dictionary: D:YYYYMMDDHHmmSS and the offset from UTC.
std::string DateString(const QDateTime& time) {
    // Minutes east of UTC: 180 gives «+03'00'», -330 gives «-05'30'», and zero gives «Z».
    const int offset = time.offsetFromUtc() / 60;
    QString text = QStringLiteral("D:") + time.toString(QStringLiteral("yyyyMMddHHmmss"));
    if (offset == 0) {
        text += QChar('Z');
    } else {
        text += QString::asprintf("%c%02d'%02d'", offset < 0 ? '-' : '+', std::abs(offset) / 60,
                                  std::abs(offset) % 60);
    }
    return "(" + text.toStdString() + ")";
}

// Letters set one by one, as SheetFonts measures them, that show something.
bool Settable(QChar c) {
    // A false answer here makes GlyphOf give -1, so Word marks the canvas missed and the renderer
    // draws the document with Qt instead.
    if (!SheetFonts::MeasuredAlone(c.unicode())) return false;
    switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            return true;
    }
}

}  // namespace

// pages_ and fontNumber_ are reserved before any page, so page objects can name the pages tree and
// the font that Finish writes last. glyphs_ holds -2 for characters not looked up yet.
PdfSheetCanvas::PdfSheetCanvas()
    : font_(DrawingFont::Program()),
      pages_(file_.Reserve()),
      fontNumber_(file_.Reserve()),
      glyphs_(SheetFonts::kMeasuredUpTo, -2) {}

// Takes mm from the sheet's top left and gives points from the page's bottom left, as PDF counts.
// Example, unturned: (20, 5) mm becomes about (56.69, 827.83). When turned, at is first measured
// from origin_ along the turned axes.
QPointF PdfSheetCanvas::OnPage(QPointF at) const {
    // Turned a quarter to the left: x runs up the sheet, y to the right.
    if (turned_) at = origin_ + QPointF(at.y(), -at.x());
    return {at.x() * kPointsPerMm, kPageHeight - at.y() * kPointsPerMm};
}

int PdfSheetCanvas::GlyphOf(char16_t character) {
    // Characters past the measured range are never settable.
    if (character >= glyphs_.size()) return -1;
    int& glyph = glyphs_[character];
    // On a character's first use: glyph 0, the missing glyph, counts as none. characterOf_ keeps
    // the first character found for each glyph, for the ToUnicode map and the subset.
    if (glyph == -2) {
        const unsigned found = Settable(QChar(character)) ? font_.Glyph(character) : 0;
        glyph = found > 0 ? static_cast<int>(found) : -1;
        if (glyph > 0) {
            if (characterOf_.size() <= found) characterOf_.resize(found + 1, 0);
            if (characterOf_[found] == 0) characterOf_[found] = character;
        }
    }
    return glyph;
}

void PdfSheetCanvas::Line(QPointF from, QPointF to, double width, bool squareEnds) {
    Pieces out(content_.graphics);
    const double points = width * kPointsPerMm;
    // Width and cap go out only when they differ from the last ones written into this content.
    if (points != content_.lineWidth) {
        content_.lineWidth = points;
        out.Number(Rounded(points * 1000), 3);
        out.Add("w\n");
    }
    // Cap style 2 projects the line by half its width, squaring the corners; 0 ends it at the
    // point.
    const int cap = squareEnds ? 2 : 0;
    if (cap != content_.lineCap) {
        content_.lineCap = cap;
        out.Add(squareEnds ? "2 J\n" : "0 J\n");
    }
    const QPointF a = OnPage(from);
    const QPointF b = OnPage(to);
    out.Number(Hundredths(a.x()), 2);
    out.Number(Hundredths(a.y()), 2);
    out.Add("m ");
    out.Number(Hundredths(b.x()), 2);
    out.Number(Hundredths(b.y()), 2);
    out.Add("l S\n");
}

void PdfSheetCanvas::Word(std::string_view word, QPointF at, const QFont& font, double stretch) {
    if (missed_) return;
    Pieces out(content_.text);
    // Size in points to a thousandth, set only on change; pixelSize is in painter units.
    if (font.pixelSize() != content_.fontPixels) {
        content_.fontPixels = font.pixelSize();
        out.Add("/F1 ");
        out.Number(Rounded(content_.fontPixels * kPointsPerUnit * 1000), 3);
        out.Add("Tf\n");
    }
    // Words on the usual baseline move from one to the next; a turned one is placed anew.
    const QPointF place = OnPage(at);
    const long long x = Hundredths(place.x());
    const long long y = Hundredths(place.y());
    // Td moves from the previous line start, so it works only under an upright matrix already set;
    // a turned word, the first after a turned one, or the first in this content sets the whole
    // matrix with Tm. Hundredths keep the moves exact: from 5669 to 8504 gives «28.35 0 Td».
    if (turned_ || content_.matrixTurned || !content_.placed) {
        out.Add(turned_ ? "0 1 -1 0 " : "1 0 0 1 ");
        out.Number(x, 2);
        out.Number(y, 2);
        out.Add("Tm ");
        content_.matrixTurned = turned_;
        content_.placed = true;
    } else {
        out.Number(x - content_.lineX, 2);
        out.Number(y - content_.lineY, 2);
        out.Add("Td ");
    }
    content_.lineX = x;
    content_.lineY = y;
    // Horizontal scaling in percent: a stretch of 0.9 becomes 90000 and «90 Tz».
    if (stretch != content_.stretch) {
        content_.stretch = stretch;
        out.Number(Rounded(stretch * 100000), 3);
        out.Add("Tz ");
    }
    // Each glyph's number in two bytes, as the font's encoding gives them, in a literal string:
    // half the size of hex.
    out.Add('(');
    for (std::size_t i = 0; i < word.size();) {
        const int glyph = GlyphOf(Utf8Letters::Next(word, i));
        // At the first letter without a glyph the word stops mid-string; missed_ makes every later
        // Word return at once.
        if (glyph < 0) {
            missed_ = true;
            return;
        }
        out.GlyphBytes(unsigned(glyph));
    }
    out.Add(") Tj\n");
}

void PdfSheetCanvas::Turn(QPointF origin) {
    // Until Straighten, OnPage turns both lines and words about origin.
    turned_ = true;
    origin_ = origin;
}

void PdfSheetCanvas::Straighten() {
    turned_ = false;
}

std::string PdfSheetCanvas::Resources(const std::set<int>& forms) const {
    // F1 is always listed; each form used is named Fm and its key, and forms_.at finds the object
    // that Repeated has already written.
    std::string resources = "<< /Font << /F1 " + PdfFileWriter::Reference(fontNumber_) + " >>";
    if (!forms.empty()) {
        resources += " /XObject <<";
        for (int key : forms)
            resources +=
                " /Fm" + std::to_string(key) + " " + PdfFileWriter::Reference(forms_.at(key));
        resources += " >>";
    }
    return resources + " /ProcSet [/PDF /Text] >>";
}

std::string PdfSheetCanvas::Finished(const Content& content) {
    // Black in the output intent's RGB, for lines and letters alike.
    std::string stream = "0 0 0 RG 0 0 0 rg\n";
    stream += content.graphics;
    // Lines come first and the text after, in one BT…ET block, so letters draw over lines; a page
    // with no text has no block.
    if (!content.text.empty()) {
        stream += "BT\n";
        stream += content.text;
        stream += "ET\n";
    }
    return stream;
}

void PdfSheetCanvas::EndPage() {
    // The stream is written before the page that refers to it; resetting content_ and pageForms_
    // afterwards gives the next page its own state.
    const int stream = file_.Reserve();
    file_.Stream(stream, "", Finished(content_), true);
    const int page = file_.Reserve();
    file_.Object(page, "<< /Type /Page /Parent " + PdfFileWriter::Reference(pages_) +
                           " /MediaBox [0 0 " + std::to_string(kPageWidth) + " " +
                           std::to_string(kPageHeight) + "] /Resources " + Resources(pageForms_) +
                           " /Contents " + PdfFileWriter::Reference(stream) + " >>");
    pageNumbers_.push_back(page);
    content_ = Content();
    pageForms_.clear();
}

void PdfSheetCanvas::Repeated(int key, const std::function<void()>& draw) {
    // The first call for a key swaps the page's content out, draws into an empty one, writes that
    // as a page-sized form and puts the page back; every call then adds a Do to the page's
    // graphics, which come before its text.
    if (!forms_.count(key)) {
        // Drawn as a form of its own, in a graphics and text state of its own.
        Content page = std::exchange(content_, Content());
        draw();
        const int form = file_.Reserve();
        file_.Stream(form,
                     " /Type /XObject /Subtype /Form /BBox [0 0 " + std::to_string(kPageWidth) +
                         " " + std::to_string(kPageHeight) + "] /Resources " + Resources({}),
                     Finished(content_), true);
        content_ = std::move(page);
        forms_.emplace(key, form);
    }
    content_.graphics += "/Fm" + std::to_string(key) + " Do\n";
    // Recorded so that this page's resources name the form.
    pageForms_.insert(key);
}

void PdfSheetCanvas::NewPage() {
    // Closes the page drawn so far; the next Line or Word starts the following page.
    EndPage();
}

void PdfSheetCanvas::WriteFont(int number) {
    std::vector<char32_t> characters;
    std::string widths = "[";
    std::string toUnicode;
    int mapped = 0;
    unsigned previous = 0;
    // Glyphs go in ascending order, and runs of consecutive numbers share one widths array.
    // Example: glyphs 3, 4 and 7 give «[3 [w3 w4 ] 7 [w7 ]]».
    for (unsigned glyph = 1; glyph < characterOf_.size(); ++glyph) {
        if (characterOf_[glyph] == 0) continue;
        characters.push_back(characterOf_[glyph]);
        if (previous == 0 || glyph != previous + 1) {
            if (previous != 0) widths += "] ";
            widths += std::to_string(glyph) + " [";
        }
        Append(widths, font_.Width(glyph));
        previous = glyph;
        toUnicode += '<';
        AppendHex4(toUnicode, glyph);
        toUnicode += "> <";
        AppendHex4(toUnicode, characterOf_[glyph]);
        toUnicode += ">\n";
        ++mapped;
    }
    if (previous != 0) widths += "]";
    widths += "]";

    // A subset's name begins with a tag of six capitals naming its glyphs.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(characters.data()),
                                            qsizetype(characters.size() * sizeof(char32_t))),
                                 QCryptographicHash::Md5);
    std::string name;
    for (int k = 0; k < 6; ++k) name += char('A' + static_cast<unsigned char>(digest[k]) % 26);
    name += "+" + font_.PostScriptName();

    const int descendant = file_.Reserve();
    const int descriptor = file_.Reserve();
    const int program = file_.Reserve();
    const int unicodeMap = file_.Reserve();
    // With Identity-H and /CIDToGIDMap /Identity, the two bytes GlyphBytes writes are the glyph
    // number itself.
    file_.Object(number, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                             " /Encoding /Identity-H /DescendantFonts [" +
                             PdfFileWriter::Reference(descendant) + "] /ToUnicode " +
                             PdfFileWriter::Reference(unicodeMap) + " >>");
    file_.Object(descendant,
                 "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                     " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                     " /FontDescriptor " +
                     PdfFileWriter::Reference(descriptor) + " /DW 0 /W " + widths +
                     " /CIDToGIDMap /Identity >>");
    const EmbeddedFont::Metrics metrics = font_.FontMetrics();
    // Flags 32 marks the font nonsymbolic.
    std::string entries = "<< /Type /FontDescriptor /FontName /" + name + " /Flags 32 /FontBBox [";
    for (double edge : metrics.box) Append(entries, edge);
    entries += "] /ItalicAngle 0 /Ascent ";
    Append(entries, metrics.ascent);
    entries += "/Descent ";
    Append(entries, metrics.descent);
    entries += "/CapHeight ";
    Append(entries, metrics.capHeight);
    entries += "/StemV 80 /FontFile2 " + PdfFileWriter::Reference(program) + " >>";
    file_.Object(descriptor, entries);
    const QByteArray subset = font_.Subset(characters);
    // Length1 is the uncompressed program's size, which a FontFile2 stream carries beside its
    // compressed Length.
    file_.Stream(program, " /Length1 " + std::to_string(subset.size()),
                 std::string_view(subset.constData(), std::size_t(subset.size())), true);

    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // At most a hundred mappings to a block.
    std::size_t from = 0;
    // A bfchar block holds at most 100 entries: 250 mappings give blocks of 100, 100 and 50, each
    // cut from toUnicode by counting line ends.
    for (int left = mapped; left > 0; left -= 100) {
        const int count = std::min(left, 100);
        std::size_t to = from;
        for (int k = 0; k < count; ++k) to = toUnicode.find('\n', to) + 1;
        cmap += std::to_string(count) + " beginbfchar\n" + toUnicode.substr(from, to - from) +
                "endbfchar\n";
        from = to;
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    file_.Stream(unicodeMap, "", cmap, true);
}

std::string PdfSheetCanvas::Finish(ArchiveMetadata::Fields metadata) {
    // Called once, after the last sheet: it closes that page, and the font goes after all pages so
    // its subset and widths cover every glyph any page used.
    EndPage();
    WriteFont(fontNumber_);
    std::string kids;
    for (int page : pageNumbers_) kids += PdfFileWriter::Reference(page) + " ";
    file_.Object(pages_, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                             std::to_string(pageNumbers_.size()) + " >>");

    // The own writer gives the creator's name as producer too, in the XMP and the information
    // dictionary alike.
    metadata.producer = metadata.creator;
    const QByteArray xmp = ArchiveMetadata::Xmp(metadata);
    const int xmpNumber = file_.Reserve();
    // Left uncompressed, as PDF/A wants metadata readable by any program.
    file_.Stream(xmpNumber, " /Type /Metadata /Subtype /XML",
                 std::string_view(xmp.constData(), std::size_t(xmp.size())), false);
    // Qt's sRGB profile, with three components, for the output intent that the catalog names.
    const QByteArray icc = QColorSpace(QColorSpace::SRgb).iccProfile();
    const int profile = file_.Reserve();
    file_.Stream(profile, " /N 3", std::string_view(icc.constData(), std::size_t(icc.size())),
                 true);

    const std::string date = DateString(metadata.created);
    const int info = file_.Reserve();
    file_.Object(info, "<< /Title " + TextString(metadata.title) + " /Creator " +
                           TextString(metadata.creator) + " /Producer " +
                           TextString(metadata.producer) + " /CreationDate " + date + " /ModDate " +
                           date + " >>");
    const int catalog = file_.Reserve();
    file_.Object(catalog,
                 "<< /Type /Catalog /Pages " + PdfFileWriter::Reference(pages_) + " /Metadata " +
                     PdfFileWriter::Reference(xmpNumber) +
                     " /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFA1"
                     " /OutputConditionIdentifier (sRGB IEC61966-2.1) /Info (sRGB IEC61966-2.1)"
                     " /DestOutputProfile " +
                     PdfFileWriter::Reference(profile) + " >>] >>");
    // The file ID hashes the title, the creation time with its milliseconds and the page count;
    // PdfFileWriter::Finish writes it as both parts of /ID.
    const QByteArray id = QCryptographicHash::hash(
        (metadata.title + metadata.created.toString(Qt::ISODateWithMs)).toUtf8() +
            QByteArray::number(qint64(pageNumbers_.size())),
        QCryptographicHash::Md5);
    return file_.Finish(catalog, info, std::string_view(id.constData(), std::size_t(id.size())));
}

}  // namespace korvinta
