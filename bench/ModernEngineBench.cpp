/*
 * Times the processing of generated KiCad 8 designs of 1000, 10000 and 100000 components with
 * default options, without merging and with all field options. A baseline that only reads the
 * files a run reads is timed beside them. ModernDesign writes each size once and returns the
 * cached path on every later call.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

#include "BenchRuns.h"
#include "ModernDesignGenerator.h"

// One generated KiCad 8 design per size, kept for the whole run.
const std::filesystem::path& ModernDesign(int components) {
    static std::map<int, std::filesystem::path> designs;
    // operator[] inserts an empty path on first lookup, so an empty path means the design is not
    // yet written; std::map references stay valid as other sizes are added.
    auto& path = designs[components];
    if (path.empty()) {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("korvinta-bench-kicad8-" + std::to_string(components));
        // Clears whatever an earlier run left in the folder before writing.
        std::filesystem::remove_all(folder);
        path = ModernDesignGenerator::Write(folder, components);
    }
    return path;
}

namespace {

void ModernBaseline(benchmark::State& state) {
    ReadLines(state,
              ModernDesignGenerator::FilesRead(ModernDesign(int(state.range(0))).parent_path()));
}

void ModernProcessFile(benchmark::State& state) {
    ProcessDesign(state, ModernDesign(int(state.range(0))), {});
}
void ModernProcessFileWithoutMerging(benchmark::State& state) {
    ProcessDesign(state, ModernDesign(int(state.range(0))), WithoutMerging());
}
// Rows split by footprint and by two properties shown as extra columns.
void ModernProcessFileWithAllOptions(benchmark::State& state) {
    ProcessDesign(state, ModernDesign(int(state.range(0))), AllFieldOptions("MPN;Datasheet"));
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
