/*
 * Reads back a written .xlsx file, which is a zip archive, to confirm it is whole. ForEachPart
 * finds the central directory, unpacks every listed part with its CRC-32 checked, and hands each
 * part to a callback. Complete uses that walk to check that each XML part ends on a tag and that
 * the first worksheet holds the expected rows. Part returns one named part's bytes.
 */
#include "WorkbookCheck.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace korvinta {
namespace {

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::string_view kSheet = "xl/worksheets/sheet1.xml";

// Reads `size` bytes at `at` as a little-endian number, as zip stores them: the bytes 0x34 0x12
// give 0x1234.
std::uint32_t Number(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

struct Member {
    std::string name;
    int method = 0;
    std::uint32_t crc = 0;
    std::size_t packed = 0;
    std::size_t size = 0;
    std::size_t header = 0;  // where its local header starts
};

// The local header's fixed part is 30 bytes, with the name and extra-field lengths at 26 and 28,
// so the data start after both.
std::optional<std::string> Unpacked(std::string_view zip, const Member& member) {
    if (member.header + 30 > zip.size() || Number(zip, member.header, 4) != kLocalHeader)
        return std::nullopt;
    const std::size_t start = member.header + 30 + Number(zip, member.header + 26, 2) +
                              Number(zip, member.header + 28, 2);
    if (start > zip.size() || member.packed > zip.size() - start) return std::nullopt;
    const std::string_view packed = zip.substr(start, member.packed);
    std::string bytes;
    // Method 0 is stored as it is. Deflate data is raw, with no zlib header, hence the negative
    // window bits, and the whole part must inflate in one call to exactly its listed size.
    if (member.method == 0) {
        bytes = packed;
    } else if (member.method == Z_DEFLATED) {
        bytes.resize(member.size);
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
        stream.avail_in = uInt(packed.size());
        stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
        stream.avail_out = uInt(bytes.size());
        const int result = inflate(&stream, Z_FINISH);
        const bool whole = result == Z_STREAM_END && stream.total_out == member.size;
        inflateEnd(&stream);
        if (!whole) return std::nullopt;
    } else {
        return std::nullopt;
    }
    const auto data = reinterpret_cast<const Bytef*>(bytes.data());
    if (bytes.size() != member.size || crc32(0, data, uInt(bytes.size())) != member.crc)
        return std::nullopt;
    return bytes;
}

std::size_t Count(std::string_view text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// A part other than XML or .rels only needs to be non-empty. An XML part must end on '>', trailing
// spaces and line breaks aside. The first worksheet must also end with its closing tag and hold
// exactly `rows` row elements.
bool Sound(const Member& member, std::string_view bytes, std::size_t rows) {
    if (!member.name.ends_with(".xml") && !member.name.ends_with(".rels")) return !bytes.empty();
    std::size_t end = bytes.find_last_not_of(" \r\n");
    if (end == std::string_view::npos || bytes[end] != '>') return false;
    if (member.name != kSheet) return true;
    return bytes.substr(0, end + 1).ends_with("</worksheet>") && Count(bytes, "<row ") == rows;
}

}  // namespace

namespace {

// Calls `each` with every part of the zip unpacked, until it returns false; false when the zip
// or a part is broken.
template <class Each>
bool ForEachPart(const std::filesystem::path& file, Each each) {
    std::ifstream in(file, std::ios::binary);
    const std::string zip(std::istreambuf_iterator<char>(in), {});
    if (!in.good() && !in.eof()) return false;
    constexpr std::size_t kEndSize = 22;
    if (zip.size() < kEndSize) return false;
    // The end record is 22 bytes and may be followed by a comment, so the search steps back from
    // the last place it could start.
    std::size_t end = zip.size() - kEndSize;
    while (end > 0 && Number(zip, end, 4) != kEndOfDirectory) --end;
    if (Number(zip, end, 4) != kEndOfDirectory) return false;
    // The entry count is at offset 10 and the directory's start at 16. Each entry is 46 bytes plus
    // its name, extra field and comment, whose lengths sit at 28, 30 and 32.
    const std::size_t count = Number(zip, end + 10, 2);
    std::size_t at = Number(zip, end + 16, 4);
    for (std::size_t i = 0; i < count; ++i) {
        if (at + 46 > zip.size() || Number(zip, at, 4) != kDirectoryEntry) return false;
        Member member;
        member.method = int(Number(zip, at + 10, 2));
        member.crc = Number(zip, at + 16, 4);
        member.packed = Number(zip, at + 20, 4);
        member.size = Number(zip, at + 24, 4);
        member.header = Number(zip, at + 42, 4);
        const std::size_t nameSize = Number(zip, at + 28, 2);
        if (at + 46 + nameSize > zip.size()) return false;
        member.name = zip.substr(at + 46, nameSize);
        at += 46 + nameSize + Number(zip, at + 30, 2) + Number(zip, at + 32, 2);
        const std::optional<std::string> bytes = Unpacked(zip, member);
        if (!bytes) return false;
        // A callback returning false stops the walk without the zip counting as broken.
        if (!each(member, *bytes)) return true;
    }
    return true;
}

}  // namespace

bool WorkbookCheck::Complete(const std::filesystem::path& file, std::size_t rows) {
    bool sound = true, sheetSeen = false;
    // A part that is not sound stops the walk and leaves sound false; a workbook without
    // sheet1.xml fails too.
    const bool whole = ForEachPart(file, [&](const Member& member, const std::string& bytes) {
        sound = Sound(member, bytes, rows);
        sheetSeen = sheetSeen || member.name == kSheet;
        return sound;
    });
    return whole && sound && sheetSeen;
}

std::string WorkbookCheck::Part(const std::filesystem::path& file, std::string_view name) {
    std::string part;
    const bool whole = ForEachPart(file, [&](const Member& member, const std::string& bytes) {
        if (member.name != name) return true;
        part = bytes;
        return false;
    });
    // A missing part and a broken zip both give an empty string.
    return whole ? part : std::string();
}

}  // namespace korvinta
