#pragma once

#include <cstdint>

#include "EngineOptions.h"
#include "FieldColumns.h"

// The options of a fuzz run, from one byte of the input: every bit of choice turns one option; the
// sort column takes bits 3 and 4, which also add the footprint and field columns.
inline korvinta::EngineOptions ChosenOptions(std::uint8_t choice) {
    korvinta::EngineOptions options;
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
    return options;
}
