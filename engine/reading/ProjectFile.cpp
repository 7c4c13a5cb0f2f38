#include "ProjectFile.h"

#include <new>

#include <nlohmann/json.hpp>

#include "EngineError.h"
#include "FileNames.h"

namespace korvinta {
namespace {

using Json = nlohmann::json;

// The text of a member that is a string; anything else counts as empty.
std::string TextOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The members of object[key] that are objects, in order.
std::vector<const Json*> ObjectsIn(const Json& object, const char* key) {
    std::vector<const Json*> objects;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) return objects;
    for (const Json& item : *found) {
        if (item.is_object()) objects.push_back(&item);
    }
    return objects;
}

}  // namespace

ProjectFile ProjectFile::Read(const std::string& path) {
    if (!FileExists(path)) return {};
    const std::vector<char> bytes = ReadFileBytes(path);
    try {
        return Parse(std::string_view(bytes.data(), bytes.size()));
    } catch (const std::bad_alloc&) {
        throw EngineError::OutOfMemoryReading(path);
    }
}

ProjectFile ProjectFile::Parse(std::string_view text) {
    ProjectFile project;
    const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return project;
    const auto schematic = json.find("schematic");
    if (schematic == json.end() || !schematic->is_object()) return project;
    for (const Json* variant : ObjectsIn(*schematic, "variants")) {
        std::string name = TextOf(*variant, "name");
        if (!name.empty())
            project.variants.push_back({std::move(name), TextOf(*variant, "description")});
    }
    for (const Json* sheet : ObjectsIn(*schematic, "top_level_sheets")) {
        std::string fileName = TextOf(*sheet, "filename");
        if (fileName.empty()) continue;
        project.topLevelSheets.push_back(
            {std::move(fileName), TextOf(*sheet, "name"), TextOf(*sheet, "uuid")});
    }
    return project;
}

}  // namespace korvinta
