#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

#include "DesignGenerator.h"
#include "ModernDesignGenerator.h"
#include "NullHost.h"
#include "PartsListEngine.h"
#include "PartsTable.h"
#include "TextLines.h"

// One generated KiCad 8 design per size, kept for the whole run.
const std::filesystem::path& ModernDesign(int components) {
    static std::map<int, std::filesystem::path> designs;
    auto& path = designs[components];
    if (path.empty()) {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("korvinta-bench-kicad8-" + std::to_string(components));
        std::filesystem::remove_all(folder);
        path = ModernDesignGenerator::Write(folder, components);
    }
    return path;
}

namespace {

void ModernBaseline(benchmark::State& state) {
    const auto files =
        ModernDesignGenerator::FilesRead(ModernDesign(int(state.range(0))).parent_path());
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const auto& file : files) {
            const korvinta::TextLines text = korvinta::TextLines::ReadFile(Utf8(file));
            std::string_view line;
            for (std::size_t offset = 0; text.NextLine(offset, line);) ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}

void ModernProcess(benchmark::State& state, bool merge, bool allOptions = false) {
    const std::string design = Utf8(ModernDesign(int(state.range(0))));
    NullHost host;
    host.options.mergeComponents = merge;
    if (allOptions) {  // rows split by footprint and by two properties shown as columns
        host.options.groupFootprint = true;
        host.options.extraFields = "MPN;Datasheet";
        host.options.groupFields = true;
    }
    korvinta::PartsTable table;
    for (auto _ : state) korvinta::PartsListEngine(host, table).ProcessFile(design);
    state.counters["rows"] = table.RowCount() - 1;
}

void ModernProcessFile(benchmark::State& state) {
    ModernProcess(state, true);
}
void ModernProcessFileWithoutMerging(benchmark::State& state) {
    ModernProcess(state, false);
}
void ModernProcessFileWithAllOptions(benchmark::State& state) {
    ModernProcess(state, true, true);
}

}  // namespace

BENCHMARK(ModernBaseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ModernProcessFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ModernProcessFileWithoutMerging)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ModernProcessFileWithAllOptions)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
