/*
 * Builds a flat tree of one s-expression list read from an SExpressionCursor. Every node lives in
 * one vector and is linked by index: each list points to its first child, and each node points to
 * its next sibling. ReadRestOfList empties the vector, puts the root at index 0 and hands over to
 * ReadOn. ReadOn loops over tokens, using open_ and lastChildOfOpen_ as an explicit stack of the
 * lists still being filled. Append links each new node after the innermost open list's last child.
 * Child, Head and TextItem answer queries by walking the sibling links.
 */
#include "SExpressionTree.h"

namespace korvinta {

using Token = SExpressionCursor::Token;

bool SExpressionTree::ReadRestOfList(SExpressionCursor& cursor, KeepList keep,
                                     std::string_view pauseAt) {
    nodes_.clear();
    // The root is an Open node with no text of its own; its children are the items that remain in
    // the list.
    nodes_.push_back(Node{Token::Open, false, {}, kNone, kNone});
    open_.assign(1, kRoot);
    lastChildOfOpen_.assign(1, kNone);
    return ReadOn(cursor, keep, pauseAt);
}

bool SExpressionTree::ReadOn(SExpressionCursor& cursor, KeepList keep, std::string_view pauseAt) {
    // Inside a list the cursor never reports the end: it throws there.
    Token token = cursor.Next();
    while (true) {
        // When the root's own parenthesis closes, the stack empties and reading reports that the
        // list is done.
        if (token == Token::Close) {
            open_.pop_back();
            lastChildOfOpen_.pop_back();
            if (open_.empty()) return false;
            token = cursor.Next();
            continue;
        }
        // The head is looked at before the list is appended only when keep or pauseAt needs it;
        // otherwise the Open node goes in directly.
        if (token == Token::Open && (keep || !pauseAt.empty())) {
            const Token head = cursor.Next();
            if (head == Token::Atom) {
                if (keep && !keep(cursor.Text())) {
                    cursor.SkipList();
                    token = cursor.Next();
                    continue;
                }
                // A size of 1 means only the root is open, so only its direct children pause.
                // Returning before Append leaves the paused list out of the tree.
                if (open_.size() == 1 && !pauseAt.empty() && cursor.Text() == pauseAt) return true;
            }
            Append(Token::Open, cursor);
            token = head;  // read next as the new list's first item
            continue;
        }
        Append(token, cursor);
        token = cursor.Next();
    }
}

void SExpressionTree::Append(Token token, const SExpressionCursor& cursor) {
    const std::size_t node = nodes_.size();
    const bool isText = token != Token::Open;
    nodes_.push_back(Node{token, isText && cursor.Escaped(),
                          isText ? cursor.Text() : std::string_view(), kNone, kNone});
    std::size_t& last = lastChildOfOpen_.back();
    (last == kNone ? nodes_[open_.back()].firstChild : nodes_[last].next) = node;
    last = node;
    if (token == Token::Open) {
        open_.push_back(node);
        lastChildOfOpen_.push_back(kNone);
    }
}

std::size_t SExpressionTree::Child(std::size_t list, int n) const {
    std::size_t node = nodes_[list].firstChild;
    // With n = 2, two next links are followed; a list with fewer items runs into kNone.
    for (; n > 0 && node != kNone; --n) node = nodes_[node].next;
    return node;
}

std::string_view SExpressionTree::Head(std::size_t node) const {
    const std::size_t first = nodes_[node].firstChild;
    if (first == kNone || nodes_[first].kind != Token::Atom) return {};
    return nodes_[first].text;
}

const SExpressionTree::Node* SExpressionTree::TextItem(std::size_t list, int n) const {
    const std::size_t node = Child(list, n);
    if (node == kNone || nodes_[node].kind == Token::Open) return nullptr;
    return &nodes_[node];
}

}  // namespace korvinta
