#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "EngineOptions.h"

namespace korvinta {

// Every option of the settings page, declared once. The engine's defaults, the settings-file keys
// of the window's controls and korvinta-cli's flags and help are all derived from it; how the
// settings page shows each control is the window's own business (ui/SettingsLayout).
class OptionTable {
public:
    // A choice is a text picked from a list that the design gives.
    enum class Kind { CheckBox, Number, Text, Choice };
    using Field = std::variant<std::monostate, bool EngineOptions::*, int EngineOptions::*,
                               std::string EngineOptions::*>;

    struct Entry {
        const char* control;  // the control's name, which also starts its settings key
        Kind kind = Kind::CheckBox;
        const char* defaultValue = "";  // as the settings file writes it: "1", "3", ";"
        Field field{};                  // none for an option only the window uses
        const char* flag = nullptr;     // sets a check box, or takes a number's or a text's value
        const char* flagOff = nullptr;  // clears a check box
        bool EngineOptions::*flagClears = nullptr;  // a check box that the value flag clears too
        int minimum = 0;                            // numbers only
        int maximum = 0;
        // A number whose largest value follows other options: the largest for these options.
        int (*maximumFor)(const EngineOptions&) = nullptr;
        const char* help = nullptr;       // korvinta-cli's line on the flags
        const char* valueName = nullptr;  // the value's name there, when not N, ТЕКСТ or ИМЯ

        int Maximum(const EngineOptions& options) const {
            return maximumFor ? maximumFor(options) : maximum;
        }
        // "Checked", "Value" or "Text" (texts and choices), by kind.
        const char* Property() const;
        // The control's name, "_" and the property: "CheckBox1_Checked".
        std::string SettingsKey() const;
    };

    // In the order of the settings file; a new option goes at the end.
    static std::span<const Entry> Entries();
    // Sets the engine's field from the value in settings-file form ("1" or "0", decimal digits, or
    // the text itself); an option without a field changes nothing.
    static void SetValue(const Entry& entry, EngineOptions& options, std::string_view value);
};

}  // namespace korvinta
