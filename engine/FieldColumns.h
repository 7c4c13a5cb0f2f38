#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "EngineOptions.h"

namespace korvinta {

// The columns a run adds after the three base ones: the footprint when rows are split by it, then
// one per field name listed in the options. Knows which component field fills each column, how
// its text is shown, and whether it belongs to the merge key.
class FieldColumns {
public:
    FieldColumns() = default;
    explicit FieldColumns(const EngineOptions& options);

    // The number of table columns a run with these options has.
    static int TableColumnCount(const EngineOptions& options);
    // The field names listed in the options text, trimmed, empty ones left out.
    static std::vector<std::string> ListedNames(std::string_view text);

    int Count() const { return static_cast<int>(columns_.size()); }
    bool Empty() const { return columns_.empty(); }
    std::vector<std::string> Headers() const;
    const std::string& Header(int k) const { return columns_[Index(k)].header; }
    bool IsKey(int k) const { return columns_[Index(k)].key; }
    bool AnyKey() const { return anyKey_; }

    // Calls fill(k) for every column k that shows the component field of this name.
    template <class Fill>
    void ForEachColumnOf(std::string_view fieldName, Fill fill) const {
        const std::string name = MatchName(fieldName);
        for (std::size_t k = 0; k < columns_.size(); ++k) {
            if (columns_[k].field == name) fill(static_cast<int>(k));
        }
    }
    // The cell text of column k for a field text: line breaks and TABs become a blank, a
    // footprint loses its library, and a blank text or "~" (KiCad's empty field) shows as empty.
    std::string CellText(int k, std::string_view fieldText) const;

private:
    struct Column {
        std::string header;  // as the user typed it, trimmed
        std::string field;   // the field name as names are matched
        bool key = false;
    };
    static std::size_t Index(int k) { return static_cast<std::size_t>(k); }
    static std::string MatchName(std::string_view name);

    std::vector<Column> columns_;
    bool anyKey_ = false;
};

}  // namespace korvinta
