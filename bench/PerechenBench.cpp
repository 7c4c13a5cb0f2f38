#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchRuns.h"
#include "PartsListDocument.h"
#include "PdfPerechenRenderer.h"
#include "RecordingSink.h"

const std::filesystem::path& Design(int components);

namespace {

// The run without merging, drawing the list of elements too: one line of the list per part.
// Set beside ProcessFileWithoutMerging of the same size, it gives the list's own cost.
void ListOfElementsWithoutMerging(benchmark::State& state) {
    korvinta::EngineOptions options = WithoutMerging();
    options.perechen = true;
    const std::string path = Utf8(Design(int(state.range(0))));
    RecordingSink sink;
    korvinta::PdfPerechenRenderer renderer;
    korvinta::PartsListDocument document;
    for (auto _ : state) {
        sink.log.clear();
        document.Process({path, options, sink, &renderer});
    }
    state.counters["rows"] = document.Table().RowCount() - 1;
}

}  // namespace

BENCHMARK(ListOfElementsWithoutMerging)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
