#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "SExpressionCursor.h"

namespace korvinta {

// One list of an s-expression file read whole, as nodes whose texts are views of the file's
// bytes. Built without recursion, so any depth of nesting only costs memory; reading the next
// list reuses the nodes' memory.
class SExpressionTree {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static constexpr std::size_t kRoot = 0;

    struct Node {
        SExpressionCursor::Token kind;  // Open for a list, Atom or String
        bool escaped = false;           // a string holding a backslash
        std::string_view text;          // an atom's or string's text, escapes as written
        std::size_t firstChild = kNone;
        std::size_t next = kNone;  // the next node of the same list
    };

    // Tells by a list's first word whether the list matters; lists that do not are skipped unread.
    using KeepList = bool (*)(std::string_view head);

    // Reads the rest of the list whose '(' the cursor has just passed: the root's children are
    // the list's items not yet read, up to its closing parenthesis. With keep, nested lists
    // beginning with a word keep refuses are left out. With pauseAt, a list directly in the root
    // that begins with that word is left to the caller, who may hold millions of them: reading
    // stops with the cursor just past the word and returns true; the caller reads that list to
    // its closing parenthesis and calls ReadOn. False once the list has closed.
    bool ReadRestOfList(SExpressionCursor& cursor, KeepList keep = nullptr,
                        std::string_view pauseAt = {});
    bool ReadOn(SExpressionCursor& cursor, KeepList keep, std::string_view pauseAt);

    const Node& At(std::size_t node) const { return nodes_[node]; }
    std::size_t FirstChild(std::size_t node) const { return nodes_[node].firstChild; }
    std::size_t Next(std::size_t node) const { return nodes_[node].next; }
    // The n-th item (from 0) of a list, or kNone.
    std::size_t Child(std::size_t list, int n) const;
    // The list's first item when it is an atom, such as "property" in (property "Value" "10k");
    // empty otherwise.
    std::string_view Head(std::size_t node) const;
    // The text of the list's n-th item when that is an atom or a string, else nullptr.
    const Node* TextItem(std::size_t list, int n) const;

private:
    void Append(SExpressionCursor::Token token, const SExpressionCursor& cursor);

    std::vector<Node> nodes_;
    std::vector<std::size_t> lastChildOfOpen_;  // per open list, its last node so far (or kNone)
    std::vector<std::size_t> open_;             // the lists opened and not yet closed
};

}  // namespace korvinta
