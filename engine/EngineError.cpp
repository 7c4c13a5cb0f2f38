/*
 * Builds the engine's error values, each holding one message text; a message that names a path or
 * a text sets it between double quotes.
 */
#include "EngineError.h"

#include <string_view>

namespace korvinta {
namespace {

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "\"" + text + "\"".
std::string Join(std::string_view before, std::string_view text, std::string_view after) {
    std::string joined;
    // Reserving the full length first lets the three appends copy once, with no regrowth of the
    // buffer in between.
    joined.reserve(before.size() + text.size() + after.size());
    joined.append(before).append(text).append(after);
    return joined;
}

}  // namespace

EngineError EngineError::UnableToOpenFile(const std::string& path) {
    return EngineError(Join("Unable to open file \"", path, "\""));
}

EngineError EngineError::UnableToCreateFile(const std::string& path) {
    return EngineError(Join("Unable to create file \"", path, "\""));
}

EngineError EngineError::StreamWriteError() {
    return EngineError("Stream write error");
}

EngineError EngineError::InvalidInteger(const std::string& text) {
    return EngineError(Join("\"", text, "\" is an invalid integer"));
}

}  // namespace korvinta
