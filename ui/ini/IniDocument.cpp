/*
 * Reads ini bytes into sections of lines and writes them back with CRLF endings, a blank line
 * between sections and the byte-order mark if one was read. Lookups match section and key names
 * without regard to ASCII case. Lines that are not key lines keep their trimmed text, but blank
 * lines are dropped when parsed.
 */
#include "IniDocument.h"

#include <utility>

#include "AsciiText.h"
#include "TextLines.h"

namespace korvinta {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
    return Parse(TextLines(bytes));
}

IniDocument IniDocument::Parse(const TextLines& text) {
    IniDocument document;
    std::vector<std::string_view> lines = text.Lines();
    // The mark is looked for only at the very start of the first line.
    if (!lines.empty() && lines.front().starts_with(kByteOrderMark)) {
        document.byteOrderMark_ = true;
        lines.front().remove_prefix(kByteOrderMark.size());
    }
    for (const std::string_view raw : lines) {
        const std::string_view line = Trimmed(raw);
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            document.sections_.push_back({std::string(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        // Lines that come before any section header go into beforeFirstSection_, and there they
        // are never treated as keys.
        std::vector<Line>& target = document.sections_.empty() ? document.beforeFirstSection_
                                                               : document.sections_.back().lines;
        // Comments, lines without a key and lines before the first section are kept as they are.
        const std::size_t equals = line.find('=');
        // Only the first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(0, equals));
        if (line.front() == ';' || key.empty() || document.sections_.empty()) {
            // Stored as text with an empty key, which is how Serialize and the lookups tell it
            // from a key line.
            target.push_back({{}, {}, std::string(line)});
        } else {
            target.push_back({std::string(key), std::string(Trimmed(line.substr(equals + 1))), {}});
        }
    }
    return document;
}

std::string IniDocument::Serialize() const {
    std::string bytes(byteOrderMark_ ? kByteOrderMark : "");
    auto writeLines = [&bytes](const std::vector<Line>& lines) {
        for (const Line& line : lines) {
            if (line.key.empty()) {
                bytes += line.text;
            } else {
                bytes.append(line.key).append("=").append(line.value);
            }
            bytes += "\r\n";
        }
    };
    writeLines(beforeFirstSection_);
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        // Every header after the first is preceded by an empty line. This includes the first
        // header when earlier lines were written.
        if (i > 0) bytes += "\r\n";
        bytes.append("[").append(sections_[i].name).append("]\r\n");
        writeLines(sections_[i].lines);
    }
    // A kept line that begins with the mark's bytes must not become the mark when read back.
    if (!byteOrderMark_ && bytes.starts_with(kByteOrderMark)) bytes.insert(0, "\r\n");
    return bytes;
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
    for (const Section& section : sections_) {
        if (EqualsIgnoringAsciiCase(section.name, name)) return &section;
    }
    return nullptr;
}

IniDocument::Section* IniDocument::FindSection(std::string_view name) {
    // The search lives in the const overload. Casting away const is sound here because this object
    // is not const.
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
    const Section* found = FindSection(section);
    if (!found) return std::nullopt;
    for (const Line& line : found->lines) {
        if (line.key.empty() || !EqualsIgnoringAsciiCase(line.key, key)) continue;
        const std::string& value = line.value;
        // "'abc'" gives abc. A lone quote, or a value like "abc' with mismatched quotes, is
        // returned unchanged.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            return value.substr(1, value.size() - 2);
        }
        return value;
    }
    return std::nullopt;
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    Section* found = FindSection(section);
    if (!found) {
        // An unknown section is appended at the end of the file. The pointer to it stays valid
        // only until sections_ grows again.
        sections_.push_back({std::string(section), {}});
        found = &sections_.back();
    }
    for (Line& line : found->lines) {
        // Only the first matching key changes, and any later duplicates are left as they are.
        if (!line.key.empty() && EqualsIgnoringAsciiCase(line.key, key)) {
            line.value = std::string(value);
            return;
        }
    }
    // The value is stored exactly as given, without added quotes, and goes at the end of the
    // section.
    found->lines.push_back({std::string(key), std::string(value), {}});
}

}  // namespace korvinta
