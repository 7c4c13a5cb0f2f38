#pragma once

#include <optional>
#include <string>
#include <vector>

#include "EngineOptions.h"

namespace korvinta {

// The batch front-end's arguments: options as on the settings page, and the design to process.
struct CommandLine {
    // korvinta-cli's exit statuses, as its help and the README give them.
    static constexpr int kSuccess = 0;
    static constexpr int kError = 1;  // the run failed, or the design has no schematic
    static constexpr int kUsage = 2;  // arguments it does not take, or a feature the build lacks

    EngineOptions options;
    std::string file;
    bool help = false;
    bool version = false;
    bool listVariants = false;  // print the design's assembly variants instead of writing
    bool listFields = false;    // print the field names its parts carry instead of writing

    // Returns nothing and sets error for arguments that do not fit.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& arguments,
                                            std::string& error);
    static std::string Usage();
    // The usage, what the program does, and each option on a line of its own with what it does.
    static std::string Help();
};

}  // namespace korvinta
