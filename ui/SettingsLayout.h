#pragma once

#include <span>

namespace korvinta {

// How the settings page shows each control of the option table: its caption, its group box and its
// place there. The option table names the controls; this table says where they stand.
class SettingsLayout {
public:
    // The group boxes "Таблица", "Выходной файл" and "Строки и колонки" of the settings page, or
    // the page itself.
    enum class Group { Table, OutputFile, Page, Rows };
    // Where a control stands, in the design's pixels within its group.
    struct Place {
        Group group = Group::Page;
        int left = 0;
        int top = 0;
        int width = 0;  // number and text boxes; check boxes fit their caption
        // A control of the same row whose right edge it keeps clear of.
        const char* after = nullptr;
    };
    struct Control {
        const char* control;            // as the option table names it
        const char* caption = nullptr;  // none for a box that stands beside another control
        Place place{};
        const char* label = nullptr;  // a text box's caption is a label of this name
        Place labelPlace{};
    };

    static std::span<const Control> Controls();
    // The row of a control of the option table; every one has a row.
    static const Control& Of(const char* control);
};

}  // namespace korvinta
