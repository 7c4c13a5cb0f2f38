#pragma once

#include <cstdint>
#include <string>

#include "EngineHost.h"

// A host that shows nothing and asks nothing; the options come from one byte of the input.
class QuietHost : public korvinta::EngineHost {
public:
    korvinta::EngineOptions options;

    // Every bit of choice turns one option; the sort column takes bits 3 and 4.
    void ChooseOptions(std::uint8_t choice) {
        options.mergeComponents = choice & 1;
        options.sortDesignators = choice & 2;
        options.sortByColumn = choice & 4;
        options.sortColumn = 1 + (choice >> 3) % 3;
        options.tabSeparator = choice & 32;
        options.writeCsv = !(choice & 64);
        options.showEndMessage = choice & 128;
    }

    void SetStatusText(const std::string&) override {}
    void AppendLog(const std::string&) override {}
    korvinta::EngineOptions Options() const override { return options; }
    bool AskOpenOutputFolder() override { return false; }
    void OpenFolder(const std::string&) override {}
};
