/*
 * Tokenizes s-expression bytes in place. Next skips blanks and returns an open or close
 * parenthesis, a quoted string or a bare atom. The text of a string or atom stays a view into the
 * bytes, flagged when backslash escapes remain for Decoded to resolve. depth_ counts open lists,
 * so bytes ending inside one throw InvalidFileFormat naming the offending line, and SkipList
 * passes over the rest of a list just opened.
 */
#include "SExpressionCursor.h"

#include <array>
#include <cstring>
#include <utility>

#include "EngineError.h"

namespace korvinta {
namespace {

// Bytes that end a bare atom: blanks and control characters, parentheses, the double quote.
constexpr std::array<bool, 256> kEndsAtom = [] {
    std::array<bool, 256> table{};
    // Every byte up to and including the space ends an atom, while bytes from 0x80 up, as in UTF-8
    // text, do not.
    for (int c = 0; c <= ' '; ++c) table[std::size_t(c)] = true;
    table['('] = table[')'] = table['"'] = true;
    return table;
}();

// The bytes a skipped list must look at.
constexpr std::array<bool, 256> kStructural = [] {
    std::array<bool, 256> table{};
    table['('] = table[')'] = table['"'] = true;
    return table;
}();

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Line of a byte offset, counting from 1; CR LF, a lone CR and a lone LF each end a line, and a
// break at the very end of the bytes starts no further line.
std::size_t LineAt(std::string_view bytes, std::size_t offset) {
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++breaks;
        } else if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) {
            ++breaks;
        }
    }
    const bool endsWithBreak = !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
    if (offset >= bytes.size() && endsWithBreak) return breaks;
    return breaks + 1;
}

}  // namespace

SExpressionCursor::SExpressionCursor(std::string_view bytes, std::string path)
    : bytes_(bytes), path_(std::move(path)) {}

SExpressionCursor::Token SExpressionCursor::Next() {
    while (offset_ < bytes_.size() && IsBlank(bytes_[offset_])) ++offset_;
    if (offset_ == bytes_.size()) {
        if (depth_ > 0) FailAt(offset_);
        return Token::End;
    }
    switch (bytes_[offset_]) {
        case '(':
            ++offset_;
            ++depth_;
            return Token::Open;
        case ')':
            ++offset_;
            // A stray close parenthesis leaves the depth at zero and is still returned for the
            // caller to judge.
            if (depth_ > 0) --depth_;
            return Token::Close;
        case '"':
            ReadString();
            return Token::String;
        default:
            break;
    }
    const std::size_t start = offset_;
    while (offset_ < bytes_.size() && !kEndsAtom[static_cast<unsigned char>(bytes_[offset_])]) {
        ++offset_;
    }
    text_ = bytes_.substr(start, offset_ - start);
    escaped_ = false;
    return Token::Atom;
}

void SExpressionCursor::ReadString() {
    const std::size_t start = ++offset_;
    const char* const begin = bytes_.data();
    const void* quote = std::memchr(begin + start, '"', bytes_.size() - start);
    if (!quote) FailAt(bytes_.size());
    std::size_t close = std::size_t(static_cast<const char*>(quote) - begin);
    // Without a backslash before the first quote, that quote closes the string and no second scan
    // runs.
    escaped_ = std::memchr(begin + start, '\\', close - start) != nullptr;
    if (escaped_) {
        // A backslash takes the byte after it along, a quote included.
        close = start;
        // Stepping two bytes past each backslash keeps an escaped quote from closing the string. A
        // backslash as the last byte overruns the bytes and fails.
        while (close < bytes_.size() && bytes_[close] != '"')
            close += bytes_[close] == '\\' ? 2 : 1;
        if (close >= bytes_.size()) FailAt(bytes_.size());
    }
    text_ = bytes_.substr(start, close - start);
    offset_ = close + 1;
}

void SExpressionCursor::SkipList() {
    // Counts the list whose open parenthesis Next has already returned. Strings are read whole, so
    // parentheses inside them are not counted.
    std::size_t open = 1;
    while (true) {
        while (offset_ < bytes_.size() &&
               !kStructural[static_cast<unsigned char>(bytes_[offset_])]) {
            ++offset_;
        }
        if (offset_ == bytes_.size()) FailAt(offset_);
        const char c = bytes_[offset_];
        if (c == '"') {
            ReadString();
        } else if (c == '(') {
            ++offset_;
            ++open;
        } else {
            ++offset_;
            if (--open == 0) break;
        }
    }
    if (depth_ > 0) --depth_;
}

void SExpressionCursor::FailHere() const {
    FailAt(offset_);
}

void SExpressionCursor::FailAt(std::size_t offset) const {
    throw EngineError::InvalidFileFormat(path_, LineAt(bytes_, offset));
}

std::string_view SExpressionCursor::Decoded(std::string_view text, std::string& scratch) {
    std::size_t i = text.find('\\');
    if (i == std::string_view::npos) return text;
    scratch.assign(text.substr(0, i));
    for (; i < text.size(); ++i) {
        char c = text[i];
        // Backslash n, r and t become a line feed, a carriage return and a TAB. Any other escaped
        // byte, a backslash or a quote among them, stays as itself, and a final lone backslash is
        // kept.
        if (c == '\\' && i + 1 < text.size()) {
            c = text[++i];
            if (c == 'n')
                c = '\n';
            else if (c == 'r')
                c = '\r';
            else if (c == 't')
                c = '\t';
        }
        scratch += c;
    }
    return scratch;
}

}  // namespace korvinta
