#include <benchmark/benchmark.h>

#include <QHeaderView>
#include <QPixmap>

#include "PartsGrid.h"
#include "PartsTable.h"
#include "PartsTableModel.h"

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

}  // namespace

BENCHMARK(GridShowsTable)->Arg(100000)->Unit(benchmark::kMillisecond);
