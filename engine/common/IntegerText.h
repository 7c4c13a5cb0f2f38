#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvinta {

// Reads a 32-bit signed decimal integer (optional sign, leading zeros allowed);
// throws EngineError::InvalidInteger for anything else.
std::int32_t StrToInt(std::string_view text);

std::string IntToStr(std::int64_t value);

}  // namespace korvinta
