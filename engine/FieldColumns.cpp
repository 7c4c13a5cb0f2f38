/*
 * Derives a run's extra columns from the options. An optional footprint column, always a key,
 * comes first, then one column per listed field name, which is a key only when groupFields is set.
 * Field names are matched trimmed and lowercased, and CellText turns a raw field text into what a
 * cell shows.
 */
#include "FieldColumns.h"

#include "AsciiText.h"

namespace korvinta {
namespace {

constexpr std::string_view kFootprint = "footprint";

}  // namespace

FieldColumns::FieldColumns(const EngineOptions& options) {
    if (options.groupFootprint)
        columns_.push_back({"Посадочное место", std::string(kFootprint), true});
    for (std::string& name : ListedNames(options.extraFields)) {
        std::string field = MatchName(name);
        columns_.push_back({std::move(name), std::move(field), options.groupFields});
    }
    for (const Column& column : columns_) anyKey_ = anyKey_ || column.key;
}

int FieldColumns::TableColumnCount(const EngineOptions& options) {
    return 3 + (options.groupFootprint ? 1 : 0) +
           static_cast<int>(ListedNames(options.extraFields).size());
}

std::vector<std::string> FieldColumns::ListedNames(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty()) {
        // find gives npos when no ';' is left, and min turns that into the text's end, so the last
        // name needs no closing ';'.
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view name = Trimmed(text.substr(0, end));
        if (!name.empty()) names.emplace_back(name);
        // Skips the ';' as well; at the end, min keeps the removal within the text, which empties
        // it and ends the loop. "a;;b" gives "a" and "b".
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return names;
}

std::vector<std::string> FieldColumns::Headers() const {
    std::vector<std::string> headers;
    for (const Column& column : columns_) headers.push_back(column.header);
    return headers;
}

std::string FieldColumns::MatchName(std::string_view name) {
    return AsciiLower(Trimmed(name));
}

std::string FieldColumns::CellText(int k, std::string_view fieldText) const {
    std::string text;
    text.reserve(fieldText.size());
    for (std::size_t i = 0; i < fieldText.size(); ++i) {
        const char c = fieldText[i];
        // A CR followed by LF is dropped, so the pair becomes one blank, not two.
        if (c == '\r' && i + 1 < fieldText.size() && fieldText[i + 1] == '\n') continue;
        text += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
    }
    // With no ':' the result npos + 1 wraps to 0 and nothing is erased; "Lib:R_0603" becomes
    // "R_0603".
    if (columns_[Index(k)].field == kFootprint) text.erase(0, text.find(':') + 1);
    const std::string_view shown = Trimmed(text);
    if (shown.empty() || shown == "~") text.clear();
    return text;
}

}  // namespace korvinta
