#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <random>

#include "BenchRuns.h"
#include "DesignGenerator.h"
#include "PartsTable.h"
#include "TableFinisher.h"

// One generated design per size, kept for the whole run.
const std::filesystem::path& Design(int components) {
    static std::map<int, std::filesystem::path> designs;
    auto& path = designs[components];
    if (path.empty()) {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("korvinta-bench-" + std::to_string(components));
        std::filesystem::remove_all(folder);
        path = DesignGenerator::Write(folder, components);
    }
    return path;
}

// One tie-heavy design per kind and size, kept for the whole run.
const std::filesystem::path& TieDesign(DesignGenerator::Ties ties, int components) {
    static std::map<std::pair<DesignGenerator::Ties, int>, std::filesystem::path> designs;
    auto& path = designs[{ties, components}];
    if (path.empty()) {
        const auto folder =
            std::filesystem::temp_directory_path() /
            ("korvinta-bench-ties" + std::to_string(int(ties)) + "-" + std::to_string(components));
        std::filesystem::remove_all(folder);
        path = DesignGenerator::WriteTies(folder, ties, components);
    }
    return path;
}

namespace {

void Baseline(benchmark::State& state) {
    ReadLines(state, DesignGenerator::FilesRead(Design(int(state.range(0))).parent_path()));
}

void ProcessFile(benchmark::State& state) {
    ProcessDesign(state, Design(int(state.range(0))), {});
}
void ProcessFileWithoutMerging(benchmark::State& state) {
    ProcessDesign(state, Design(int(state.range(0))), WithoutMerging());
}
// Rows split by footprint and by two fields shown as extra columns: every field line is read.
void ProcessFileWithAllOptions(benchmark::State& state) {
    ProcessDesign(state, Design(int(state.range(0))), AllFieldOptions("Manufacturer PN;Datasheet"));
}

// A whole run over a tie-heavy design (size range(0)), with both sorts on when range(1) is 1, on
// with numbers compared by value when it is 2, and off when it is 0: the sorts' share of the run.
void ProcessTies(benchmark::State& state, DesignGenerator::Ties ties,
                 korvinta::EngineOptions options) {
    options.sortDesignators = options.sortByColumn = state.range(1) != 0;
    options.naturalOrder = state.range(1) == 2;
    ProcessDesign(state, TieDesign(ties, int(state.range(0))), options);
}

// Without merging, the four rows of each four-unit part tie on the designator column.
void FourUnitPartsWithoutMerging(benchmark::State& state) {
    ProcessTies(state, DesignGenerator::Ties::kFourUnitParts, WithoutMerging());
}

// Default options: one row whose designators tie in fours on their numbers.
void FourLettersPerNumber(benchmark::State& state) {
    ProcessTies(state, DesignGenerator::Ties::kFourLettersPerNumber, {});
}

// Without merging, sorted by the name column, where about sqrt(n) rows share each name.
void FewValuesByNameWithoutMerging(benchmark::State& state) {
    korvinta::EngineOptions options = WithoutMerging();
    options.sortColumn = 1;
    ProcessTies(state, DesignGenerator::Ties::kFewValues, options);
}

void TieCases(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"n", "sort"})
        ->ArgsProduct({{10000, 100000, 1000000}, {0, 1, 2}})
        ->Unit(benchmark::kMillisecond);
}

void SortDesignators(benchmark::State& state) {
    const bool ties = state.range(0) != 0;
    std::mt19937 random(7);
    std::string list;
    for (int i = 0; i < 10000; ++i) {
        const int number = ties ? int(random() % 2000) : int((i * 7919) % 10007);
        list += (i % 2 ? "R" : "C") + std::to_string(number) + ", ";
    }
    korvinta::PartsTable table;
    const int row = table.AppendRow();
    for (auto _ : state) {
        table.SetCell(2, row, list);
        korvinta::TableFinisher(table).SortDesignators();
    }
}

void SortRowsByColumn(benchmark::State& state) {
    std::mt19937 random(11);
    korvinta::PartsTable table;
    for (int i = 0; i < 10000; ++i) {
        const int row = table.AppendRow();
        table.SetCell(0, row, "value " + std::to_string(random() % 100000));
        table.SetCell(1, row, std::to_string(1 + random() % 40));
        table.SetCell(2, row, "R" + std::to_string(random() % 100000) + ", R7");
    }
    const korvinta::PartsTable unsorted = table;
    for (auto _ : state) {
        state.PauseTiming();
        table = unsorted;
        state.ResumeTiming();
        korvinta::TableFinisher(table).SortRowsByColumn(int(state.range(0)));
    }
}

}  // namespace

BENCHMARK(Baseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ProcessFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ProcessFileWithoutMerging)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ProcessFileWithAllOptions)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FourUnitPartsWithoutMerging)->Apply(TieCases);
BENCHMARK(FourLettersPerNumber)->Apply(TieCases);
BENCHMARK(FewValuesByNameWithoutMerging)->Apply(TieCases);
BENCHMARK(SortDesignators)->ArgName("ties")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SortRowsByColumn)->ArgName("column")->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
