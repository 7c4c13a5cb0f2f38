#include "PdfPerechenRenderer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegularExpression>

#include "PartsTable.h"
#include "PdfText.h"
#include "PerechenBuilder.h"
#include "TempDir.h"

using namespace korvinta;

namespace {

// The rendered document's text, by `pdftotext -layout`.
QStringList RenderedPages(const PartsTable& table, const TitleBlock& block) {
    PdfPerechenRenderer renderer;
    const PerechenDocument document =
        PerechenBuilder("Наименование", {}).Build(table, block, [&](std::string_view text) {
            return renderer.TextWidth(text);
        });
    TempDir dir;
    const std::string path = dir.Write("list.pdf", renderer.Render(document));
    return PdfPages(PdfText(path));
}

}  // namespace

TEST(PdfPerechenRendererTest, DrawsTheFormsWithTheTitleBlockTextsAndSheetNumbers) {
    PartsTable table;
    table.SetExtraColumns({"Наименование"});
    const std::string longName =
        "Резистор Р1-12-0,125-10 кОм ±5% А-Д ОЖ0.467.180 ТУ, с выводами длиной не менее 20 мм, "
        "в ленте, для автоматического монтажа на плату";
    for (int n = 1; n <= 40; ++n) {
        const int row = table.AppendRow();
        table.SetCell(0, row, "v" + std::to_string(n));
        table.SetCell(2, row, "R" + std::to_string(n));
        if (n == 2) table.SetCell(3, row, longName);
    }
    const TitleBlock block{
        "Усилитель", "Завод", {"АБВГ.468157.001Э3", "Иванов", "Сидоров", "Петров"}};
    const QStringList pages = RenderedPages(table, block);
    ASSERT_EQ(pages.size(), 2) << "pdftotext (poppler-utils) missing?";
    const QString first = pages[0];
    for (const char* text :
         {"Поз.", "Наименование", "Кол.", "Примечание", "Резисторы", "Перечень элементов",
          "Усилитель", "АБВГ.468157.001ПЭ3", "Завод", "Иванов", "Сидоров", "Петров", "Разраб.",
          "Утв.", "Листов", "Инв. № подл.", "Перв. примен."}) {
        EXPECT_TRUE(first.contains(QString::fromUtf8(text))) << text;
    }
    // The long name wraps into the rows below, none of it cut.
    const QString simplified = first.simplified();
    for (const QString& word : QString::fromStdString(longName).split(' '))
        EXPECT_TRUE(simplified.contains(word)) << word.toStdString();
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("\\bR2 +Резистор"))));
    // «Лист» 1 of «Листов» 2, on the line below those labels.
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral(" 1 +2\n"))));
    // Form 2a: the designation and the sheet's number, no name; the short margin graphs.
    const QString second = pages[1];
    EXPECT_TRUE(second.contains(QStringLiteral("АБВГ.468157.001ПЭ3")));
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("ПЭ3 +2\n"))));
    EXPECT_FALSE(second.contains(QStringLiteral("Перечень элементов")));
    EXPECT_FALSE(second.contains(QStringLiteral("Перв. примен.")));
    EXPECT_TRUE(second.contains(QStringLiteral("R40")));
}

int main(int argc, char** argv) {
    // Drawing needs a platform; none to show on.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
