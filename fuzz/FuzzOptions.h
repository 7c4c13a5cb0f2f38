#pragma once

#include <cstdint>
#include <string_view>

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

// The options of the list of elements and the variant, from a piece of the input: its first byte
// turns the options, the rest names the variant. A run with such a piece draws the list.
inline void ChooseListOptions(korvinta::EngineOptions& options, std::string_view piece) {
    if (piece.empty()) return;
    const std::uint8_t choice = piece.front();
    options.perechen = true;
    options.includeDnp = choice & 1;
    options.designatorRanges = choice & 2;
    constexpr const char* kSigns[] = {"-", "...", "\xE2\x80\x93", ","};
    options.rangeSign = kSigns[choice >> 2 & 3];
    options.naturalOrder = choice & 16;
    options.changeSheet = choice & 32;
    struct Fields {
        const char* name;
        const char* note;
        const char* excluded;
    };
    constexpr Fields kFields[] = {{"", "", ""},
                                  {"Наименование", "Примечание", "TP; MH"},
                                  {"MPN", "Value", ";r;"},
                                  {"Value", "Footprint", "C"}};
    const Fields& fields = kFields[choice >> 6];
    options.nameField = fields.name;
    options.noteField = fields.note;
    options.perechenExclude = fields.excluded;
    options.variant = piece.substr(1);
}
