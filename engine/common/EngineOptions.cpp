/*
 * A new EngineOptions takes each option table entry's default through OptionTable::SetValue, in
 * table order.
 */
#include "EngineOptions.h"

#include "OptionTable.h"

namespace korvinta {

EngineOptions::EngineOptions() {
    for (const OptionTable::Entry& entry : OptionTable::Entries()) {
        OptionTable::SetValue(entry, *this, entry.defaultValue);
    }
}

}  // namespace korvinta
