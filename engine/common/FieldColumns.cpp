/*
 * Builds the ordered list of extra table columns from the run's options, and turns a component
 * field's raw text into the text its cell shows. The constructor appends, in this order, the
 * footprint column, one column per listed field name, the list of elements' name and note fields
 * when no column shows them yet, and the DNP column. Each column keeps its header as typed and a
 * trimmed, lower-cased field name that lookups compare against. anyKey_ is settled only once all
 * columns are in.
 */
#include "FieldColumns.h"

#include <algorithm>

#include "AsciiText.h"

namespace korvinta {
namespace {

constexpr std::string_view kFootprint = "footprint";

}  // namespace

FieldColumns::FieldColumns(const EngineOptions& options) {
    if (options.groupFootprint) {
        columns_.push_back({"Посадочное место", std::string(kFootprint), true, true});
    }
    for (std::string& name : ListedNames(options.extraFields)) {
        std::string field = MatchName(name);
        const bool footprint = field == kFootprint;
        columns_.push_back({std::move(name), std::move(field), options.groupFields, footprint});
    }
    // The list of elements needs the fields it names a part and its note by, each part's own: they
    // split rows too.
    if (options.perechen) {
        for (const std::string* name : {&options.nameField, &options.noteField}) {
            const std::string field = MatchName(*name);
            const auto listed = [&](const Column& column) { return column.field == field; };
            // A blank option is skipped, and so is a field some column already shows: with
            // groupFootprint on, a name field of "Footprint" reuses the first column.
            if (field.empty() || std::any_of(columns_.begin(), columns_.end(), listed)) continue;
            columns_.push_back({std::string(Trimmed(*name)), field, true, field == kFootprint});
        }
    }
    // Fitted and not fitted parts of one type are counted apart.
    if (options.includeDnp) {
        // Count() before the push is the index the new column gets, so two columns before it give
        // dnpColumn_ 2.
        dnpColumn_ = Count();
        columns_.push_back({std::string(kDnpMark), std::string(kDnpRole), true, false, true});
    }
    for (const Column& column : columns_) anyKey_ = anyKey_ || column.key;
}

int FieldColumns::TableColumnCount(const EngineOptions& options) {
    return kBaseColumnCount + FieldColumns(options).Count();
}

std::vector<std::string> FieldColumns::ListedNames(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view name = Trimmed(text.substr(0, end));
        if (!name.empty()) names.emplace_back(name);
        // end + 1 steps over the ';'. With no ';' left, end equals size and the text empties.
        // "Value; ;Tol" yields Value and Tol.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return names;
}

std::vector<std::string> FieldColumns::Headers() const {
    std::vector<std::string> headers;
    for (const Column& column : columns_) headers.push_back(column.header);
    return headers;
}

std::vector<std::string> FieldColumns::Fields() const {
    std::vector<std::string> fields;
    for (const Column& column : columns_) fields.push_back(column.field);
    return fields;
}

std::string FieldColumns::MatchName(std::string_view name) {
    return AsciiLower(Trimmed(name));
}

std::string_view FieldColumns::TrimmedName(std::string_view name) {
    return Trimmed(name);
}

bool FieldColumns::Matches(const Column& column, std::string_view name) {
    return !column.dnp && EqualsIgnoringAsciiCase(name, column.field);
}

std::string_view FieldColumns::CellText(int k, std::string_view fieldText, std::string& store,
                                        bool tildeIsText) const {
    // With no ':' find gives npos, npos + 1 wraps to 0 and nothing is removed. "Lib:R_0603" shows
    // as R_0603.
    if (columns_[Index(k)].footprint) {
        fieldText.remove_prefix(std::min(fieldText.find(':') + 1, fieldText.size()));
    }
    const std::string_view shown = Trimmed(fieldText);
    // Trimming only decides emptiness; a text that is shown keeps its surrounding blanks.
    if (shown.empty() || (!tildeIsText && shown == "~")) return {};
    const auto breaks = [](char c) { return c == '\r' || c == '\n' || c == '\t'; };
    if (std::none_of(fieldText.begin(), fieldText.end(), breaks)) return fieldText;
    store.assign(fieldText);
    std::replace_if(store.begin(), store.end(), breaks, ' ');
    return store;
}

}  // namespace korvinta
