#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvinta {

class TextLines;

// An ini file kept line by line, so that comments, foreign sections and key order survive a
// rewrite. Sections and keys match without regard to ASCII case; the first of a key counts.
class IniDocument {
public:
    // bytes: the file's whole content. A UTF-8 byte-order mark is taken off and written back.
    static IniDocument Parse(std::string_view bytes);
    static IniDocument Parse(const TextLines& text);
    std::string Serialize() const;

    // The value with one pair of enclosing quotes (" or ') taken off.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Replaces the first such key, or appends it to the section, or the section to the file.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

private:
    struct Line {
        std::string key;    // empty for a comment or another line kept as it is
        std::string value;  // the text after "=", quotes included
        std::string text;   // the line itself when it is no key line
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };

    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;

    bool byteOrderMark_ = false;
    std::vector<Line> beforeFirstSection_;
    std::vector<Section> sections_;
};

}  // namespace korvinta
