#pragma once

#include <cstring>
#include <string>
#include <string_view>

// Reading the parts of a legacy KiCad schematic line that the reader needs.
namespace korvinta {

// The n-th word (from 0) of a line, words being runs of characters other than blank and TAB.
// Inline: the reader asks for a word of nearly every line.
inline std::string_view LineWord(std::string_view line, int n) {
    std::size_t i = 0;
    for (int word = 0;; ++word) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) return {};
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (word == n) return std::string_view(line.data() + start, i - start);
    }
}

// The line from its first character other than blank and TAB on.
inline std::string_view WithoutLeadingBlanks(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return std::string_view(line.data() + i, line.size() - i);
}

// True when the text's first word is `word`: the text begins with it and a blank, a TAB or the end
// follows.
inline bool BeginsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {  // the words are a few letters: no memcmp call
        if (text[i] != word[i]) return false;
    }
    return text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == '\t';
}

// The text after the first double quote up to the next unescaped one; \" and \\ are unescaped,
// and without a closing quote the text runs to the end of the line.
std::string FieldText(std::string_view line);

// FieldText as a view into the line, or into `unescaped` when the text holds an escape. Inline:
// the reader asks for the text of most component lines.
inline std::string_view FieldTextView(std::string_view line, std::string& unescaped) {
    if (line.empty()) return {};
    const auto* open = static_cast<const char*>(std::memchr(line.data(), '"', line.size()));
    if (!open) return {};
    const char* const end = line.data() + line.size();
    const auto* close =
        static_cast<const char*>(std::memchr(open + 1, '"', std::size_t(end - open - 1)));
    const std::string_view plain(open + 1, std::size_t((close ? close : end) - open - 1));
    if (std::memchr(plain.data(), '\\', plain.size())) {
        unescaped = FieldText(line);
        return unescaped;
    }
    return plain;
}

// The quoted text that follows the field text, which on a user field line is the field's name:
// F 4 "GRM155R71C104KA88D" H 3000 3000 50  0001 C CNN "MPN" gives MPN. A view into the line, or
// into `unescaped` when the name holds an escape.
std::string_view FieldName(std::string_view line, std::string& unescaped);

// A user field line's text and name at once, each as FieldTextView and FieldName give it.
struct FieldTextAndName {
    std::string_view text;
    std::string_view name;
};
FieldTextAndName UserFieldTexts(std::string_view line, std::string& unescapedText,
                                std::string& unescapedName);

// The quoted value of name="..." in a line such as AR Path="/5C8E0001/5C8E1234" Ref="R101".
std::string_view QuotedAttribute(std::string_view line, std::string_view name);

// An AR line's Path and Ref values, each as QuotedAttribute finds it.
struct PathAndReference {
    std::string_view path;
    std::string_view reference;
};
inline PathAndReference InstanceLineTexts(std::string_view line) {
    // As KiCad writes the line, Path comes first and Ref is sought from its value on: nothing
    // before holds a Ref, and the value, free of quotes, holds no Ref=".
    constexpr std::string_view kUsualStart = "AR Path=\"";
    if (line.size() < kUsualStart.size() ||
        std::memcmp(line.data(), kUsualStart.data(), kUsualStart.size()) != 0)
        return {QuotedAttribute(line, "Path"), QuotedAttribute(line, "Ref")};
    const std::size_t start = kUsualStart.size();
    std::size_t close = start;
    bool blank = false;
    while (close < line.size() && line[close] != '"') {
        blank = blank || line[close] == ' ' || line[close] == '\t';
        ++close;
    }
    const std::string_view path(line.data() + start, close - start);
    // Without a blank in the value no Ref begins a word there: a Ref right after it is the first.
    constexpr std::string_view kUsualRef = " Ref=\"";
    const std::string_view rest(line.data() + close, line.size() - close);
    if (!blank && rest.size() > kUsualRef.size() &&
        std::memcmp(rest.data() + 1, kUsualRef.data(), kUsualRef.size()) == 0) {
        const std::size_t from = 1 + kUsualRef.size();
        std::size_t end = from;
        while (end < rest.size() && rest[end] != '"') ++end;
        return {path, std::string_view(rest.data() + from, end - from)};
    }
    return {path, QuotedAttribute(
                      std::string_view(line.data() + start - 1, line.size() - start + 1), "Ref")};
}

}  // namespace korvinta
