#include "PdfPerechenRenderer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>

#include "PartsListDocument.h"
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
    static bool Has(const QString& page, const char* pattern) {
        return page.contains(QRegularExpression(QString::fromUtf8(pattern)));
    }

    TempDir dir;
    RecordingSink sink;
    EngineOptions options;
    PdfPerechenRenderer renderer;
};

// A KiCad 5 schematic of resistors R1, R2... of values v1, v2..., the last one named by a field.
std::string Resistors(int count, const std::string& lastName) {
    std::string text =
        "EESchema Schematic File Version 4\n$Descr A4 11693 8268\nComment1 \"АБВГ.1\"\n"
        "$EndDescr\n";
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

int main(int argc, char** argv) {
    // Drawing needs a platform; none to show on.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
