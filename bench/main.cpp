/*
 * Runs the benchmarks under a reporter that prints ratios between related cases after the usual
 * table, or, given one of four write options, only writes a design and prints its path.
 * RatioReporter stores wall time, CPU time and the bytes-per-part counter for each run as it is
 * reported. Finalize then pairs runs by name: processing against its baseline, list drawing and
 * all options against the plain run, and sorts on against sorts off. Pairs with a run missing are
 * skipped. Before measuring, main starts an offscreen Qt application and writes every design the
 * benchmarks use.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "DesignGenerator.h"
#include "ModernDesignGenerator.h"

namespace {

// Prints the usual table, then each processing case as a ratio to reading the same files.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median stands for the case.
        for (const Run& run : runs) {
            // The maps are keyed by run name, so a later report of the same case replaces an
            // earlier one, and aggregates other than the median never enter them.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            // Times are in each benchmark's own unit, milliseconds for every case these files
            // register, so the ratios are unitless.
            times_[run.run_name.str()] = run.GetAdjustedRealTime();
            cpuTimes_[run.run_name.str()] = run.GetAdjustedCPUTime();
            // Only runs that set this counter, such as PeakMemory, feed the memory section.
            const auto perPart = run.counters.find("bytes per part");
            if (perPart != run.counters.end()) bytesPerPart_[run.run_name.str()] = perPart->second;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatio to the baseline (reading and splitting the same files):\n");
        for (const char* family : {"", "Modern"}) {
            for (const char* size : {"1000", "10000", "100000"}) {
                // The empty family looks up names such as Baseline/1000 and the Modern family
                // names such as ModernBaseline/1000; a size with no baseline is skipped.
                const auto baseline = times_.find(std::string(family) + "Baseline/" + size);
                if (baseline == times_.end()) continue;
                for (const char* name : {"ProcessFile", "ProcessFileWithoutMerging"}) {
                    const auto run = times_.find(std::string(family) + name + "/" + size);
                    if (run == times_.end()) continue;
                    // A ratio of 3.00x means processing took three times as long as reading the
                    // same files.
                    std::printf("  %-32s %7s components: %6.2fx\n",
                                (family + std::string(name)).c_str(), size,
                                run->second / baseline->second);
                }
            }
        }
        std::printf("\nPeak memory of a default run above an empty one (resident):\n");
        // std::map iterates in name order, so the cases print sorted.
        for (const auto& [name, bytes] : bytesPerPart_) {
            std::printf("  %-40s %8.0f bytes per part\n", name.c_str(), bytes);
        }
        std::printf("\nThe list of elements drawn too, as a ratio to the same run without it"
                    " (wall, CPU):\n");
        for (const char* size : {"1000", "10000", "100000"}) {
            const std::string plain = std::string("ProcessFileWithoutMerging/") + size;
            const std::string list = std::string("ListOfElementsWithoutMerging/") + size;
            if (!times_.count(plain) || !times_.count(list)) continue;
            std::printf("  %-40s %6.2fx %6.2fx\n", list.c_str(), times_[list] / times_[plain],
                        cpuTimes_[list] / cpuTimes_[plain]);
        }
        std::printf("\nAll field options on, as a ratio to the default run (wall, CPU):\n");
        for (const char* family : {"", "Modern"}) {
            for (const char* size : {"1000", "10000", "100000"}) {
                const std::string plain = std::string(family) + "ProcessFile/" + size;
                const std::string all = std::string(family) + "ProcessFileWithAllOptions/" + size;
                if (!times_.count(plain) || !times_.count(all)) continue;
                std::printf("  %-40s %6.2fx %6.2fx\n", all.c_str(), times_[all] / times_[plain],
                            cpuTimes_[all] / cpuTimes_[plain]);
            }
        }
        // CPU time too: on a shared machine it swings less than the wall clock.
        std::printf(
            "\nTie-heavy runs, sorts on as a ratio to the same run with them off (wall, CPU):\n");
        for (const auto& [name, time] : times_) {
            // sort:1 the sorts as bytes, sort:2 with numbers by value
            std::size_t on = name.rfind("/sort:1");
            if (on == std::string::npos) on = name.rfind("/sort:2");
            // Accepts only names ending exactly in /sort:1 or /sort:2, both seven characters long,
            // and divides each by the same name ending in /sort:0.
            if (on == std::string::npos || on + 7 != name.size()) continue;
            const std::string offName = name.substr(0, on) + "/sort:0";
            const auto off = times_.find(offName);
            if (off == times_.end()) continue;
            std::printf("  %-52s %6.2fx %6.2fx\n", name.c_str(), time / off->second,
                        cpuTimes_[name] / cpuTimes_[offName]);
        }
        std::printf(
            "\nMany small sheets as a ratio to reading them, and one sheet's cost per use:\n");
        for (const char* files : {"1000", "10000"}) {
            const std::string run = std::string("ManySmallSheets/") + files;
            const std::string read = std::string("ManySmallSheetsBaseline/") + files;
            // Both sides of this ratio use CPU time.
            if (!cpuTimes_.count(run) || !cpuTimes_.count(read)) continue;
            std::printf("  %-36s %6.2fx (CPU)\n", run.c_str(), cpuTimes_[run] / cpuTimes_[read]);
        }
        for (const char* uses : {"1000", "3000", "10000"}) {
            const std::string run = std::string("ReusedSheet/") + uses;
            if (!cpuTimes_.count(run)) continue;
            // CPU milliseconds times 1000 over the uses give microseconds per use: 30 ms for 3000
            // uses prints 10.00.
            std::printf("  %-36s %8.2f us per use (CPU)\n", run.c_str(),
                        cpuTimes_[run] * 1000.0 / std::atof(uses));
        }
        if (cpuTimes_.count("VariantDesignDefault") && cpuTimes_.count("VariantDesignPro")) {
            std::printf("  %-36s %6.2fx the default run (CPU)\n", "VariantDesignPro",
                        cpuTimes_["VariantDesignPro"] / cpuTimes_["VariantDesignDefault"]);
        }
        // Divides the run with a name per record by the run that names a single variant.
        if (cpuTimes_.count("VariantNames/many:0") && cpuTimes_.count("VariantNames/many:1")) {
            std::printf("  %-36s %6.2fx one name (CPU)\n", "VariantNames/many:1",
                        cpuTimes_["VariantNames/many:1"] / cpuTimes_["VariantNames/many:0"]);
        }
        for (const auto& [name, time] : times_) {
            // rfind at position 0 tests for a prefix, so every case whose name starts with Sort or
            // Grid prints its plain wall time.
            if (name.rfind("Sort", 0) == 0 || name.rfind("Grid", 0) == 0) {
                std::printf("  %-36s %8.2f ms\n", name.c_str(), time);
            }
        }
    }

private:
    // Wall time per run name.
    std::map<std::string, double> times_;
    // CPU time per run name, read beside times_ to print the wall and CPU columns.
    std::map<std::string, double> cpuTimes_;
    // Filled only by runs that report a bytes per part counter.
    std::map<std::string, double> bytesPerPart_;
};

}  // namespace

// Defined in ModernEngineBench.cpp and needed here to write the designs before measuring.
const std::filesystem::path& ModernDesign(int components);

int main(int argc, char** argv) {
    // korvinta-bench --write-design FOLDER COMPONENTS: only writes a design, for measuring by hand.
    if (argc == 4 && std::strcmp(argv[1], "--write-design") == 0) {
        // std::atoi gives 0 for a count that is not a number, and the cast lets printf take the
        // UTF-8 path whether u8string yields char or char8_t.
        const auto design = DesignGenerator::Write(argv[2], std::atoi(argv[3])).u8string();
        std::printf("%s\n", reinterpret_cast<const char*>(design.c_str()));
        return 0;
    }
    // korvinta-bench --write-modern-design FOLDER COMPONENTS: the same for the KiCad 8 design.
    if (argc == 4 && std::strcmp(argv[1], "--write-modern-design") == 0) {
        const auto design = ModernDesignGenerator::Write(argv[2], std::atoi(argv[3])).u8string();
        std::printf("%s\n", reinterpret_cast<const char*>(design.c_str()));
        return 0;
    }
    // korvinta-bench --write-reused-sheet FOLDER USES: one KiCad 8 sheet file used USES times.
    if (argc == 4 && std::strcmp(argv[1], "--write-reused-sheet") == 0) {
        const auto design =
            ModernDesignGenerator::WriteReusedSheet(argv[2], std::atoi(argv[3])).u8string();
        std::printf("%s\n", reinterpret_cast<const char*>(design.c_str()));
        return 0;
    }
    // korvinta-bench --write-ties FOLDER KIND COMPONENTS, KIND 0 to 2 as DesignGenerator::Ties.
    if (argc == 5 && std::strcmp(argv[1], "--write-ties") == 0) {
        // Clamping keeps the enum cast in range, so any out-of-range kind picks the nearest end.
        const auto ties = DesignGenerator::Ties(std::clamp(std::atoi(argv[3]), 0, 2));
        const auto design =
            DesignGenerator::WriteTies(argv[2], ties, std::atoi(argv[4])).u8string();
        std::printf("%s\n", reinterpret_cast<const char*>(design.c_str()));
        return 0;
    }
    // With no platform set, Qt is told to use offscreen so that QApplication can start without a
    // display; a value that is already set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program name, leaving the benchmark flags to benchmark::Initialize, and
    // qtArgc lives as long as QApplication, which keeps a reference to it.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    // Written before any measurement, so that writing them back to disk disturbs none.
    for (int components : {1000, 10000, 100000}) Design(components);
    for (int components : {1000, 10000, 100000}) ModernDesign(components);
    for (const auto ties :
         {DesignGenerator::Ties::kFourUnitParts, DesignGenerator::Ties::kFourLettersPerNumber,
          DesignGenerator::Ties::kFewValues}) {
        // Three kinds of tie design at three sizes make nine designs, up to 1000000 components.
        for (int components : {10000, 100000, 1000000}) TieDesign(ties, components);
    }
    RatioReporter reporter;
    // Every reported run passes through RatioReporter::ReportRuns, and Finalize prints the ratios
    // once all runs are done.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
