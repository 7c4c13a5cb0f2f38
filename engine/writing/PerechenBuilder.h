#pragma once

#include <string>
#include <vector>

#include "CellWrapper.h"
#include "PerechenDocument.h"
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
    // table's designators are a list, each one of its own.
    PerechenBuilder(std::string nameField, std::string noteField)
        : nameField_(std::move(nameField)), noteField_(std::move(noteField)) {}

    // measure: the width of a table text in mm. notFitted: parts not fitted that the table leaves
    // out; the list shows them as well.
    PerechenDocument Build(const PartsTable& table, const TitleBlock& titleBlock,
                           const CellWrapper::Measure& measure,
                           const PartsTable* notFitted = nullptr) const;

    // Comment1 with the document code: «Э3» becomes «ПЭ3», anything else gets « ПЭ3» added.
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
    static std::vector<Entry> Entries(const std::vector<Part>& parts);
    static std::vector<Block> Blocks(const std::vector<Entry>& entries,
                                     const CellWrapper::Measure& measure);
    // An entry's texts wrapped to their columns, side by side.
    static std::vector<PerechenRow> EntryRows(const Entry& entry,
                                              const CellWrapper::Measure& measure);
    static std::vector<std::vector<PerechenRow>> Sheets(const std::vector<Block>& blocks);

    std::string nameField_;
    std::string noteField_;
};

}  // namespace korvinta
