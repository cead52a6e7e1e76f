#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Value.h"

namespace PModule {

// The banned-word filter: the words of "MaskWords.txt" in a character tree, found in a text in
// one pass. Texts are compared in UTF-16 units; only ASCII letters (folded to lower case) and the
// CJK ideographs U+4E00..U+9FA5 take part, every other character is passed over. Class-wide
// state only; main thread.
class SensitiveWordsLibrary {
public:
    class TreeNode : public base::Object {
    public:
        using List = std::vector<std::shared_ptr<TreeNode>>;

        char16_t item = 0;
        bool isEnd = false;
        // In insertion order, at most one per character; null until the first child.
        std::shared_ptr<List> children;

        // The child carrying `c`, or null.
        TreeNode* Child(char16_t c) const;
        void AddChild(std::shared_ptr<TreeNode> child);
        bool HasChildren() const { return children && !children->empty(); }

    private:
        // The children's characters beside them, and a hash index once there are many, so a step
        // costs the same at a root with thousands of first characters as at a leaf.
        std::vector<char16_t> keys_;
        std::unique_ptr<std::unordered_map<char16_t, TreeNode*>> index_;
    };
    using TreeNodePtr = std::shared_ptr<TreeNode>;
    using WordList = std::optional<std::vector<std::string>>;

    static inline TreeNodePtr treeRoot;

    // Loads "MaskWords.txt" from the catalog and replaces the tree.
    static void SetSensitiveWordsLibrary();
    // The UTF-16 positions of every character of a found word, each once, in order; none before
    // the tree is built or for an empty text.
    static std::optional<std::vector<std::int32_t>> CheckWord(const std::string& text);
    // True when nothing was found (`word` unchanged); otherwise every found position becomes
    // `replaceChar` and the result is false.
    static bool CheckSensitiveWord(std::string& word, char16_t replaceChar);

    // The list's pieces (empty ones kept), or none when the asset is missing.
    static WordList LoadWordList();
    static TreeNodePtr BuildTree(const WordList& words);
    // Below the top-level node of its first character.
    static void InsertRest(TreeNode& top, std::u16string_view word);
    // One node per character, each the only child of the one before; the first is returned.
    static TreeNodePtr MakeChain(std::u16string_view word);
    // False for a character that is skipped; else the character to compare.
    static bool FilterChar(char16_t c, char16_t& out);
    static bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

    // The matcher over UTF-16 text, for callers that hold it already.
    static std::vector<std::int32_t> Match(const TreeNode& root, std::u16string_view text);

    static void RegisterTypes();
};

}  // namespace PModule
