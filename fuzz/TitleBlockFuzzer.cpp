// The title block of both schematic formats and the text variables a drawn list resolves with it.
// The input is cut at NUL bytes: the title, company, revision, date and Comment1 to Comment9;
// then the project's variables as NAME=VALUE lines, the project's name and a text to resolve.
// The title block is written as KiCad writes it, a KiCad 5 $Descr block and a KiCad 6+
// (title_block ...) item among decoys, and must read back as it was, each line break shown as a
// blank; the whole input is also read as a schematic. The text is resolved against the variables
// and must come back as written where it names none, and with each name replaced by its value
// where no value names a variable in turn.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TextVariables.h"
#include "TitleBlock.h"
#include "TitleBlockReader.h"

namespace {

using korvinta::TitleBlock;

constexpr std::size_t kFieldCount = 13;  // title, company, revision, date, nine comments

std::array<std::string*, kFieldCount> Fields(TitleBlock& block) {
    std::array<std::string*, kFieldCount> fields{&block.title, &block.company, &block.revision,
                                                 &block.date};
    for (std::size_t i = 0; i < block.comments.size(); ++i) fields[4 + i] = &block.comments[i];
    return fields;
}

bool Same(TitleBlock a, TitleBlock b) {
    const auto x = Fields(a);
    const auto y = Fields(b);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (*x[i] != *y[i]) return false;
    }
    return true;
}

// A text as KiCad quotes it: \" and \\, and in KiCad 6+ a line break as \n.
std::string Quoted(std::string_view text, bool modern) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        if (modern && c == '\n') {
            quoted += "\\n";
            continue;
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string Modern(const TitleBlock& block) {
    std::string items;
    const auto add = [&](const std::string& head, const std::string& text) {
        if (!text.empty()) items += "    (" + head + " " + Quoted(text, true) + ")\n";
    };
    add("title", block.title);
    add("date", block.date);
    add("rev", block.revision);
    add("company", block.company);
    for (std::size_t i = 0; i < block.comments.size(); ++i)
        add("comment " + std::to_string(i + 1), block.comments[i]);
    return "(kicad_sch (version 20231120) (generator \"eeschema\")\n"
           "  (uuid \"5b9623a5-6d01-41fc-9865-e1bc779418c8\")\n  (paper \"A4\")\n"
           "  (text \"(title_block (title \\\"decoy\\\"))\" (at 0 0 0))\n"
           "  (sheet (title_block (title \"decoy\")) (comment 1 \"decoy\"))\n"
           "  (title_block\n" +
           items +
           "  )\n"
           "  (lib_symbols (symbol \"R\" (title_block (title \"decoy\"))))\n)\n";
}

std::string Legacy(const TitleBlock& block) {
    std::string text =
        "EESchema Schematic File Version 4\nEELAYER 30 0\nEELAYER END\n"
        "Title \"decoy\"\n$Descr A4 11693 8268\nencoding utf-8\nSheet 1 1\n";
    text += "Title " + Quoted(block.title, false) + "\n";
    text += "Date " + Quoted(block.date, false) + "\n";
    text += "Rev " + Quoted(block.revision, false) + "\n";
    text += "Comp " + Quoted(block.company, false) + "\n";
    for (std::size_t i = 0; i < block.comments.size(); ++i)
        text += "Comment" + std::to_string(i + 1) + " " + Quoted(block.comments[i], false) + "\n";
    return text + "$EndDescr\nComment1 \"decoy\"\n$EndSCHEMATC\n";
}

// The text of a title field as it reads back: on one line.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    return text;
}

void CheckTitleBlock(TitleBlock block) {
    TitleBlock shown = block;
    for (std::string* field : Fields(shown)) *field = OneLine(*field);
    if (!Same(korvinta::TitleBlockReader::FromText(Modern(block)), shown)) std::abort();

    // A KiCad 5 line holds no line break, and its texts are trimmed only outside the quotes.
    bool oneLine = true;
    for (std::string* field : Fields(block))
        oneLine = oneLine && field->find_first_of("\r\n") == std::string::npos;
    if (oneLine && !Same(korvinta::TitleBlockReader::FromText(Legacy(block)), block)) std::abort();
}

// The value a name stands for, as KiCad looks it up: the title block's own names first, where
// they count.
std::optional<std::string> ValueOf(std::string_view name, const TitleBlock& block,
                                   const std::map<std::string, std::string>& project,
                                   const std::string& projectName, bool titleBlockToo) {
    if (titleBlockToo) {
        const std::map<std::string_view, const std::string*> own = {
            {"TITLE", &block.title},          {"COMPANY", &block.company},
            {"REVISION", &block.revision},    {"ISSUE_DATE", &block.date},
            {"COMMENT1", &block.comments[0]}, {"COMMENT2", &block.comments[1]},
            {"COMMENT3", &block.comments[2]}, {"COMMENT4", &block.comments[3]},
            {"COMMENT5", &block.comments[4]}, {"COMMENT6", &block.comments[5]},
            {"COMMENT7", &block.comments[6]}, {"COMMENT8", &block.comments[7]},
            {"COMMENT9", &block.comments[8]}};
        if (const auto found = own.find(name); found != own.end()) return *found->second;
    }
    if (name == "PROJECTNAME") return projectName;
    if (const auto found = project.find(std::string(name)); found != project.end())
        return found->second;
    return std::nullopt;
}

// The text with every ${NAME} of a known name replaced by its value, the values naming none.
std::string Replaced(std::string_view text, const TitleBlock& block,
                     const std::map<std::string, std::string>& project,
                     const std::string& projectName, bool titleBlockToo) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t open; (open = text.find("${", at)) != std::string_view::npos;) {
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        out += text.substr(at, open - at);
        const auto value = ValueOf(text.substr(open + 2, close - open - 2), block, project,
                                   projectName, titleBlockToo);
        out += value ? *value : std::string(text.substr(open, close + 1 - open));
        at = close + 1;
    }
    return out + std::string(text.substr(at));
}

void CheckVariables(const TitleBlock& block, std::string_view definitions,
                    const std::string& projectName, std::string_view text) {
    std::map<std::string, std::string> project;
    while (!definitions.empty()) {
        const std::size_t end = std::min(definitions.find('\n'), definitions.size());
        const std::string_view line = definitions.substr(0, end);
        definitions.remove_prefix(std::min(end + 1, definitions.size()));
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos)
            project[std::string(line.substr(0, equals))] = line.substr(equals + 1);
    }
    const korvinta::TextVariables variables(project, block, projectName);
    const std::string resolved = variables.Resolved(text);
    const std::string field = variables.ResolvedField(text);
    if (text.find("${") == std::string_view::npos && (resolved != text || field != text))
        std::abort();

    bool valuesNameNone = projectName.find("${") == std::string::npos;
    for (const auto& [name, value] : project)
        valuesNameNone = valuesNameNone && value.find("${") == std::string::npos;
    TitleBlock own = block;
    for (std::string* value : Fields(own))
        valuesNameNone = valuesNameNone && value->find("${") == std::string::npos;
    if (!valuesNameNone) return;
    if (resolved != Replaced(text, block, project, projectName, true)) std::abort();
    if (field != Replaced(text, block, project, projectName, false)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    korvinta::TitleBlockReader::FromText(input);

    std::vector<std::string_view> pieces;
    for (std::string_view rest = input; pieces.size() < kFieldCount + 3;) {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        pieces.push_back(rest.substr(0, end));
        if (end == rest.size()) break;
        rest.remove_prefix(end + 1);
    }
    pieces.resize(kFieldCount + 3);
    TitleBlock block;
    const auto fields = Fields(block);
    for (std::size_t i = 0; i < kFieldCount; ++i) *fields[i] = pieces[i];
    CheckTitleBlock(block);
    CheckVariables(block, pieces[kFieldCount], std::string(pieces[kFieldCount + 1]),
                   pieces[kFieldCount + 2]);
    return 0;
}
