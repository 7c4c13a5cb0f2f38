/*
 * Counts each field name once per part. A designator counts only on the first Add that meets it,
 * while an empty reference or one ending in '?' counts on every call.
 */
#include "FieldNameTally.h"

#include <algorithm>

namespace korvinta {

void FieldNameTally::Add(std::string_view reference, std::span<const std::string_view> names) {
    if (names.empty()) return;
    const bool unannotated = reference.empty() || reference.back() == '?';
    if (!unannotated && !countedParts_.emplace(reference).second) return;
    seen_.clear();
    for (const std::string_view name : names) {
        const auto [at, added] = indexOfName_.try_emplace(std::string(name), names_.size());
        if (added) names_.push_back({std::string(name), 0});
        // A field a part gives twice is still one field of it.
        if (std::find(seen_.begin(), seen_.end(), at->second) != seen_.end()) continue;
        seen_.push_back(at->second);
        ++names_[at->second].parts;
    }
}

}  // namespace korvinta
