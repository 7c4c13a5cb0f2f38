/*
 * Holds the measured bodies that the benchmark registrations share. ReadLines is a read-only
 * baseline over the files a run touches, ProcessDesign is a full engine run over a design, and two
 * helpers build option presets. Timing both on one design sets the engine's work against the bare
 * reading.
 */
#include "BenchRuns.h"

#include "PartsListDocument.h"
#include "RecordingSink.h"
#include "TextLines.h"

// The copy through iterators works whether u8string yields std::string or std::u8string of
// char8_t.
std::string Utf8(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

void ReadLines(benchmark::State& state, const std::vector<std::filesystem::path>& files) {
    for (auto _ : state) {
        std::size_t lines = 0;
        korvinta::TextLines text;
        for (const auto& file : files) {
            text = korvinta::TextLines::ReadFile(Utf8(file), std::move(text));
            std::string_view line;
            // The line count is kept across all files of one iteration and reset at the next.
            for (std::size_t offset = 0; text.NextLine(offset, line);) ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}

void ProcessDesign(benchmark::State& state, const std::filesystem::path& design,
                   const korvinta::EngineOptions& options) {
    const std::string path = Utf8(design);
    RecordingSink sink;
    korvinta::PartsListDocument document;
    for (auto _ : state) {
        // Without this the sink's log would grow over every iteration of the benchmark.
        sink.log.clear();
        document.Process({path, options, sink});
    }
    // Counts the last iteration's table with one row left out.
    state.counters["rows"] = document.Table().RowCount() - 1;
}

korvinta::EngineOptions WithoutMerging() {
    korvinta::EngineOptions options;
    options.mergeComponents = false;
    return options;
}

korvinta::EngineOptions AllFieldOptions(const std::string& fields) {
    korvinta::EngineOptions options;
    options.groupFootprint = true;
    options.extraFields = fields;
    options.groupFields = true;
    return options;
}
