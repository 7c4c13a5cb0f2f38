/*
 * Turns the batch front-end's arguments into a CommandLine and builds its usage and help texts
 * from the same OptionTable entries, so each flag the table gives is both accepted and listed.
 * Parse reads the arguments once, in order. It sets check boxes and text options at once but holds
 * number values back until every flag is read, because an entry's Maximum depends on the finished
 * options. It then requires a file and some output. Usage wraps its items at 80 characters, and
 * Help lines the help texts up behind the widest flag.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "OptionTable.h"

namespace korvinta {
namespace {

using Entry = OptionTable::Entry;

// Matches the argument exactly against each entry's on and off flags, skipping a side that is
// null; a null result is what Parse reports as an unknown parameter.
const Entry* EntryOfFlag(const std::string& argument) {
    for (const Entry& entry : OptionTable::Entries()) {
        if ((entry.flag && argument == entry.flag) || (entry.flagOff && argument == entry.flagOff))
            return &entry;
    }
    return nullptr;
}

// Exactly the decimal digits of a number within the option's range; "01" and "+1" do not count.
bool IsNumberInRange(const Entry& entry, int maximum, const std::string& text) {
    // from_chars rejects a leading '+' and fails on values that overflow int; the round trip
    // through to_string rejects "01", which parses to 1 but prints as "1".
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() &&
           std::to_string(number) == text && number >= entry.minimum && number <= maximum;
}

// "1, 2 или 3"
std::string Choices(const Entry& entry, int maximum) {
    // With minimum 1 and maximum 3 this builds "1", then ", 2", then " или 3"; when the maximum is
    // below the minimum the text stays empty.
    std::string choices;
    for (int number = entry.minimum; number <= maximum; ++number) {
        if (number > entry.minimum) choices += number == maximum ? " или " : ", ";
        choices += std::to_string(number);
    }
    return choices;
}

// "--no-merge", "--tab | --no-tab", "--sort-column N", "--variant ИМЯ"
std::string Flags(const Entry& entry) {
    // A value name given in the table wins; other non-check-box kinds get a placeholder by kind,
    // and a check box shows both its forms or the only one it has.
    if (entry.valueName) return entry.flag + std::string(" ") + entry.valueName;
    if (entry.kind != OptionTable::Kind::CheckBox) {
        return entry.flag + std::string(entry.kind == OptionTable::Kind::Number   ? " N"
                                        : entry.kind == OptionTable::Kind::Choice ? " ИМЯ"
                                                                                  : " ТЕКСТ");
    }
    if (entry.flag && entry.flagOff) return entry.flag + std::string(" | ") + entry.flagOff;
    return entry.flag ? entry.flag : entry.flagOff;
}

// The width of a UTF-8 text in characters, for lining texts up.
std::size_t Utf8Length(std::string_view text) {
    // Counts every byte that is not a continuation byte (10xxxxxx), so a two-byte letter counts
    // once: "Ия" is four bytes and two characters.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// An entry with neither flag cannot be set from the command line and is left out of the usage and
// help.
bool HasFlags(const Entry& entry) {
    return entry.flag || entry.flagOff;
}

}  // namespace

std::string CommandLine::Usage() {
    constexpr std::size_t kWidth = 80;  // in characters; a Cyrillic letter is two bytes
    const std::string start = "Использование: korvinta-cli";
    // Continuation lines are indented by this width so their items start under the first option.
    const std::size_t startWidth = Utf8Length(start);
    std::string usage = start;
    // Byte offset where the current output line begins, so only that line's width is measured.
    std::size_t lineStart = 0;
    auto add = [&](const std::string& item) {
        // The first line is measured from offset 0 and so includes the program name; an item that
        // would push the line past 80 characters starts a new indented line.
        if (Utf8Length(std::string_view(usage).substr(lineStart)) + 1 + Utf8Length(item) > kWidth) {
            usage += "\n";
            lineStart = usage.size();
            usage += std::string(startWidth, ' ');
        }
        usage += " " + item;
    };
    for (const Entry& entry : OptionTable::Entries()) {
        if (HasFlags(entry)) add("[" + Flags(entry) + "]");
    }
    // Table options come first in table order, then the fixed flags, and the file name last.
    add("[--list-variants]");
    add("[--list-fields]");
    add("[--version]");
    add("ФАЙЛ");
    return usage + "\n";
}

std::string CommandLine::Help() {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const Entry& entry : OptionTable::Entries()) {
        if (HasFlags(entry)) lines.emplace_back(Flags(entry), entry.help ? entry.help : "");
    }
    lines.emplace_back("--list-variants",
                       "вывести варианты исполнения: имя, TAB, описание; файлы не записываются");
    lines.emplace_back("--list-fields",
                       "вывести имена полей компонентов: имя, TAB, число "
                       "компонентов с этим полем; файлы не записываются");
    lines.emplace_back("--version", "вывести версию программы");
    lines.emplace_back("--help | -h", "вывести этот текст");
    lines.emplace_back("--",
                       "конец параметров: следующий аргумент — ФАЙЛ, даже если начинается с -");
    std::size_t width = 0;
    // Every flag text is padded to the widest flag plus two spaces, so all help texts start in the
    // same column.
    for (const auto& [flags, help] : lines) width = std::max(width, Utf8Length(flags));
    std::string text =
        Usage() +
        "Читает проект (.pro, .kicad_pro) или схему (.sch, .kicad_sch) KiCad 4–10 со\n"
        "всеми вложенными листами (версию определяет содержимое файла) и записывает\n"
        "перечень компонентов рядом с ней (или в --output-dir) в файлы\n"
        "ФАЙЛ-без-расширения.txt и .csv. С --variant ИМЯ (вариант исполнения KiCad 10)\n"
        "файлы называются ФАЙЛ-без-расширения (ИМЯ).txt и .csv.\n\n";
    for (const auto& [flags, help] : lines)
        text += "  " + flags + std::string(width + 2 - Utf8Length(flags), ' ') + help + "\n";
    // The exit codes come from CommandLine's constants, so this text follows them.
    text += "\nКод завершения: " + std::to_string(kSuccess) + " — успех, " +
            std::to_string(kError) + " — ошибка или проект без схемы, " + std::to_string(kUsage) +
            " — неверные\nаргументы.\n";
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
        // Only the first "--" ends the options; a later "--" falls through to the file branch and
        // is taken as a name.
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (optionsEnded || a.size() < 2 || a[0] != '-') {
            if (!line.file.empty()) {
                error = "назван больше одного файла";
                return std::nullopt;
            }
            line.file = a;
        } else if (a == "--help" || a == "-h") {
            line.help = true;
        } else if (a == "--version") {
            line.version = true;
        } else if (a == "--list-variants") {
            line.listVariants = true;
        } else if (a == "--list-fields") {
            line.listFields = true;
        } else if (const Entry* entry = EntryOfFlag(a)) {
            if (entry->kind == OptionTable::Kind::CheckBox) {
                // The on flag stores "1" and the off flag "0"; when a check box is given several
                // times, the last one wins.
                OptionTable::SetValue(*entry, o, entry->flag && a == entry->flag ? "1" : "0");
                continue;
            }
            // The value is the next argument taken as it stands, even when it starts with '-'; a
            // value-taking flag at the end is an error.
            if (i + 1 >= arguments.size()) {
                error = "после " + a + " нужно значение";
                return std::nullopt;
            }
            const std::string& value = arguments[++i];
            if (entry->kind == OptionTable::Kind::Number) {
                // The flag is kept as typed so that the error names the flag the user wrote.
                numbers.push_back({entry, a, value});
                continue;
            }
            OptionTable::SetValue(*entry, o, value);
            // After a text value is stored, the bool option named by flagClears is switched off.
            if (entry->flagClears) o.*entry->flagClears = false;
        } else {
            error = "неизвестный параметр " + a;
            return std::nullopt;
        }
    }
    for (const Number& number : numbers) {
        // The maximum is taken from the options as they stand now, after every check box and text
        // option and after the numbers already applied in this loop.
        const int maximum = number.entry->Maximum(o);
        // Numbers are checked in argument order and the first bad one stops the parse; a number
        // flag given twice keeps its last value.
        if (!IsNumberInRange(*number.entry, maximum, number.value)) {
            error = number.flag + " принимает " + Choices(*number.entry, maximum);
            return std::nullopt;
        }
        OptionTable::SetValue(*number.entry, o, number.value);
    }
    // Help and version need no file, but any bad argument has already failed above.
    if (line.help || line.version) return line;
    if (line.file.empty()) {
        error = "не назван ФАЙЛ";
        return std::nullopt;
    }
    // A run that writes nothing is a mistake in the arguments, not a quiet success.
    if (!line.listVariants && !o.writeTxt && !o.writeCsv && !o.writeXlsx && !o.perechen) {
        error = "не выбран ни один файл для записи (--no-txt и --no-csv без --xlsx или --perechen)";
        return std::nullopt;
    }
    return line;
}

}  // namespace korvinta
