#pragma once

#include <string>
#include <string_view>

namespace korvinta {

// Which KiCad schematic a file holds, told by its first bytes after an optional UTF-8 byte-order
// mark: KiCad 6 and later write the list "(kicad_sch", KiCad 5 and earlier the line
// "EESchema Schematic File Version".
class SchematicFormat {
public:
    enum class Kind { kNone, kLegacy, kModern };

    static Kind Of(std::string_view bytes);
    // The kind of the file at path; kNone for no regular file or one that cannot be read.
    static Kind OfFile(const std::string& path);
    static std::string_view WithoutByteOrderMark(std::string_view bytes);
};

}  // namespace korvinta
