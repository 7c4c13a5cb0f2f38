// The project file read from any text against nlohmann's own document parser: a text that parser
// refuses is refused with the line of the byte it stopped at; any other gives just the variants,
// top-level sheets and text variables the document holds where KiCad writes them. Objects with a
// key twice are left to the parse alone: which of the two counts is not KiCad's to say. The file
// read from disk must give what its text gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "EngineError.h"
#include "ProjectFile.h"
#include "ScratchFolder.h"

namespace {

using Json = nlohmann::json;
using korvinta::ProjectFile;

const ScratchFolder scratch;

// The text of a member when it is a string, else empty.
std::string StringMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// What the project file must give for a document without repeated keys.
ProjectFile Expected(const Json& root) {
    ProjectFile project;
    if (!root.is_object()) return project;
    const auto schematic = root.find("schematic");
    if (schematic != root.end() && schematic->is_object()) {
        const auto variants = schematic->find("variants");
        if (variants != schematic->end() && variants->is_array()) {
            for (const Json& variant : *variants) {
                if (!variant.is_object()) continue;
                ProjectFile::Variant shown{StringMember(variant, "name"),
                                           StringMember(variant, "description")};
                if (!shown.name.empty()) project.variants.push_back(std::move(shown));
            }
        }
        const auto sheets = schematic->find("top_level_sheets");
        if (sheets != schematic->end() && sheets->is_array()) {
            for (const Json& sheet : *sheets) {
                if (!sheet.is_object()) continue;
                ProjectFile::TopLevelSheet listed{StringMember(sheet, "filename"),
                                                  StringMember(sheet, "name"),
                                                  StringMember(sheet, "uuid")};
                if (!listed.fileName.empty()) project.topLevelSheets.push_back(std::move(listed));
            }
        }
    }
    const auto variables = root.find("text_variables");
    if (variables != root.end() && variables->is_object()) {
        for (const auto& [name, value] : variables->items()) {
            if (value.is_string()) project.textVariables[name] = value.get<std::string>();
        }
    }
    return project;
}

bool Same(const ProjectFile& a, const ProjectFile& b) {
    if (a.variants.size() != b.variants.size() ||
        a.topLevelSheets.size() != b.topLevelSheets.size())
        return false;
    for (std::size_t i = 0; i < a.variants.size(); ++i) {
        if (a.variants[i].name != b.variants[i].name ||
            a.variants[i].description != b.variants[i].description)
            return false;
    }
    for (std::size_t i = 0; i < a.topLevelSheets.size(); ++i) {
        const auto& x = a.topLevelSheets[i];
        const auto& y = b.topLevelSheets[i];
        if (x.fileName != y.fileName || x.name != y.name || x.uuid != y.uuid) return false;
    }
    return a.textVariables == b.textVariables;
}

// Where a parser that keeps nothing stops, counting from 1; 0 for a text it takes whole.
class Stop : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        at = position;
        return false;
    }
    std::size_t at = 0;
};

std::size_t StopOf(std::string_view text) {
    Stop stop;
    Json::sax_parse(text, &stop);
    return stop.at;
}

// The document of a text the parser takes, noting whether an object of it has a key twice.
struct Parsed {
    Json root;
    bool repeatedKey = false;
};

Parsed ParseDocument(std::string_view text) {
    Parsed parsed;
    std::vector<std::set<std::string>> keys;
    const Json::parser_callback_t note = [&](int, Json::parse_event_t event, Json& value) {
        if (event == Json::parse_event_t::object_start) keys.emplace_back();
        if (event == Json::parse_event_t::object_end) keys.pop_back();
        if (event == Json::parse_event_t::key &&
            !keys.back().insert(value.get<std::string>()).second)
            parsed.repeatedKey = true;
        return true;
    };
    parsed.root = Json::parse(text, note);
    return parsed;
}

std::string RefusalText(std::string_view text, std::size_t errorByte, const std::string& path) {
    const std::string_view before = text.substr(0, errorByte == 0 ? 0 : errorByte - 1);
    std::size_t line = 1;
    for (const char c : before) line += c == '\n';
    return korvinta::EngineError::InvalidFileFormat(path, line).what();
}

// The project read, or the text of the error it was refused with.
struct Outcome {
    ProjectFile project;
    std::string error;
};

template <class Reading>
Outcome OutcomeOf(Reading reading) {
    Outcome outcome;
    try {
        outcome.project = reading();
    } catch (const korvinta::EngineError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string path = (scratch / "a.kicad_pro").string();
    const Outcome parsed = OutcomeOf([&] { return ProjectFile::Parse(text, path); });

    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    const Outcome read = OutcomeOf([&] { return ProjectFile::Read(path); });
    if (read.error != parsed.error || !Same(read.project, parsed.project)) std::abort();

    // A text of blanks alone is a project not written yet.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        if (!parsed.error.empty() || !Same(parsed.project, ProjectFile{})) std::abort();
        return 0;
    }
    if (const std::size_t stop = StopOf(text); stop != 0) {
        if (parsed.error != RefusalText(text, stop, path)) std::abort();
        return 0;
    }
    if (!parsed.error.empty()) std::abort();
    const Parsed document = ParseDocument(text);
    if (!document.repeatedKey && !Same(parsed.project, Expected(document.root))) std::abort();
    return 0;
}
