#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "EngineOptions.h"

namespace korvinta {

// Every option of the settings page, declared once. The engine's defaults, the window's controls
// with their captions and settings-file keys, and korvinta-cli's flags are all derived from it.
class OptionTable {
public:
    enum class Kind { CheckBox, Number, Text };
    // The group boxes "Таблица", "Выходной файл" and "Строки и колонки" of the settings page, or
    // the page itself.
    enum class Group { Table, OutputFile, Page, Rows };
    // Where the settings page shows a control, in the design's pixels within its group.
    struct Place {
        Group group = Group::Page;
        int left = 0;
        int top = 0;
        int width = 0;  // number and text boxes; check boxes fit their caption
        const char* after =
            nullptr;  // a control of the same row whose right edge it keeps clear of
    };
    using Field = std::variant<std::monostate, bool EngineOptions::*, int EngineOptions::*,
                               std::string EngineOptions::*>;

    struct Entry {
        const char* control;  // the control's name, which also starts its settings key
        Kind kind = Kind::CheckBox;
        const char* caption = nullptr;  // none for a box that stands beside another control
        const char* defaultValue = "";  // as the settings file writes it: "1", "3", ";"
        Field field{};                  // none for an option only the window uses
        const char* flag = nullptr;     // sets a check box, or takes a number's or a text's value
        const char* flagOff = nullptr;  // clears a check box
        bool EngineOptions::*flagClears = nullptr;  // a check box that the value flag clears too
        int minimum = 0;                            // numbers only
        int maximum = 0;
        // A number whose largest value follows other options: the largest for these options.
        int (*maximumFor)(const EngineOptions&) = nullptr;
        Place place{};
        const char* label = nullptr;  // a text box's caption is a label of this name
        Place labelPlace{};

        int Maximum(const EngineOptions& options) const {
            return maximumFor ? maximumFor(options) : maximum;
        }
        // "Checked", "Value" or "Text", by kind.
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
