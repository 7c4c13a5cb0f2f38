#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "EngineOptions.h"

namespace korvinta {

// The columns a run adds after the three base ones: the footprint when rows are split by it, one
// per field name listed in the options, then the name and note fields of the list of elements
// when it is written and they are not listed. Knows which component field fills each column, how
// its text is shown, and whether it belongs to the merge key.
class FieldColumns {
public:
    // The columns every table has before these: value, quantity, designators.
    static constexpr int kBaseColumnCount = 3;
    // What the table knows the column of parts not fitted by; no field of a part has this name.
    static constexpr std::string_view kDnpRole = "\x01DNP";
    // The text that column holds for a part not fitted.
    static constexpr std::string_view kDnpMark = "DNP";

    FieldColumns() = default;
    explicit FieldColumns(const EngineOptions& options);

    // The number of table columns a run with these options has.
    static int TableColumnCount(const EngineOptions& options);
    // The field names listed in the options text, trimmed, empty ones left out.
    static std::vector<std::string> ListedNames(std::string_view text);

    int Count() const { return static_cast<int>(columns_.size()); }
    bool Empty() const { return columns_.empty(); }
    std::vector<std::string> Headers() const;
    // The component field each column shows, as names are matched.
    std::vector<std::string> Fields() const;
    const std::string& Header(int k) const { return columns_[Index(k)].header; }
    bool IsKey(int k) const { return columns_[Index(k)].key; }
    bool AnyKey() const { return anyKey_; }
    // The column of parts not fitted, filled from that state rather than from a field; -1 when the
    // run lists no such parts.
    int DnpColumn() const { return dnpColumn_; }

    // Calls fill(k) for every column k that shows the component field of this name.
    template <class Fill>
    void ForEachColumnOf(std::string_view fieldName, Fill fill) const {
        const std::string_view name = TrimmedName(fieldName);
        for (std::size_t k = 0; k < columns_.size(); ++k) {
            if (Matches(columns_[k], name)) fill(static_cast<int>(k));
        }
    }
    // The text column k shows for a field text: each CR, LF and TAB becomes a blank, a footprint
    // loses its library, and a blank text or, unless tildeIsText (KiCad files from version
    // 20250318 on), "~" (KiCad's empty field) shows as empty. A part of fieldText, or `store` when
    // the text had to change.
    std::string_view CellText(int k, std::string_view fieldText, std::string& store,
                              bool tildeIsText = false) const;

private:
    struct Column {
        std::string header;  // as the user typed it, trimmed
        std::string field;   // the field name as names are matched
        bool key = false;
        bool footprint = false;  // shown without its library
        bool dnp = false;        // the parts' fitted state, not a field
    };
    static std::size_t Index(int k) { return static_cast<std::size_t>(k); }
    static std::string MatchName(std::string_view name);
    static std::string_view TrimmedName(std::string_view name);
    // name: trimmed.
    static bool Matches(const Column& column, std::string_view name);

    std::vector<Column> columns_;
    bool anyKey_ = false;
    int dnpColumn_ = -1;
};

}  // namespace korvinta
