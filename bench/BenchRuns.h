#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineOptions.h"

// The path as UTF-8 text, as the engine takes paths.
std::string Utf8(const std::filesystem::path& path);

// The read baseline: each file read whole and cut into lines, in the order and as often as a run
// reads it, once per iteration.
void ReadLines(benchmark::State& state, const std::vector<std::filesystem::path>& files);

// The whole run over a design, once per iteration; counts the rows it makes.
void ProcessDesign(benchmark::State& state, const std::filesystem::path& design,
                   const korvinta::EngineOptions& options);

// One row per component.
korvinta::EngineOptions WithoutMerging();

// Rows split by footprint and by the fields, which are shown as extra columns.
korvinta::EngineOptions AllFieldOptions(const std::string& fields);
