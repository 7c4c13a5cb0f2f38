// The settings document on any bytes: writing it out and reading it back gives the same document,
// and a value set is the value read after a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "IniDocument.h"

namespace {

// Texts that name a section or a key as the program does: letters, digits, '_' and '.'.
std::string Name(std::string_view bytes) {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.";
    std::string name;
    for (const char c : bytes) name += kLetters[static_cast<unsigned char>(c) % kLetters.size()];
    return name.empty() ? "K" : name;
}

// A value as a file line holds it: no line break, no blank or control byte at either end, and
// no pair of quotes around it, which reading would take off.
std::string Value(std::string_view bytes) {
    std::string value;
    for (const char c : bytes) {
        if (c != '\r' && c != '\n') value += c;
    }
    while (!value.empty() && static_cast<unsigned char>(value.back()) <= 32) value.pop_back();
    while (!value.empty() && static_cast<unsigned char>(value.front()) <= 32) value.erase(0, 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value += 'x';
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using korvinta::IniDocument;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string written = IniDocument::Parse(bytes).Serialize();
    if (IniDocument::Parse(written).Serialize() != written) std::abort();

    // The last bytes, if any, name a section and a key and give a value to set.
    const std::size_t tail = std::min<std::size_t>(size / 2, 64);
    if (tail < 4) return 0;
    const std::string_view set = bytes.substr(size - tail);
    const std::string section = Name(set.substr(0, 2));
    const std::string key = Name(set.substr(2, 2));
    const std::string value = Value(set.substr(4));
    IniDocument document = IniDocument::Parse(bytes.substr(0, size - tail));
    document.SetValue(section, key, value);
    const IniDocument back = IniDocument::Parse(document.Serialize());
    if (back.Value(section, key) != value) std::abort();
    return 0;
}
