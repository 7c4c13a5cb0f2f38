#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPixmap>
#include <filesystem>

#include "BenchRuns.h"
#include "DesignGenerator.h"
#include "DialogSeam.h"
#include "PartsGrid.h"
#include "PartsListDocument.h"
#include "PartsTable.h"
#include "PartsTableModel.h"
#include "TForm1.h"

namespace {

// The window's grid showing a large finished table: model reset and the first paint.
void GridShowsTable(benchmark::State& state) {
    korvinta::PartsTable table;
    for (int i = 0; i < state.range(0); ++i) {
        const int row = table.AppendRow();
        table.SetCell(0, row, "Значение " + std::to_string(i));
        table.SetCell(1, row, std::to_string(1 + i % 40));
        table.SetCell(2, row, "R" + std::to_string(i) + ", R" + std::to_string(i + 100000));
    }
    korvinta::PartsTableModel model(table);
    korvinta::PartsGrid grid;
    grid.resize(870, 420);
    grid.setModel(&model);
    for (auto _ : state) {
        model.Refresh();
        benchmark::DoNotOptimize(grid.grab());
    }
}

class DialogsAnsweringNo : public korvinta::DialogSeam {
public:
    int Exec(QDialog&) override { return QMessageBox::No; }
    void OpenUrl(const QUrl&) override {}
};

// A 100,000-row table whose designator cells hold about 500 characters each, as a design of few
// values and many parts gives without merging, painted in a grid of the window's size: the cells
// shown are cut to their columns.
korvinta::PartsTable LongCellTable() {
    korvinta::PartsTable table;
    for (int i = 0; i < 100000; ++i) {
        const int row = table.AppendRow();
        table.SetCell(0, row, "Значение " + std::to_string(i % 300));
        table.SetCell(1, row, std::to_string(90 + i % 40));
        std::string designators;
        for (int n = 0; n < 90; ++n) designators += "R" + std::to_string(i + n * 1000) + ", ";
        table.SetCell(2, row, designators);
    }
    return table;
}

void GridPaintsLongCells(benchmark::State& state) {
    korvinta::PartsTable table = LongCellTable();
    korvinta::PartsTableModel model(table);
    korvinta::PartsGrid grid;
    grid.resize(870, 420);
    grid.setModel(&model);
    for (auto _ : state) benchmark::DoNotOptimize(grid.grab());
}

// Header clicks on a 100,000-row table, one row per component and about 316 rows to a name, each
// on the next of the three columns: the sort of the keys a click builds, and the repaint.
void GridHeaderClick(benchmark::State& state) {
    const auto design =
        QString::fromStdString(Utf8(TieDesign(DesignGenerator::Ties::kFewValues, 100000)));
    DialogsAnsweringNo dialogs;
    korvinta::PartsListDocument document;
    korvinta::TForm1 form(dialogs, document,
                          Utf8(std::filesystem::temp_directory_path() / "korvinta-bench.ini"));
    form.findChild<QCheckBox*>("CheckBox1")->setChecked(false);  // one row per component
    form.show();
    form.ProcessFile(design);
    auto* grid = form.findChild<korvinta::PartsGrid*>("StringGrid4");
    QCoreApplication::processEvents();
    int column = 0;
    for (auto _ : state) {
        emit grid->HeaderClicked(column);
        column = (column + 1) % 3;
        benchmark::DoNotOptimize(grid->grab());
    }
    state.counters["rows"] = grid->model()->rowCount();
}

// The window's «Сгенерировать спецификацию» on a 100,000-row table after «Название» was dragged to
// the last column, so that the rows sort by names shared by about 316 rows each: from the menu
// action to the repainted grid. With range(0) at 0, both sorts are off.
void GridGenerateAfterColumnMove(benchmark::State& state) {
    const auto design =
        QString::fromStdString(Utf8(TieDesign(DesignGenerator::Ties::kFewValues, 100000)));
    DialogsAnsweringNo dialogs;
    korvinta::PartsListDocument document;
    korvinta::TForm1 form(dialogs, document,
                          Utf8(std::filesystem::temp_directory_path() / "korvinta-bench.ini"));
    auto check = [&](const char* name, bool on) {
        form.findChild<QCheckBox*>(name)->setChecked(on);
    };
    check("CheckBox1", false);  // one row per component
    check("CheckBox8", false);
    form.show();
    auto* grid = form.findChild<korvinta::PartsGrid*>("StringGrid4");
    auto* generate = form.findChild<QAction*>("MenuItem7");
    for (auto _ : state) {
        state.PauseTiming();
        check("CheckBox2", false);
        check("CheckBox4", false);
        form.SetLastFile(design);
        form.ProcessFile(design);
        grid->horizontalHeader()->moveSection(0, 2);
        check("CheckBox2", state.range(0) != 0);
        check("CheckBox4", state.range(0) != 0);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        generate->trigger();
        benchmark::DoNotOptimize(grid->grab());
    }
    state.counters["rows"] = grid->model()->rowCount();
}

// A default run through the window's own path: the options read from the settings page, the run on
// its document, the log, the end-of-run question (answered No) and the grid's refresh. Compare
// with ProcessFile, the same run on a document alone.
void WindowProcessFile(benchmark::State& state) {
    const auto design = QString::fromStdString(Utf8(Design(int(state.range(0)))));
    DialogsAnsweringNo dialogs;
    korvinta::PartsListDocument document;
    // A settings file of its own, none at the start: the default options.
    const auto settings = std::filesystem::temp_directory_path() / "korvinta-bench-default.ini";
    std::filesystem::remove(settings);
    korvinta::TForm1 form(dialogs, document, Utf8(settings));
    for (auto _ : state) form.ProcessFile(design);
    state.counters["rows"] = document.Table().RowCount() - 1;
}

}  // namespace

BENCHMARK(WindowProcessFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(GridGenerateAfterColumnMove)
    ->ArgName("sort")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(GridShowsTable)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(GridPaintsLongCells)->Unit(benchmark::kMillisecond);
BENCHMARK(GridHeaderClick)->Unit(benchmark::kMillisecond);
