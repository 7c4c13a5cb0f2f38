#pragma once

#include <cstdint>
#include <string>

#include "EngineHost.h"
#include "FieldColumns.h"

// A host that shows nothing and asks nothing; the options come from one byte of the input.
class QuietHost : public korvinta::EngineHost {
public:
    korvinta::EngineOptions options;

    // Every bit of choice turns one option; the sort column takes bits 3 and 4, which also add the
    // footprint and field columns.
    void ChooseOptions(std::uint8_t choice) {
        options.mergeComponents = choice & 1;
        options.sortDesignators = choice & 2;
        options.sortByColumn = choice & 4;
        // Bits 8 and 16 also ask for the footprint column and for field columns, which split rows
        // when merging is on.
        options.groupFootprint = choice & 8;
        options.extraFields = choice & 16 ? "MPN; footprint;Datasheet;Value" : "";
        options.groupFields = (choice & 16) && (choice & 1);
        options.sortColumn = 1 + (choice >> 3) % korvinta::FieldColumns::TableColumnCount(options);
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
