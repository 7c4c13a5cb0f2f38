#include "PdfPerechenRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "PartsListDocument.h"
#include "PdfLayout.h"
#include "PdfText.h"
#include "RecordingSink.h"
#include "TempDir.h"

using namespace korvinta;

namespace {

class PdfPerechenRendererTest : public testing::Test {
protected:
    PdfPerechenRendererTest() {
        options.perechen = true;
        options.nameField = "Наименование";
        options.noteField = "Примечание";
    }
    // Processes the design as the window does and reads back the list of elements, page by page.
    QStringList ListPages(const std::string& design) {
        PartsListDocument document;
        document.Process({design, options, sink, &renderer});
        return PdfPages(PdfText(design.substr(0, design.rfind('.')) + " ПЭ3.pdf"));
    }
    // The list as the given renderer draws it, as pdfminer reads it.
    PdfLayout LayoutBy(PdfPerechenRenderer& by, const std::string& design) {
        PartsListDocument document;
        document.Process({design, options, sink, &by});
        return PdfLayout::Read(design.substr(0, design.rfind('.')) + " ПЭ3.pdf");
    }
    // The same, as pdfminer reads it.
    PdfLayout ListLayout(const std::string& design) {
        PartsListDocument document;
        document.Process({design, options, sink, &renderer});
        return PdfLayout::Read(design.substr(0, design.rfind('.')) + " ПЭ3.pdf");
    }
    static bool Has(const QString& page, const char* pattern) {
        return page.contains(QRegularExpression(QString::fromUtf8(pattern)));
    }

    TempDir dir;
    RecordingSink sink;
    EngineOptions options;
    PdfPerechenRenderer renderer;
};

// A KiCad 5 schematic of resistors R1, R2... of values v1, v2..., the last one named by a field.
std::string Resistors(int count, const std::string& lastName,
                      const std::string& titleBlock = "Comment1 \"АБВГ.1\"\n") {
    std::string text =
        "EESchema Schematic File Version 4\n$Descr A4 11693 8268\n" + titleBlock + "$EndDescr\n";
    for (int n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        text += "$Comp\nL Device:R R" + number + "\nU 1 1 5D" + number + "\nF 0 \"R" + number +
                "\" H 0 0 50  0000 L CNN\nF 1 \"v" + number + "\" H 0 0 50  0000 L CNN\n";
        if (n == count && !lastName.empty())
            text += "F 4 \"" + lastName + "\" H 0 0 50  0001 C CNN \"Наименование\"\n";
        text += "$EndComp\n";
    }
    return text + "$EndSCHEMATC\n";
}

// The title block's lines of a KiCad 5 schematic.
std::string TitleBlockLines(const std::string& title, const std::string& company,
                            const std::string& developer) {
    return "Title \"" + title + "\"\nComp \"" + company +
           "\"\nComment1 \"АБВГ.468157.001Э3\"\nComment2 \"" + developer + "\"\n";
}

double Size(const PdfLayout::Page& page, const QString& text) {
    const std::vector<PdfLayout::Glyph> glyphs = PdfLayout::Find(page, text);
    return glyphs.empty() ? 0 : glyphs.front().size;
}

// The glyphs that a line of the form runs through: texts out of their boxes. A glyph counts from
// its baseline up (DejaVu's descenders take 0.236 em below it), as a digit or a capital in a 5 mm
// cell leaves its descender room on the line.
QString GlyphsOnLines(const PdfLayout::Page& page) {
    QString crossed;
    for (PdfLayout::Glyph glyph : page.glyphs) {
        glyph.box.setBottom(glyph.box.bottom() - 0.236 * glyph.box.height());
        for (const QRectF& line : page.lines) {
            const bool across =
                line.height() < 0.01
                    ? line.top() > glyph.box.top() && line.top() < glyph.box.bottom() &&
                          line.left() < glyph.box.right() && line.right() > glyph.box.left()
                    : line.left() > glyph.box.left() && line.left() < glyph.box.right() &&
                          line.top() < glyph.box.bottom() && line.bottom() > glyph.box.top();
            if (across) {
                crossed += glyph.text;
                break;
            }
        }
    }
    return crossed;
}

// Runs korvinta-cli with `arguments` in `folder`; with no font of the machine's when
// `withoutFonts`: fontconfig given an empty list and, in a mount namespace of its own, an empty
// folder over /usr/share/fonts. False when it cannot be run so.
bool RunCli(const QString& folder, const QStringList& arguments, bool withoutFonts) {
    QProcess cli;
    cli.setWorkingDirectory(folder);
    if (!withoutFonts) {
        cli.start(QStringLiteral(KORVINTA_CLI), arguments);
    } else {
        const QString empty = folder + QStringLiteral("/no-fonts");
        QDir().mkpath(empty);
        QFile config(folder + QStringLiteral("/fonts.conf"));
        if (!config.open(QIODevice::WriteOnly)) return false;
        config.write("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
        config.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
        cli.setProcessEnvironment(environment);
        // The paths go as the shell's arguments, never into its command.
        cli.start(QStringLiteral("unshare"),
                  QStringList{QStringLiteral("-r"), QStringLiteral("-m"), QStringLiteral("sh"),
                              QStringLiteral("-c"),
                              QStringLiteral("mount --bind \"$0\" /usr/share/fonts && exec \"$@\""),
                              empty, QStringLiteral(KORVINTA_CLI)} +
                      arguments);
    }
    return cli.waitForFinished(300000) && cli.exitStatus() == QProcess::NormalExit &&
           cli.exitCode() == 0;
}

// A KiCad 6 schematic of these parts, reference and value, under this title block's items.
std::string ModernSchematic(const std::string& titleBlock,
                            const std::vector<std::pair<std::string, std::string>>& parts) {
    std::string text =
        "(kicad_sch (version 20211123) (generator eeschema)\n  (paper \"A4\")\n"
        "  (title_block " +
        titleBlock + ")\n  (lib_symbols)\n";
    int n = 0;
    for (const auto& [reference, value] : parts) {
        const std::string id = std::to_string(++n);
        text +=
            "  (symbol (lib_id \"Device:X\") (at 0 0 0) (unit 1) (in_bom yes) (on_board yes)\n"
            "    (uuid 00000000-0000-4000-8000-00000000000" +
            id +
            ")\n"
            "    (property \"Reference\" \"" +
            reference +
            "\" (id 0) (at 0 0 0))\n"
            "    (property \"Value\" \"" +
            value + "\" (id 1) (at 0 0 0)))\n";
    }
    return text + ")\n";
}

// Words of a PDF page as `pdftotext -bbox` places them, in points from the top left corner.
struct Word {
    QString text;
    QRectF box;
};
std::vector<Word> PdfWords(const std::string& pdfPath) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-bbox"), QString::fromStdString(pdfPath), QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return {};
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    for (auto it = word.globalMatch(QString::fromUtf8(tool.readAllStandardOutput()));
         it.hasNext();) {
        const auto m = it.next();
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({m.captured(5), QRectF(from, to)});
    }
    return words;
}

constexpr double kPointsPerMm = 72 / 25.4;

}  // namespace

TEST_F(PdfPerechenRendererTest, KeepsLongDesignatorsOnOneRowInsideTheirColumn) {
    const std::string design = dir.Write(
        "amp.kicad_sch", ModernSchematic("(comment 1 \"АБВГ.468157.001\")",
                                         {{"SW101", "ПКН"}, {"SW102", "ПКН"}, {"Y1", "16MHz"}}));
    const QStringList pages = ListPages(design);
    ASSERT_EQ(pages.size(), 1) << "is pdftotext (poppler-utils) installed?";
    EXPECT_TRUE(Has(pages[0], "SW101, SW102 +Переключатель ПКН +2\n")) << pages[0].toStdString();
    EXPECT_TRUE(Has(pages[0], "Y1 +Резонатор 16MHz +1\n"));
    EXPECT_TRUE(Has(pages[0], "АБВГ.468157.001ПЭ3"));
    int seen = 0;
    for (const Word& word : PdfWords(design.substr(0, design.rfind('.')) + " ПЭ3.pdf")) {
        if (!word.text.startsWith(QStringLiteral("SW10"))) continue;
        ++seen;
        // Narrower letters of the usual height, within the 20 mm column from 20 mm.
        EXPECT_GE(word.box.left(), 20 * kPointsPerMm) << word.text.toStdString();
        EXPECT_LE(word.box.right(), 40 * kPointsPerMm) << word.text.toStdString();
        EXPECT_GT(word.box.height(), 3.5 * kPointsPerMm) << word.text.toStdString();
    }
    EXPECT_EQ(seen, 2);
}

TEST_F(PdfPerechenRendererTest, FillsTheTitleBlockFromKicadsNineComments) {
    const std::string design = dir.Write(
        "amp.kicad_sch",
        ModernSchematic("(title \"${PROJECTNAME} ${NONE}\") (rev \"О1\") (date \"2024-08-27\") "
                        "(comment 1 \"~\") (comment 2 \"Иванов\") (comment 5 \"Кузнецов\") "
                        "(comment 6 \"Смирнов\") (comment 7 \"АБВГ.000\")",
                        {{"R1", "10k"}}));
    const QStringList pages = ListPages(design);
    ASSERT_EQ(pages.size(), 1) << "is pdftotext (poppler-utils) installed?";
    const QString& page = pages[0];
    for (const char* text : {"Разраб. +Иванов +27.08.24", "Т. контр. +Кузнецов",
                             "Н. контр. +Смирнов", "О1", "АБВГ.000", "amp \\$\\{NONE\\}"}) {
        EXPECT_TRUE(Has(page, text)) << text << "\n" << page.toStdString();
    }
    EXPECT_FALSE(page.contains(QStringLiteral("ПЭ3"))) << "no designation, no document code";
}

TEST_F(PdfPerechenRendererTest, ListsTheFixtureDesignUnderItsTitleBlock) {
    const std::string design =
        dir.Write("board.sch", TempDir::Read(KORVINTA_TEST_DATA "/perechen/board.sch"));
    const QStringList pages = ListPages(design);
    ASSERT_EQ(pages.size(), 1) << "is pdftotext (poppler-utils) installed?";
    const QString& page = pages[0];
    // Groups in the order of their codes, headings over those of two lines or more, runs of
    // consecutive numbers of one name on one line with their count, names and notes from fields.
    for (const char* line : {
             "C1, C2 +Конденсатор 100n +2 +X7R\n",
             "\n +Резисторы\n",
             "R1\\.\\.\\.R4 +Резистор Р1-12-0,125-10 кОм ±5% +4\n",
             "R5, R6 +1k +2\n",
             "R7 +Резистор Р1-12-0,125-10 кОм ±5% +1 +Подбирают при\n",
             "TP1 +Контрольная точка TestPoint +1\n",
             "U1 +Микросхема LM358DR +1\n",
             "\n +Диоды\n",
             "VD1 +1N4148 +1\n",
         }) {
        EXPECT_TRUE(Has(page, line)) << line << page.toStdString();
    }
    EXPECT_LT(page.indexOf("C1, C2"), page.indexOf("Резисторы"));
    EXPECT_LT(page.indexOf("U1 "), page.indexOf("Диоды"));
    EXPECT_FALSE(Has(page, "Конденсаторы|Микросхемы"));
    // Title block form 2: the schematic's texts as KiCad's ЕСКД frames place them.
    for (const char* text : {"АБВГ.468157.001ПЭ3", "Усилитель", "Перечень элементов", "ООО Завод",
                             "Разраб. +Иванов", "Пров\\.\\s+(Т\\. контр\\.\\s+)?Сидоров",
                             "Утв. +Петров", "Листов\n", "Перв. примен.", "Инв. № подл."}) {
        EXPECT_TRUE(Has(page, text)) << text;
    }
}

TEST_F(PdfPerechenRendererTest, FillsTwentyNineRowsOnTheFirstSheetAndThirtyTwoOnTheNext) {
    const std::string longName = "Резистор С2-29В-0,125-1 кОм ±0,1% -1,0-А ОЖ0.467.130 ТУ " +
                                 std::string("с выводами длиной не менее 20 мм ") +
                                 "для автоматического монтажа на плату в ленте";
    struct Case {
        int resistors;
        std::string lastName;
        int pages;
        const char* lastPageStart;
    };
    // A heading and a line per resistor; a name of several lines stays on one sheet.
    const Case cases[] = {
        {60, "", 2, "R29 "},
        {61, "", 3, "R61 "},
        {58, longName, 3, "R58 +Резистор"},
        {28, "", 1, "R1 "},
    };
    for (const Case& test : cases) {
        const QStringList pages =
            ListPages(dir.Write("r.sch", Resistors(test.resistors, test.lastName)));
        ASSERT_EQ(pages.size(), test.pages) << test.resistors;
        const QString& last = pages.back();
        EXPECT_TRUE(Has(last, test.lastPageStart)) << test.resistors << last.toStdString();
        if (test.pages > 1) {
            // Form 2a: the sheet's number beside the designation, no name graph.
            EXPECT_TRUE(Has(last, QString("ПЭ3 +%1\n").arg(test.pages).toUtf8().constData()));
            EXPECT_FALSE(last.contains(QStringLiteral("Перечень элементов")));
            EXPECT_TRUE(Has(pages[0], QString(" 1 +%1\n").arg(test.pages).toUtf8().constData()));
        }
        if (!test.lastName.empty()) {
            for (const QString& word : QString::fromStdString(test.lastName).split(' '))
                EXPECT_TRUE(last.contains(word)) << word.toStdString();
        }
    }
}

TEST_F(PdfPerechenRendererTest, CopiesAsTheTextDrawn) {
    const PdfLayout layout =
        ListLayout(dir.Write("board.sch", TempDir::Read(KORVINTA_TEST_DATA "/perechen/board.sch")));
    ASSERT_EQ(layout.pages.size(), 1u) << "is python3-pdfminer installed?";
    const QString& text = layout.pages[0].text;
    for (const char* shown : {"Перечень элементов", "Резистор Р1-12-0,125-10 кОм ±5%",
                              "Подбирают при", "Разраб.", "ООО Завод"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    }
    // Each glyph maps to the letter drawn, none to a TAB or another control character.
    for (const PdfLayout::Glyph& glyph : layout.pages[0].glyphs) {
        for (QChar c : glyph.text) EXPECT_GE(c.unicode(), 0x20) << int(c.unicode());
    }
}

TEST_F(PdfPerechenRendererTest, SetsEveryTextInAStandardSizeInsideItsBox) {
    const QString developer = QStringLiteral("Константинопольский-Преображенский");
    std::string organisation;
    while (organisation.size() < 600) organisation += "Научно-производственное объединение ";
    const std::string title =
        "Блок управления приводом заслонки вентиляционной установки с дистанционным пультом";
    const PdfLayout layout = ListLayout(dir.Write(
        "t.sch", Resistors(1, "", TitleBlockLines(title, organisation, developer.toStdString()))));
    ASSERT_EQ(layout.pages.size(), 1u) << "is python3-pdfminer installed?";
    const PdfLayout::Page& page = layout.pages[0];
    // ГОСТ 2.304's sizes: 2.5 mm in the title block's cells, 3.5 mm in the table, a text too long
    // for its cell narrower instead of smaller.
    const double label = Size(page, QStringLiteral("Дата"));
    const double table = Size(page, QStringLiteral("Наименование"));
    EXPECT_NEAR(label / table, 2.5 / 3.5, 0.01);
    for (const QString& text :
         {QStringLiteral("Изм."), QStringLiteral("Разраб."), developer, QStringLiteral("Листов")})
        EXPECT_NEAR(Size(page, text), label, 0.01 * label) << text.toStdString();
    for (const QString& text :
         {QStringLiteral("Поз.обозна-чение"), QStringLiteral("Кол."), QStringLiteral("Примечание")})
        EXPECT_NEAR(Size(page, text), table, 0.01 * table) << text.toStdString();
    EXPECT_TRUE(QRectF(QPointF(37, 267), QPointF(60, 272))
                    .contains(PdfLayout::Bounds(PdfLayout::Find(page, developer))));
    EXPECT_TRUE(QRectF(QPointF(85, 267), QPointF(155, 292))
                    .contains(PdfLayout::Bounds(
                        PdfLayout::Find(page, QStringLiteral("Перечень элементов")))));
    EXPECT_EQ(GlyphsOnLines(page), QString());
}

TEST_F(PdfPerechenRendererTest, EndsTheTableOnTheTitleBlockOfLaterSheets) {
    const PdfLayout layout = ListLayout(dir.Write("r.sch", Resistors(61, "")));
    ASSERT_EQ(layout.pages.size(), 3u) << "is python3-pdfminer installed?";
    // 32 rows of 8 mm under the 15 mm header end 1 mm above form 2a (top at 277 mm): the last
    // row takes that strip rather than a second line above the form's.
    int lastRowLines = 0;
    int blockLines = 0;
    for (const QRectF& line : layout.pages[1].lines) {
        if (line.height() > 0.01 || line.width() < 180) continue;
        if (line.top() > 268.5 && line.top() < 276.9) ++lastRowLines;
        if (std::abs(line.top() - 277) < 0.1) ++blockLines;
    }
    EXPECT_EQ(lastRowLines, 0);
    EXPECT_EQ(blockLines, 1);
}

TEST_F(PdfPerechenRendererTest, DrawsTheSameDocumentOnAMachineWithoutFonts) {
    const std::string board = TempDir::Read(KORVINTA_TEST_DATA "/perechen/board.sch");
    std::vector<PdfLayout> layouts;
    for (const bool withoutFonts : {false, true}) {
        const std::string name = withoutFonts ? "bare" : "usual";
        dir.Write(name + "/board.sch", board);
        const QString folder = QString::fromStdString(dir / name);
        if (!RunCli(folder, {QStringLiteral("--perechen"), folder + "/board.sch"}, withoutFonts))
            GTEST_SKIP() << "no mount namespace here to hide the machine's fonts in";
        layouts.push_back(PdfLayout::Read((folder + "/board ПЭ3.pdf").toStdString()));
    }
    ASSERT_EQ(layouts[0].pages.size(), 1u) << "is python3-pdfminer installed?";
    ASSERT_EQ(layouts[1].pages.size(), 1u);
    EXPECT_TRUE(layouts[1].pages[0].text.contains(QStringLiteral("Перечень элементов")));
    const auto& usual = layouts[0].pages[0].glyphs;
    const auto& bare = layouts[1].pages[0].glyphs;
    ASSERT_EQ(usual.size(), bare.size());
    for (std::size_t i = 0; i < usual.size(); ++i) {
        EXPECT_EQ(usual[i].text, bare[i].text) << i;
        EXPECT_EQ(usual[i].box, bare[i].box) << usual[i].text.toStdString();
    }
}

TEST_F(PdfPerechenRendererTest, WritesAnArchiveFileNamingTheDocumentAndItsAuthor) {
    const PdfLayout layout =
        ListLayout(dir.Write("board.sch", TempDir::Read(KORVINTA_TEST_DATA "/perechen/board.sch")));
    ASSERT_EQ(layout.pages.size(), 1u) << "is python3-pdfminer installed?";
    EXPECT_EQ(layout.version, QStringLiteral("%PDF-1.4"));
    // The XMP metadata: well formed, PDF/A-1b, saying again what the information dictionary says.
    QXmlStreamReader xml(layout.xmp);
    QMap<QString, QStringList> values;
    QString element;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) element = xml.qualifiedName().toString();
        if (xml.isCharacters() && !xml.isWhitespace()) values[element] << xml.text().toString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(values["pdfaid:part"], QStringList{"1"});
    EXPECT_EQ(values["pdfaid:conformance"], QStringList{"B"});
    EXPECT_EQ(values["rdf:li"], (QStringList{"АБВГ.468157.001ПЭ3 Усилитель", "Иванов"}));
    EXPECT_EQ(values["dc:identifier"], QStringList{"АБВГ.468157.001ПЭ3"});
    EXPECT_EQ(layout.info["Title"].toString(), QStringLiteral("АБВГ.468157.001ПЭ3 Усилитель"));
    EXPECT_EQ(layout.info["Creator"].toString(), values["xmp:CreatorTool"].value(0));
    EXPECT_EQ(layout.info["Producer"].toString(), values["pdf:Producer"].value(0));
    // D:20261215222941Z and 2026-12-15T22:29:41Z name the same second.
    const QString created = layout.info["CreationDate"].toString();
    const QString xmpCreated = values["xmp:CreateDate"].value(0);
    EXPECT_EQ(created.mid(2, 14), QString(xmpCreated).remove(QRegularExpression("[-T:]")).left(14))
        << created.toStdString() << " " << xmpCreated.toStdString();
}

TEST_F(PdfPerechenRendererTest, EndsOnAChangeRecordSheetWhenAsked) {
    dir.Write("board.sch", TempDir::Read(KORVINTA_TEST_DATA "/perechen/board.sch"));
    const QString folder = QString::fromStdString(dir / "");
    ASSERT_TRUE(RunCli(folder,
                       {QStringLiteral("--perechen"), QStringLiteral("--change-sheet"),
                        QString::fromStdString(dir / "board.sch")},
                       false));
    const PdfLayout layout = PdfLayout::Read(dir / "board ПЭ3.pdf");
    ASSERT_EQ(layout.pages.size(), 2u) << "is python3-pdfminer installed?";
    // Numbered with the list's sheets: «Лист» 1 of «Листов» 2, then form 2a's number 2.
    EXPECT_TRUE(Has(PdfPages(PdfText(dir / "board ПЭ3.pdf")).value(0), " 1 +2\n"));
    const PdfLayout::Page& sheet = layout.pages[1];
    for (const char* text : {"Лист регистрации изменений", "Номера листов (страниц)", "изменен-",
                             "аннули-", "Всего", "Входящий", "Подп.", "АБВГ.468157.001ПЭ3"})
        EXPECT_FALSE(PdfLayout::Find(sheet, QString::fromUtf8(text)).empty()) << text;
    EXPECT_FALSE(PdfLayout::Find(sheet, QStringLiteral("Лист2")).empty());
    // ГОСТ 2.503's columns run from the header down to form 2a, 29 rows of 8 mm between.
    int columns = 0;
    int rows = 0;
    for (const QRectF& line : sheet.lines) {
        if (line.width() < 0.01 && std::abs(line.bottom() - 277) < 0.1 && line.top() < 46)
            ++columns;
        if (line.height() < 0.01 && line.width() > 184 && line.top() > 45.1 && line.top() < 276.9)
            ++rows;
    }
    EXPECT_EQ(columns, 9);
    EXPECT_EQ(rows, 28);
}

// Glyphs and lines of a page in the order of their places, whatever order they were drawn in.
std::vector<std::pair<QString, QRectF>> Placed(const PdfLayout::Page& page) {
    std::vector<std::pair<QString, QRectF>> placed;
    for (const PdfLayout::Glyph& glyph : page.glyphs) placed.emplace_back(glyph.text, glyph.box);
    for (const QRectF& line : page.lines) placed.emplace_back(QStringLiteral("line"), line);
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        const auto key = [](const auto& item) {
            return std::make_tuple(std::lround(item.second.top() * 10),
                                   std::lround(item.second.left() * 10), item.first,
                                   std::lround(item.second.bottom() * 10));
        };
        return key(a) < key(b);
    });
    return placed;
}

TEST_F(PdfPerechenRendererTest, WritesTheListAsQtsWriterDrawsIt) {
    // Two sheets of form 2a after the first, and the change record sheet.
    options.changeSheet = true;
    std::string design = Resistors(70, "Резистор Р1-12-0,125-10 кОм ±5%");
    design.insert(design.find("$EndDescr"), "Title \"Усилитель\"\nComp \"ООО Завод\"\n");
    const std::string path = dir.Write("r.sch", design);
    PdfPerechenRenderer qtOnly(PdfPerechenRenderer::Writer::kQtOnly);
    const PdfLayout byQt = LayoutBy(qtOnly, path);
    const PdfLayout own = LayoutBy(renderer, path);
    ASSERT_EQ(byQt.pages.size(), 4u) << "is python3-pdfminer installed?";
    ASSERT_EQ(own.pages.size(), byQt.pages.size());
    EXPECT_EQ(own.info["Producer"].toString(), QStringLiteral("Korvinta"));
    for (std::size_t page = 0; page < own.pages.size(); ++page) {
        const auto expected = Placed(byQt.pages[page]);
        const auto found = Placed(own.pages[page]);
        ASSERT_EQ(found.size(), expected.size()) << "page " << page;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const auto& [text, box] = found[i];
            EXPECT_EQ(text, expected[i].first) << "page " << page << " at " << i;
            for (const auto& [a, b] :
                 {std::pair(box.topLeft(), expected[i].second.topLeft()),
                  std::pair(box.bottomRight(), expected[i].second.bottomRight())}) {
                EXPECT_NEAR(a.x(), b.x(), 0.02) << text.toStdString() << " on page " << page;
                EXPECT_NEAR(a.y(), b.y(), 0.02) << text.toStdString() << " on page " << page;
            }
        }
    }
}

TEST_F(PdfPerechenRendererTest, CopiesBackEveryLetterItSets) {
    // Every printable ASCII letter and the Cyrillic alphabet, some of whose glyph numbers hold
    // the bytes of ( ) \\ and line breaks, and signs of the symbol blocks.
    const std::vector<std::string> values = {
        "!#$%&'()*+,-./0123",  "456789:;<=>?@ABCDEF", "GHIJKLMNOPQRSTUVWXY", "Z[]^_`abcdefghijk",
        "lmnopqrstuvwxyz{|}~", "АБВГДЕЁЖЗИЙКЛМНОПР",  "СТУФХЦЧШЩЪЫЬЭЮЯ",     "абвгдеёжзийклмнопр",
        "стуфхцчшщъыьэюя",     "№µΩ±°…‰€→≈"};
    std::vector<std::pair<std::string, std::string>> parts;
    for (std::size_t i = 0; i < values.size(); ++i)
        parts.emplace_back("X" + std::to_string(i + 1), values[i]);
    parts.emplace_back("X11", "a\\\\b\\\"c");  // escaped in the file: a\\b\"c
    const PdfLayout layout =
        ListLayout(dir.Write("l.kicad_sch", ModernSchematic("(comment 1 \"А.1\")", parts)));
    ASSERT_EQ(layout.pages.size(), 1u) << "is python3-pdfminer installed?";
    EXPECT_EQ(layout.info["Producer"].toString(), QStringLiteral("Korvinta"));
    QString text = layout.pages[0].text;
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const std::string& value : values)
        EXPECT_TRUE(text.contains(QString::fromStdString(value))) << value;
    EXPECT_TRUE(text.contains(QStringLiteral("a\\b\"c"))) << text.toStdString();
}

TEST_F(PdfPerechenRendererTest, LeavesLettersToShapeToQtsWriter) {
    // A combining accent and Arabic, which must be set with their neighbours.
    const PdfLayout layout = ListLayout(dir.Write(
        "s.kicad_sch",
        ModernSchematic("(comment 1 \"А.1\")", {{"R1", "Cafe\u0301"}, {"R2", "مقاومة"}})));
    ASSERT_EQ(layout.pages.size(), 1u) << "is python3-pdfminer installed?";
    EXPECT_TRUE(layout.info["Producer"].toString().startsWith(QStringLiteral("Qt ")));
    EXPECT_TRUE(layout.pages[0].text.contains(QStringLiteral("Caf")));
}

int main(int argc, char** argv) {
    // Drawing needs a platform; none to show on.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
