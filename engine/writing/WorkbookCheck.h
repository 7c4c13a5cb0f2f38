#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace korvinta {

// Whether a workbook file came out whole. The library that writes it goes on when a working
// file cannot take more bytes, and then packs parts cut short, or empty, into a zip that is
// sound as a zip: every part is unpacked and checked against its recorded size and checksum,
// every XML part must end its root element, and the worksheet must hold every row.
class WorkbookCheck {
public:
    // rows: those of the table with a cell that is not empty, as only those are written.
    static bool Complete(const std::filesystem::path& file, std::size_t rows);
    // One part of the workbook unpacked and checked, empty when it is missing or broken.
    static std::string Part(const std::filesystem::path& file, std::string_view name);
};

}  // namespace korvinta
