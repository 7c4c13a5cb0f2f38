#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "SExpressionCursor.h"

namespace korvinta {

// A text of a parsed file as kept for its later uses, in two words where a tree node takes five:
// a view of the file's bytes (escapes as written), whether it holds escapes, and whether the file
// gave it at all. A file may keep millions of them, one per instance path.
class TextInFile {
public:
    TextInFile() = default;
    TextInFile(std::string_view text, bool escaped)
        : data_(text.data()), size_(text.size()), escaped_(escaped), given_(true) {}

    bool Given() const { return given_; }
    // The text as written, escapes and all.
    std::string_view Raw() const { return {data_, std::size_t(size_)}; }
    // The text as the file means it, decoded into scratch when it holds escapes; empty when not
    // given.
    std::string_view Meant(std::string& scratch) const {
        return escaped_ ? SExpressionCursor::Decoded(Raw(), scratch) : Raw();
    }

private:
    const char* data_ = nullptr;
    std::uint64_t size_ : 62 = 0;
    std::uint64_t escaped_ : 1 = 0;
    std::uint64_t given_ : 1 = 0;
};

}  // namespace korvinta
