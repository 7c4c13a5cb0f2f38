/*
 * Extracts the title, company, revision, date and numbered comments from a schematic's text and
 * ignores everything else in it. FromText chooses the format by the first character after
 * trimming. A '(' sends the text to a small tokenizer that looks for title_block as a direct item
 * of the top list. Any other first character sends it to a line scan limited to the $Descr
 * section. The tokenizer's strings have their escapes undone and their breaks turned into blanks.
 */
#include "TitleBlockReader.h"

#include <charconv>

#include "AsciiText.h"
#include "FileNames.h"
#include "TextLines.h"

namespace korvinta {
namespace {

// A title text shows on one line: a break inside it becomes a blank.
void AppendShown(std::string& out, char c) {
    // A tab becomes a blank too.
    out += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
}

// A KiCad 5 quoted text: \" and \\ stand for the character, any other backslash for itself.
std::string LegacyText(std::string_view rest) {
    rest = Trimmed(rest);
    // An unquoted text is kept whole after trimming.
    if (rest.empty() || rest.front() != '"') return std::string(rest);
    std::string text;
    // An unescaped quote ends the text, and without one the text runs to the line's end. For
    // example, "A\"B" gives A"B, and "C:\x" keeps its backslash.
    for (std::size_t i = 1; i < rest.size() && rest[i] != '"'; ++i) {
        if (rest[i] == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\'))
            ++i;
        text += rest[i];
    }
    return text;
}

// Walks an s-expression text token by token.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    // '(' , ')', '"' for a string, 'a' for any other atom, '\0' at the end.
    char Next() {
        while (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) <= ' ') ++at_;
        // Blanks and control bytes are skipped but the token is not taken, so Next can be called
        // again before the token is consumed.
        if (at_ == text_.size()) return '\0';
        const char c = text_[at_];
        return c == '(' || c == ')' || c == '"' ? c : 'a';
    }
    // Only for a string or an atom; the callers take parentheses themselves.
    void Skip() { Next() == '"' ? static_cast<void>(String()) : static_cast<void>(Atom()); }
    // Takes the parenthesis Next() found.
    void Parenthesis() { ++at_; }
    std::string_view Atom() {
        Next();
        // An atom ends at a blank or a parenthesis, so at '(' or ')' it is empty and takes
        // nothing.
        const std::size_t begin = at_;
        while (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) > ' ' &&
               text_[at_] != '(' && text_[at_] != ')') {
            ++at_;
        }
        return text_.substr(begin, at_ - begin);
    }
    // A quoted string with KiCad's escapes undone; an atom where a string was expected.
    std::string String() {
        // This lets an unquoted value such as (rev 2) still read as its text.
        if (Next() != '"') return std::string(Atom());
        std::string text;
        for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
            char c = text_[at_];
            if (c == '\\' && at_ + 1 < text_.size()) {
                c = text_[++at_];
                // An escaped n, r or t becomes a line break, which AppendShown turns into a blank;
                // any other escaped character stands for itself.
                if (c == 'n' || c == 'r' || c == 't') c = '\n';
            }
            AppendShown(text, c);
        }
        // This takes the closing quote; an unclosed string ends where the text ends.
        if (at_ < text_.size()) ++at_;
        return text;
    }
    // Past the ')' that closes the list whose '(' and head were taken.
    void CloseList() {
        for (int depth = 1; depth > 0;) {
            const char c = Next();
            // Text that ends inside the list stops the skip here.
            if (c == '\0') return;
            if (c == '(' || c == ')') {
                depth += c == '(' ? 1 : -1;
                Parenthesis();
            } else {
                Skip();
            }
        }
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The items of (title_block ...), its head taken.
TitleBlock TitleBlockItems(Tokens& tokens) {
    TitleBlock block;
    // The loop stops at the ')' that closes title_block and leaves it untaken.
    while (tokens.Next() == '(') {
        tokens.Parenthesis();
        const std::string_view head = tokens.Atom();
        if (head == "title") {
            block.title = tokens.String();
        } else if (head == "company") {
            block.company = tokens.String();
        } else if (head == "rev") {
            block.revision = tokens.String();
        } else if (head == "date") {
            block.date = tokens.String();
        } else if (head == "comment") {
            const std::string_view number = tokens.Atom();
            int n = 0;
            // A number that fails to parse leaves n at 0, so that comment is dropped like one out
            // of range.
            std::from_chars(number.data(), number.data() + number.size(), n);
            std::string text = tokens.String();
            if (n >= 1 && n <= static_cast<int>(block.comments.size()))
                block.comments[std::size_t(n - 1)] = std::move(text);
        }
        // This skips anything the item holds after the part read, and an unknown item whole.
        tokens.CloseList();
    }
    return block;
}

}  // namespace

TitleBlock TitleBlockReader::Read(const std::string& path) {
    const std::vector<char> bytes = ReadFileBytes(path);
    return FromText(std::string_view(bytes.data(), bytes.size()));
}

TitleBlock TitleBlockReader::FromText(std::string_view text) {
    return Trimmed(text).starts_with('(') ? FromExpressions(text) : FromLines(text);
}

TitleBlock TitleBlockReader::FromLines(std::string_view text) {
    TitleBlock block;
    const TextLines lines(text);
    std::size_t offset = 0;
    std::string_view line;
    bool inBlock = false;
    while (lines.NextLine(offset, line)) {
        // Lines before $Descr are skipped, and $EndDescr ends the scan, so only the first such
        // section counts.
        if (line.starts_with("$Descr")) inBlock = true;
        if (line.starts_with("$EndDescr")) break;
        if (!inBlock) continue;
        // A line with no space is all key, with an empty rest.
        const std::string_view key = line.substr(0, line.find(' '));
        const std::string_view rest = line.substr(key.size());
        if (key == "Title") block.title = LegacyText(rest);
        if (key == "Comp") block.company = LegacyText(rest);
        if (key == "Rev") block.revision = LegacyText(rest);
        if (key == "Date") block.date = LegacyText(rest);
        // Only Comment1 to Comment9 pass, since a key size of 8 rejects Comment10; Comment3 goes
        // to index 2.
        if (key.size() == 8 && key.starts_with("Comment") && key[7] >= '1' && key[7] <= '9')
            block.comments[std::size_t(key[7] - '1')] = LegacyText(rest);
    }
    return block;
}

TitleBlock TitleBlockReader::FromExpressions(std::string_view text) {
    Tokens tokens(text);
    // The block is an item of the file's one list, (kicad_sch ...).
    int depth = 0;
    for (char c = tokens.Next(); c != '\0'; c = tokens.Next()) {
        if (c == ')') {
            tokens.Parenthesis();
            // The top list has closed without a title block.
            if (--depth == 0) break;
        } else if (c == '(') {
            tokens.Parenthesis();
            ++depth;
            if (tokens.Atom() == "title_block" && depth == 2) return TitleBlockItems(tokens);
        } else {
            tokens.Skip();
        }
    }
    // A text with no top-level title_block gives an empty block.
    return {};
}

}  // namespace korvinta
