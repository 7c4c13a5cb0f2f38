#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "OptionTable.h"

namespace korvinta {
namespace {

using Entry = OptionTable::Entry;

const Entry* EntryOfFlag(const std::string& argument) {
    for (const Entry& entry : OptionTable::Entries()) {
        if ((entry.flag && argument == entry.flag) || (entry.flagOff && argument == entry.flagOff))
            return &entry;
    }
    return nullptr;
}

// Exactly the decimal digits of a number within the option's range; "01" and "+1" do not count.
bool IsNumberInRange(const Entry& entry, int maximum, const std::string& text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() &&
           std::to_string(number) == text && number >= entry.minimum && number <= maximum;
}

// "1, 2 or 3"
std::string Choices(const Entry& entry, int maximum) {
    std::string choices;
    for (int number = entry.minimum; number <= maximum; ++number) {
        if (number > entry.minimum) choices += number == maximum ? " or " : ", ";
        choices += std::to_string(number);
    }
    return choices;
}

// "--no-merge", "--tab | --no-tab", "--sort-column N", "--variant NAME"
std::string Flags(const Entry& entry) {
    if (entry.kind != OptionTable::Kind::CheckBox) {
        return entry.flag + std::string(entry.kind == OptionTable::Kind::Number   ? " N"
                                        : entry.kind == OptionTable::Kind::Choice ? " NAME"
                                                                                  : " TEXT");
    }
    if (entry.flag && entry.flagOff) return entry.flag + std::string(" | ") + entry.flagOff;
    return entry.flag ? entry.flag : entry.flagOff;
}

bool HasFlags(const Entry& entry) {
    return entry.flag || entry.flagOff;
}

}  // namespace

std::string CommandLine::Usage() {
    constexpr std::size_t kWidth = 80;
    const std::string start = "usage: korvinta-cli";
    std::string usage = start;
    std::size_t lineStart = 0;
    auto add = [&](const std::string& item) {
        if (usage.size() - lineStart + 1 + item.size() > kWidth) {
            usage += "\n";
            lineStart = usage.size();
            usage += std::string(start.size(), ' ');
        }
        usage += " " + item;
    };
    for (const Entry& entry : OptionTable::Entries()) {
        if (HasFlags(entry)) add("[" + Flags(entry) + "]");
    }
    add("[--list-variants]");
    add("[--list-fields]");
    add("FILE");
    return usage + "\n";
}

std::string CommandLine::Help() {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const Entry& entry : OptionTable::Entries()) {
        if (HasFlags(entry)) lines.emplace_back(Flags(entry), entry.help ? entry.help : "");
    }
    lines.emplace_back(
        "--list-variants",
        "print each assembly variant's name, a TAB and its description; write nothing");
    lines.emplace_back("--list-fields",
                       "print each field name of the parts, a TAB and how many carry it; write "
                       "nothing");
    lines.emplace_back("--help | -h", "print this text");
    lines.emplace_back("--",
                       "end the options: the next argument is FILE, even if it begins with -");
    std::size_t width = 0;
    for (const auto& [flags, help] : lines) width = std::max(width, flags.size());
    std::string text = Usage() +
                       "Reads a KiCad project (.pro, .kicad_pro) or schematic (.sch, .kicad_sch; "
                       "KiCad 5\nand earlier, or KiCad 6 to 9, told apart by the file's contents) "
                       "with its\nsub-sheets and writes its parts list as FILE-less-extension.txt "
                       "and .csv\nbeside it. With --variant NAME, a KiCad 10 assembly variant, "
                       "they are named\nFILE-less-extension (NAME).txt and .csv.\n\n";
    for (const auto& [flags, help] : lines)
        text += "  " + flags + std::string(width + 2 - flags.size(), ' ') + help + "\n";
    text += "\nExit status: " + std::to_string(kSuccess) + " on success, " +
            std::to_string(kError) + " on an error or a design without its schematic, " +
            std::to_string(kUsage) + " for arguments\nit does not take.\n";
    return text;
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& arguments,
                                              std::string& error) {
    CommandLine line;
    EngineOptions& o = line.options;
    o.showEndMessage = false;  // a batch run asks nothing
    // Numbers are checked once all flags are read: a number's range may follow other options.
    struct Number {
        const Entry* entry;
        std::string flag;
        std::string value;
    };
    std::vector<Number> numbers;
    bool optionsEnded = false;  // by "--": every later argument names a file
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (optionsEnded || a.size() < 2 || a[0] != '-') {
            if (!line.file.empty()) {
                error = "more than one file named";
                return std::nullopt;
            }
            line.file = a;
        } else if (a == "--help" || a == "-h") {
            line.help = true;
        } else if (a == "--list-variants") {
            line.listVariants = true;
        } else if (a == "--list-fields") {
            line.listFields = true;
        } else if (const Entry* entry = EntryOfFlag(a)) {
            if (entry->kind == OptionTable::Kind::CheckBox) {
                OptionTable::SetValue(*entry, o, entry->flag && a == entry->flag ? "1" : "0");
                continue;
            }
            if (i + 1 >= arguments.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            const std::string& value = arguments[++i];
            if (entry->kind == OptionTable::Kind::Number) {
                numbers.push_back({entry, a, value});
                continue;
            }
            OptionTable::SetValue(*entry, o, value);
            if (entry->flagClears) o.*entry->flagClears = false;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    for (const Number& number : numbers) {
        const int maximum = number.entry->Maximum(o);
        if (!IsNumberInRange(*number.entry, maximum, number.value)) {
            error = number.flag + " takes " + Choices(*number.entry, maximum);
            return std::nullopt;
        }
        OptionTable::SetValue(*number.entry, o, number.value);
    }
    if (line.file.empty() && !line.help) {
        error = "no file named";
        return std::nullopt;
    }
    return line;
}

}  // namespace korvinta
