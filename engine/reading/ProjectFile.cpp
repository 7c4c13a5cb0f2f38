/*
 * Reads a KiCad project file through nlohmann's event parser and keeps only the strings
 * ProjectFile holds. ProjectEvents stacks one frame per open object or array, and sets each
 * frame's Place from its parent's Place and the key the parent is reading. As a result, only
 * strings under schematic.variants, schematic.top_level_sheets and text_variables are stored. Read
 * bounds the file's size both before and after reading it. Parse treats blank text as an empty
 * project and drops the records the file left unnamed.
 */
#include "ProjectFile.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <nlohmann/json.hpp>
#include <system_error>

#include "EngineError.h"
#include "FileNames.h"

namespace korvinta {
namespace {

using Json = nlohmann::json;

// Takes from the parser's events the few members a run needs, as they go by.
class ProjectEvents : public nlohmann::json_sax<Json> {
public:
    explicit ProjectEvents(ProjectFile& project) : project_(project) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool string(string_t& text) override {
        if (frames_.empty()) return true;
        const Frame& frame = frames_.back();
        // Each string goes to the variant or sheet that start_object appended last; a repeated key
        // overwrites the earlier value.
        switch (frame.place) {
            case Place::kVariant:
                if (frame.key == "name") project_.variants.back().name = std::move(text);
                if (frame.key == "description")
                    project_.variants.back().description = std::move(text);
                break;
            case Place::kSheet:
                if (frame.key == "filename")
                    project_.topLevelSheets.back().fileName = std::move(text);
                if (frame.key == "name") project_.topLevelSheets.back().name = std::move(text);
                if (frame.key == "uuid") project_.topLevelSheets.back().uuid = std::move(text);
                break;
            case Place::kTextVariables:
                // Every string member of text_variables is kept under its key, while a non-string
                // value there is passed over.
                project_.textVariables[frame.key] = std::move(text);
                break;
            default:
                break;
        }
        return true;
    }
    bool start_object(std::size_t) override {
        // An object's Place follows from its parent frame. The first object is the root, and under
        // the root only the schematic and text_variables members are told apart. Each object
        // inside the variants or top_level_sheets array appends the record that its strings then
        // fill.
        Place place = Place::kOther;
        if (frames_.empty()) {
            place = Place::kRoot;
        } else if (const Frame& parent = frames_.back(); parent.place == Place::kRoot) {
            if (parent.key == "schematic") place = Place::kSchematic;
            if (parent.key == "text_variables") place = Place::kTextVariables;
        } else if (parent.place == Place::kVariants) {
            place = Place::kVariant;
            project_.variants.emplace_back();
        } else if (parent.place == Place::kSheets) {
            place = Place::kSheet;
            project_.topLevelSheets.emplace_back();
        }
        frames_.push_back({place, {}});
        return true;
    }
    bool key(string_t& name) override {
        frames_.back().key = std::move(name);
        return true;
    }
    bool end_object() override {
        frames_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        Place place = Place::kOther;
        // An array is recognised only as the value of schematic's variants or top_level_sheets
        // member. Its frame keeps an empty key, so strings directly inside it fall to the default
        // case.
        if (!frames_.empty() && frames_.back().place == Place::kSchematic) {
            if (frames_.back().key == "variants") place = Place::kVariants;
            if (frames_.back().key == "top_level_sheets") place = Place::kSheets;
        }
        frames_.push_back({place, {}});
        return true;
    }
    bool end_array() override {
        frames_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        // Returning false stops the parse, and sax_parse then returns false for Parse to report
        // with the line.
        errorPosition_ = position;
        return false;
    }

    // The byte the parser stopped at, counting from 1.
    std::size_t ErrorPosition() const { return errorPosition_; }

private:
    enum class Place {
        kOther,
        kRoot,
        kSchematic,
        kVariants,
        kVariant,
        kSheets,
        kSheet,
        kTextVariables
    };
    struct Frame {
        Place place;
        std::string key;  // the member being read, in an object
    };

    ProjectFile& project_;
    std::vector<Frame> frames_;
    std::size_t errorPosition_ = 0;
};

// The line, counting from 1, of the byte at position (counting from 1).
std::size_t LineAt(std::string_view text, std::size_t position) {
    const std::string_view before = text.substr(0, position == 0 ? 0 : position - 1);
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

}  // namespace

ProjectFile ProjectFile::Read(const std::string& path) {
    // A missing file yields an empty project rather than an error.
    if (!FileExists(path)) return {};
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(ToFsPath(path), error);
    if (!error && size > kMaxSize) throw EngineError::ProjectFileTooLarge(path, kMaxSize);
    const std::vector<char> bytes = ReadFileBytes(path);
    // The size is checked again after reading, since the first check is skipped when the size
    // could not be had.
    if (bytes.size() > kMaxSize) throw EngineError::ProjectFileTooLarge(path, kMaxSize);
    try {
        return Parse(std::string_view(bytes.data(), bytes.size()), path);
    } catch (const std::bad_alloc&) {
        throw EngineError::OutOfMemoryReading(path);
    }
}

ProjectFile ProjectFile::Parse(std::string_view text, const std::string& path) {
    ProjectFile project;
    // An empty file is a project KiCad has not written yet.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }))
        return project;
    ProjectEvents events(project);
    if (!Json::sax_parse(text, &events)) {
        throw EngineError::InvalidFileFormat(path, LineAt(text, events.ErrorPosition()));
    }
    // A record whose object never gave a name, or never gave a file name, is dropped here.
    std::erase_if(project.variants, [](const Variant& variant) { return variant.name.empty(); });
    std::erase_if(project.topLevelSheets,
                  [](const TopLevelSheet& sheet) { return sheet.fileName.empty(); });
    return project;
}

}  // namespace korvinta
