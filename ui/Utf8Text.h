#pragma once

#include <QString>
#include <string_view>

namespace korvinta {

// The engine's texts are UTF-8 bytes; Qt's are QStrings.
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace korvinta
