#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace korvinta {

// Texts a parsed file hands out as views: a view of the file's bytes stays as it is, any other
// text (decoded, unescaped) is copied here, where it never moves.
class KeptTexts {
public:
    explicit KeptTexts(std::string_view bytes) : bytes_(bytes) {}

    std::string_view Kept(std::string_view text) {
        if (text.empty() || (text.data() >= bytes_.data() &&
                             text.data() + text.size() <= bytes_.data() + bytes_.size()))
            return text;
        return copies_.emplace_back(text);
    }

private:
    std::string_view bytes_;
    std::deque<std::string> copies_;
};

}  // namespace korvinta
