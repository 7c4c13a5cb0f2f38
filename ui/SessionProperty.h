#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvinta {

// One persisted property of the window: its key in the settings file, the form of its value,
// and how to read and assign it as text.
struct SessionProperty {
    enum class Form { CheckBox, Number, Text, Identifier };

    std::string key;  // component name, "_", property name: "CheckBox1_Checked"
    Form form = Form::Text;
    std::vector<std::string> identifiers;  // the values an identifier may take
    // The value as text: "1"/"0", decimal digits, the text, or the identifier.
    std::function<std::string()> read;
    // Receives the value in the same forms, already converted.
    std::function<void(const std::string&)> write;
};

}  // namespace korvinta
