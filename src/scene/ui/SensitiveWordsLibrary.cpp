/*
 * Finds listed words in a text by walking a character tree, and can overwrite what it finds.
 * Loading splits the word asset at semicolons, and building merges the pieces into one tree by
 * shared prefixes. The two check functions convert the text to UTF-16 and hand it to the same
 * matcher, which returns positions. The tree is shared static state, so it has to be set before
 * the checks can find anything.
 */
#include "scene/ui/SensitiveWordsLibrary.h"

#include "base/Text.h"
#include "core/PSltCtr.h"
#include "engine/assets/Assets.h"
#include "engine/device/Console.h"
#include "res/manager/PResCtr.h"

namespace PModule {

namespace {

// Past this many children a node keeps a hash index beside its list.
constexpr std::size_t kIndexFrom = 8;

}  // namespace

// Position i in keys_ belongs to position i in children, so both must grow together through
// AddChild. A node without children has no keys, and the loop never touches the null list.
SensitiveWordsLibrary::TreeNode* SensitiveWordsLibrary::TreeNode::Child(char16_t c) const {
    if (index_) {
        auto it = index_->find(c);
        return it == index_->end() ? nullptr : it->second;
    }
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == c) return (*children)[i].get();
    return nullptr;
}

// Duplicates are not checked here; the caller looks with Child first.
void SensitiveWordsLibrary::TreeNode::AddChild(std::shared_ptr<TreeNode> child) {
    if (!children) children = std::make_shared<List>();
    keys_.push_back(child->item);
    if (index_) {
        index_->emplace(child->item, child.get());
    } else if (keys_.size() > kIndexFrom) {
        // The ninth child triggers the index. The new child is not in the list yet, so it is
        // entered separately. The raw pointers stay good when the list reallocates, because the
        // nodes themselves do not move.
        index_ = std::make_unique<std::unordered_map<char16_t, TreeNode*>>();
        for (const auto& c : *children) index_->emplace(c->item, c.get());
        index_->emplace(child->item, child.get());
    }
    children->push_back(std::move(child));
}

SensitiveWordsLibrary::WordList SensitiveWordsLibrary::LoadWordList() {
    auto res = PSltCtr::Slt<PResCtr>(true);
    if (!res) return std::nullopt;
    auto asset = res->LoadRes<engine::TextAsset>("MaskWords.txt", 1);
    if (!asset) return std::nullopt;
    std::vector<std::string> pieces;
    std::string_view text = asset->Text();
    std::size_t start = 0;
    // "a;b;" yields "a", "b" and an empty piece. Nothing is trimmed, so spaces and line breaks
    // stay part of a word.
    for (;;) {
        std::size_t at = text.find(';', start);
        pieces.emplace_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return pieces;
}

// Starts at 1 because `top` already stands for word[0]; a one-character word only marks `top` as
// an end. Adding "abc" after "ab" reuses both nodes and appends one, and "ab" keeps its end mark.
void SensitiveWordsLibrary::InsertRest(TreeNode& top, std::u16string_view word) {
    TreeNode* node = &top;
    for (std::size_t i = 1; i < word.size(); ++i) {
        TreeNode* next = node->Child(word[i]);
        if (!next) {
            auto made = std::make_shared<TreeNode>();
            made->item = word[i];
            next = made.get();
            node->AddChild(std::move(made));
        }
        node = next;
    }
    node->isEnd = true;
}

// Needs at least one character, since word[0] is read unchecked.
SensitiveWordsLibrary::TreeNodePtr SensitiveWordsLibrary::MakeChain(std::u16string_view word) {
    auto first = std::make_shared<TreeNode>();
    first->item = word[0];
    TreeNode* last = first.get();
    for (std::size_t i = 1; i < word.size(); ++i) {
        auto next = std::make_shared<TreeNode>();
        next->item = word[i];
        TreeNode* raw = next.get();
        last->AddChild(std::move(next));
        last = raw;
    }
    last->isEnd = true;
    return first;
}

SensitiveWordsLibrary::TreeNodePtr SensitiveWordsLibrary::BuildTree(const WordList& words) {
    auto root = std::make_shared<TreeNode>();
    if (!words || words->empty()) {
        engine::Console::Write("无敏感词库");
        // This root has no children, so Match finds nothing and every text passes.
        root->isEnd = true;
        return root;
    }
    root->children = std::make_shared<TreeNode::List>();
    for (const std::string& piece : *words) {
        if (piece.empty()) continue;
        std::u16string word = base::ToUtf16(piece);
        if (TreeNode* top = root->Child(word[0]))
            InsertRest(*top, word);
        else
            root->AddChild(MakeChain(word));
    }
    return root;
}

void SensitiveWordsLibrary::SetSensitiveWordsLibrary() {
    // The new tree is complete before it replaces the old one. A failed load also replaces it,
    // with the empty root.
    treeRoot = BuildTree(LoadWordList());
}

// Match applies this to the text only; the tree holds its characters as the list gave them.
bool SensitiveWordsLibrary::FilterChar(char16_t c, char16_t& out) {
    if (IsAsciiLetter(c)) {
        out = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
        return true;
    }
    if (c >= 0x4E00 && c <= 0x9FA5) {
        out = c;
        return true;
    }
    return false;  // digits, punctuation and every other script
}

// Walks the text once, with `current` as the place in the tree and `candidates` as the positions
// matched since the root. Skipped characters do not break a match: with the word "ab", the text
// "a-b" gives 0 and 2, leaving the hyphen out.
std::vector<std::int32_t> SensitiveWordsLibrary::Match(const TreeNode& root, std::u16string_view text) {
    std::vector<std::int32_t> result;
    std::vector<std::int32_t> candidates;
    const TreeNode* current = &root;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        char16_t c;
        if (!FilterChar(text[i], c)) {
            ++i;
            continue;
        }
        const TreeNode* child = current->Child(c);
        current = &root;
        if (!child) {
            // A failed partial match looks at the failing character again, from the root.
            if (!candidates.empty())
                candidates.clear();
            else
                ++i;
            continue;
        }
        // Candidates are kept when an accepted word goes on. With "ab" and "abc" listed, the text
        // "abc" records 0 and 1 at 'b', then holds 0, 1 and 2 at 'c', of which only 2 is new.
        candidates.push_back(static_cast<std::int32_t>(i));
        current = child;
        if (!child->isEnd && child->HasChildren()) {
            ++i;
            continue;
        }
        // Candidates and results both grow in text order, so a position is new exactly when it
        // lies past the last one recorded.
        for (std::int32_t p : candidates)
            if (result.empty() || p > result.back()) result.push_back(p);
        // A longer word may go on with the very next character, compared as it stands.
        if (child->HasChildren() && i + 1 < n && child->Child(text[i + 1])) {
            ++i;
            continue;
        }
        candidates.clear();
        current = &root;
        ++i;
    }
    return result;
}

// Null means no check was made; an empty list means the text was checked and nothing was found.
std::optional<std::vector<std::int32_t>> SensitiveWordsLibrary::CheckWord(const std::string& text) {
    if (!treeRoot || text.empty()) return std::nullopt;
    return Match(*treeRoot, base::ToUtf16(text));
}

bool SensitiveWordsLibrary::CheckSensitiveWord(std::string& word, char16_t replaceChar) {
    if (!treeRoot || word.empty()) return true;
    std::u16string text = base::ToUtf16(word);
    std::vector<std::int32_t> found = Match(*treeRoot, text);
    if (found.empty()) return true;
    // Positions index the same UTF-16 text that Match saw, so the replacement must come before the
    // conversion back to UTF-8.
    for (std::int32_t p : found)
        if (p >= 0 && static_cast<std::size_t>(p) < text.size())
            text[static_cast<std::size_t>(p)] = replaceChar;
    word = base::ToUtf8(text);
    return false;
}

}  // namespace PModule
