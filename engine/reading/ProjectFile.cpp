#include "ProjectFile.h"

#include <nlohmann/json.hpp>

#include "EngineError.h"
#include "FileNames.h"

namespace korvinta {
namespace {

// The text of a member that is a string; empty for any other.
std::string TextOf(const nlohmann::json& object, const char* key) {
    const auto member = object.find(key);
    return member != object.end() && member->is_string() ? member->get<std::string>() : "";
}

// The objects of schematic.<key>, an array; none when it is missing or of another kind.
std::vector<nlohmann::json> ObjectsOf(const nlohmann::json& project, const char* key) {
    std::vector<nlohmann::json> objects;
    const auto schematic = project.find("schematic");
    if (schematic == project.end() || !schematic->is_object()) return objects;
    const auto list = schematic->find(key);
    if (list == schematic->end() || !list->is_array()) return objects;
    for (const auto& item : *list) {
        if (item.is_object()) objects.push_back(item);
    }
    return objects;
}

}  // namespace

ProjectFile ProjectFile::Read(const std::string& path) {
    if (!FileExists(path)) return {};
    try {
        const std::vector<char> bytes = ReadFileBytes(path);
        return Parse(std::string_view(bytes.data(), bytes.size()));
    } catch (const EngineError&) {
        return {};
    }
}

ProjectFile ProjectFile::Parse(std::string_view text) {
    ProjectFile project;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return project;
    for (const auto& variant : ObjectsOf(json, "variants")) {
        std::string name = TextOf(variant, "name");
        if (!name.empty())
            project.variants_.push_back({std::move(name), TextOf(variant, "description")});
    }
    for (const auto& sheet : ObjectsOf(json, "top_level_sheets")) {
        std::string fileName = TextOf(sheet, "filename");
        if (fileName.empty()) continue;
        project.topLevelSheets_.push_back(
            {std::move(fileName), TextOf(sheet, "name"), TextOf(sheet, "uuid")});
    }
    return project;
}

}  // namespace korvinta
