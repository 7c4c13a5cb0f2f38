#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvinta {

// Reads the tokens of an s-expression file in place: lists in parentheses, bare atoms and
// double-quoted strings. Texts are views of the file's bytes; a string's escapes are decoded only
// when asked for. A file that ends inside a list or a string throws
// EngineError::InvalidFileFormat.
class SExpressionCursor {
public:
    enum class Token { Open, Close, Atom, String, End };

    // path: the file's path as passed, kept for the error text; bytes must outlive the cursor.
    SExpressionCursor(std::string_view bytes, std::string path);

    Token Next();
    // The text of the last atom or string; a string's without its quotes and escapes as written.
    std::string_view Text() const { return text_; }
    // The last string holds a backslash, so its text differs from what it means.
    bool Escaped() const { return escaped_; }
    // Skips the rest of the innermost list open, its closing parenthesis included, without
    // looking at what it holds.
    void SkipList();
    // Lists opened and not yet closed.
    std::size_t Depth() const { return depth_; }
    [[noreturn]] void FailHere() const;

    // The text a string means: \" \\ \n \r \t decoded, any other backslash dropped before the
    // character it precedes. Returns text itself when it holds no backslash, else scratch.
    static std::string_view Decoded(std::string_view text, std::string& scratch);

private:
    void ReadString();
    [[noreturn]] void FailAt(std::size_t offset) const;

    std::string_view bytes_;
    std::string path_;
    std::size_t offset_ = 0;
    std::size_t depth_ = 0;
    std::string_view text_;
    bool escaped_ = false;
};

}  // namespace korvinta
