#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchRuns.h"
#include "DesignGenerator.h"
#include "PartsListDocument.h"
#include "PartsTable.h"
#include "RecordingSink.h"

const std::filesystem::path& ModernDesign(int components);

namespace {

// A line of /proc/self/status such as "VmHWM:     1234 kB", in bytes.
long long StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string name;
    long long kb = 0;
    while (status >> name) {
        if (name == key + ":" && status >> kb) return kb * 1024;
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

// How far one run, on a document of its own, takes the resident memory above where it stood:
// the memory freed by earlier cases is given back first, and the kernel's peak is reset.
long long PeakGrowthOfRun(const std::filesystem::path& design) {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long long before = StatusBytes("VmRSS");
    {
        RecordingSink sink;
        korvinta::PartsListDocument document;
        document.Process({Utf8(design), {}, sink});
    }
    return StatusBytes("VmHWM") - before;
}

// A design with no parts at all: a root of the same format holding nothing.
std::filesystem::path EmptyDesign(bool modern) {
    const auto folder = std::filesystem::temp_directory_path() / "korvinta-bench-empty";
    std::filesystem::create_directories(folder);
    if (modern) {
        std::ofstream(folder / "empty.kicad_sch", std::ios::binary)
            << "(kicad_sch\n\t(version 20231120)\n\t(generator \"eeschema\")\n\t(uuid "
               "\"10000000-0000-4000-8000-000000000001\")\n\t(paper \"A3\")\n)\n";
        return folder / "empty.kicad_sch";
    }
    std::ofstream(folder / "empty.sch", std::ios::binary)
        << "EESchema Schematic File Version 4\n$Descr A3 16535 11693\n$EndDescr\n$EndSCHEMATC\n";
    return folder / "empty.sch";
}

// Peak memory per part of a default run, above a run over an empty design of the same format;
// range(0) is the number of components, range(1) 1 for the KiCad 8 design.
void PeakMemory(benchmark::State& state) {
    const bool modern = state.range(1) != 0;
    const int components = int(state.range(0));
    const auto& design = modern ? ModernDesign(components) : Design(components);
    long long growth = 0;
    for (auto _ : state) {
        growth = PeakGrowthOfRun(design) - PeakGrowthOfRun(EmptyDesign(modern));
    }
    state.counters["bytes per part"] = double(growth) / components;
}

}  // namespace

BENCHMARK(PeakMemory)
    ->ArgNames({"n", "modern"})
    ->ArgsProduct({{100000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
