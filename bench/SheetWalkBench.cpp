#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BenchRuns.h"
#include "DesignGenerator.h"
#include "ModernDesignGenerator.h"

namespace {

// One generated design per kind and size, kept for the whole run.
const std::filesystem::path& SheetDesign(bool reused, int count) {
    static std::map<std::pair<bool, int>, std::filesystem::path> designs;
    auto& path = designs[{reused, count}];
    if (path.empty()) {
        const auto folder = std::filesystem::temp_directory_path() /
                            ((reused ? "korvinta-bench-reused-" : "korvinta-bench-sheets-") +
                             std::to_string(count));
        std::filesystem::remove_all(folder);
        path = reused ? ModernDesignGenerator::WriteReusedSheet(folder, count)
                      : DesignGenerator::WriteManySheets(folder, count);
    }
    return path;
}

// One KiCad 8 sheet file used range(0) times: the run must grow linearly with the uses.
void ReusedSheet(benchmark::State& state) {
    ProcessDesign(state, SheetDesign(true, int(state.range(0))), {});
    state.counters["per use"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// A root naming range(0) small legacy sheet files, against reading the same files.
void ManySmallSheets(benchmark::State& state) {
    ProcessDesign(state, SheetDesign(false, int(state.range(0))), {});
    state.counters["per file"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void ManySmallSheetsBaseline(benchmark::State& state) {
    const auto folder = SheetDesign(false, int(state.range(0))).parent_path();
    std::vector<std::filesystem::path> files{folder / "design.sch"};
    for (int i = 0; i < state.range(0); ++i)
        files.push_back(folder / ("sheet" + std::to_string(i) + ".sch"));
    ReadLines(state, files);
    state.counters["per file"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

const std::filesystem::path& VariantDesign() {
    static std::filesystem::path path;
    if (path.empty()) {
        const auto folder = std::filesystem::temp_directory_path() / "korvinta-bench-variants";
        std::filesystem::remove_all(folder);
        path = ModernDesignGenerator::WriteWithVariants(folder, 100000);
    }
    return path;
}

// A 100,000-part KiCad 10 design with three variants, listed as its default and as "Pro".
void VariantDesignDefault(benchmark::State& state) {
    ProcessDesign(state, VariantDesign(), {});
}
void VariantDesignPro(benchmark::State& state) {
    korvinta::EngineOptions options;
    options.variant = "Pro";
    ProcessDesign(state, VariantDesign(), options);
}

// 20,000 parts with three variant records each, naming one variant (range(0) 0) or 60,000
// (range(0) 1), the design's own variant listed: names are looked up for every record read.
void VariantNames(benchmark::State& state) {
    static std::map<bool, std::filesystem::path> designs;
    const bool many = state.range(0) != 0;
    auto& path = designs[many];
    if (path.empty()) {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("korvinta-bench-variant-names-" + std::to_string(int(many)));
        std::filesystem::remove_all(folder);
        path = ModernDesignGenerator::WriteWithVariantNames(folder, 22222, many);
    }
    ProcessDesign(state, path, {});
}

}  // namespace

BENCHMARK(VariantNames)->ArgName("many")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(VariantDesignDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(VariantDesignPro)->Unit(benchmark::kMillisecond);
BENCHMARK(ReusedSheet)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ManySmallSheets)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ManySmallSheetsBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
