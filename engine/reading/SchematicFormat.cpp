/*
 * Tells a legacy KiCad schematic from a modern one by its opening bytes. Of drops a byte-order
 * mark and looks for the legacy header text. Failing that, it skips blanks, a '(' and more blanks,
 * then needs the word kicad_sch followed by a delimiter. OfFile reads at most kBytesToTell bytes
 * of a regular file and passes them to Of.
 */
#include "SchematicFormat.h"

#include <fstream>

#include "FileNames.h"

namespace korvinta {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLegacyStart = "EESchema Schematic File Version";
// Enough bytes to tell either kind, blanks before the modern list included.
constexpr std::size_t kBytesToTell = 4096;

bool IsBlank(char c) {
    // Every control character counts as a blank. The unsigned cast keeps bytes above 127 from
    // counting too, which a negative signed char would.
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string_view SchematicFormat::WithoutByteOrderMark(std::string_view bytes) {
    return bytes.starts_with(kByteOrderMark) ? bytes.substr(kByteOrderMark.size()) : bytes;
}

SchematicFormat::Kind SchematicFormat::Of(std::string_view bytes) {
    bytes = WithoutByteOrderMark(bytes);
    if (bytes.starts_with(kLegacyStart)) return Kind::kLegacy;
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < bytes.size() && IsBlank(bytes[at])) ++at;
    };
    skipBlanks();
    if (at == bytes.size() || bytes[at] != '(') return Kind::kNone;
    ++at;
    skipBlanks();
    constexpr std::string_view kWord = "kicad_sch";
    if (bytes.substr(at, kWord.size()) != kWord) return Kind::kNone;
    at += kWord.size();
    if (at == bytes.size()) return Kind::kModern;
    const char next = bytes[at];
    // The word must end here: "(kicad_schematic" gives kNone, while "(kicad_sch (version" gives
    // kModern.
    return IsBlank(next) || next == '(' || next == ')' || next == '"' ? Kind::kModern : Kind::kNone;
}

SchematicFormat::Kind SchematicFormat::OfFile(const std::string& path) {
    // Only a regular file is looked into: a FIFO would wait for a writer, a device never end.
    if (!FileExists(path)) return Kind::kNone;
    std::ifstream in;
    try {
        in.open(ToFsPath(path), std::ios::binary);
    } catch (const std::exception&) {
        return Kind::kNone;
    }
    if (!in) return Kind::kNone;
    std::string start(kBytesToTell, '\0');
    in.read(start.data(), std::streamsize(start.size()));
    // A shorter file trims start to the bytes actually read, so no trailing zero bytes reach Of.
    start.resize(std::size_t(in.gcount()));
    return Of(start);
}

}  // namespace korvinta
