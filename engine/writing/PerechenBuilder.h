#pragma once

#include <string>
#include <vector>

#include "CellWrapper.h"
#include "PerechenDocument.h"
#include "TextVariables.h"
#include "TitleBlock.h"

namespace korvinta {

class PartsTable;

// Draws up the list of elements (ГОСТ 2.701) from the finished parts table: one line per run of
// consecutive designators of one name, grouped by letter code under a heading, wrapped to the
// columns and cut into sheets.
class PerechenBuilder {
public:
    // nameField, noteField: the component fields that give a part's name and note, shown in
    // columns of the table, empty for none; a part without a name is listed by its value. The
    // table's designators are a list, each one of its own. excluded: the designator prefixes left
    // out of the list, separated by ";" ("TP; MH").
    PerechenBuilder(std::string nameField, std::string noteField, std::string_view excluded = {});

    // measure: the width of a table text in mm; variables: those the title block's and the
    // list's texts may name. notFitted: parts not fitted that the table leaves out; the list
    // shows them as well.
    PerechenDocument Build(const PartsTable& table, const TitleBlock& titleBlock,
                           const CellWrapper::Measure& measure, const TextVariables& variables = {},
                           const PartsTable* notFitted = nullptr) const;

    // Comment1 with the list's document code: a schematic's code (Э3, Э4) gets its П, any other
    // text «ПЭ3» after it; no designation stays none.
    static std::string Designation(std::string_view comment1);

private:
    struct Part;
    struct Entry;
    struct Block;
    // The parts of the table's rows, in the list's order.
    std::vector<Part> Parts(const PartsTable& table, const PartsTable* notFitted) const;
    // allNotFitted: every part of the table is not fitted, whatever its columns say.
    void AddParts(const PartsTable& table, bool allNotFitted, std::vector<Part>& parts) const;
    // A designator's letter code and number; its name and note left empty.
    static Part PartOf(std::string_view designator);
    // The parts the list shows, their texts as shown.
    std::vector<Part> Listed(std::vector<Part> parts, const TextVariables& variables) const;
    static std::vector<std::string> Warnings(const std::vector<Part>& parts);
    static std::vector<Entry> Entries(const std::vector<Part>& parts);
    static std::vector<Block> Blocks(const std::vector<Entry>& entries,
                                     const CellWrapper::Measure& measure);
    // An entry's texts wrapped to their columns, side by side.
    static std::vector<PerechenRow> EntryRows(const Entry& entry,
                                              const CellWrapper::Measure& measure);
    // The designators of an entry on as few rows as they take narrowed, each row with its
    // narrowing; a row breaks only between two designators.
    static std::vector<std::pair<std::string, double>> DesignatorRows(
        std::string_view designators, const CellWrapper::Measure& measure);
    static std::vector<std::vector<PerechenRow>> Sheets(std::vector<Block> blocks);

    std::string nameField_;
    std::string noteField_;
    std::vector<std::string> excluded_;
};

}  // namespace korvinta
