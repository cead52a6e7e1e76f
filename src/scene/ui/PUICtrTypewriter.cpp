/*
 * Reveals a text step by step by passing ever longer prefixes to ChangeTextTmp from a repeating
 * schedule. The character ends are worked out once and shared with the step, which counts its own
 * ticks. Without a usable interval the whole text is set at once.
 */
#include <memory>
#include <vector>

#include "core/PCoroutineCtr.h"
#include "core/PSltCtr.h"
#include "scene/node/PNodeBdl.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

namespace {

// Where each character (code point) ends in the UTF-8 text, so that a prefix never ends inside
// one (an emoji stays whole).
std::vector<std::size_t> CharacterEnds(const std::string& s) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // A byte that starts no known sequence counts as one character, so the loop always moves
        // on. A letter of one byte and one of three give the ends 1 and 4.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > s.size()) n = s.size() - i;
        i += n;
        ends.push_back(i);
    }
    return ends;
}

}  // namespace

engine::RichText* PUICtr::ChangeTextTmpCrt(std::uint32_t& schedule_id, engine::Node* rootNode,
                                           const std::string& nodeName, const std::string& text, float time,
                                           int t_type, PNodeBdl* bdl,
                                           const std::optional<std::string>& fontName,
                                           const std::optional<std::string>& mat, RichTextCb cb,
                                           PercentCb percentCb) {
    // Stays 0 when nothing gets scheduled.
    schedule_id = 0;
    const auto ends = std::make_shared<std::vector<std::size_t>>(CharacterEnds(text));
    const int count = static_cast<int>(ends->size());
    float interval = -1;
    if (time > 0 && count > 0) {
        // Type 1 takes time as the pause per character, type 2 as the total: 2 seconds for 10
        // characters give 0.2 each. Other types leave -1.
        if (t_type == 1) interval = time;
        if (t_type == 2) interval = time / static_cast<float>(count);
    }
    if (!(interval > 0)) return ChangeTextTmp(rootNode, nodeName, text, fontName, mat, cb, percentCb);

    engine::RichText* shown = ChangeTextTmp(rootNode, nodeName, std::string(), fontName, mat, cb, percentCb);
    // The node may be gone when a step runs, so the step holds a reference.
    auto root = NodeRef::FromRaw(rootNode);
    auto ticks = std::make_shared<int>(0);
    auto step = [root, nodeName, text, ends, ticks, fontName, mat, cb, percentCb](int, int, std::uint32_t) {
        const int n = ++*ticks;
        if (n > static_cast<int>(ends->size())) return;
        ChangeTextTmp(root.Get(), nodeName, text.substr(0, (*ends)[static_cast<std::size_t>(n - 1)]),
                      fontName, mat, cb, percentCb);
    };
    if (bdl && bdl->IsLive()) {
        schedule_id = bdl->Schedule(interval, step, count);
    } else if (auto co = PSltCtr::Slt<PCoroutineCtr>(true)) {
        schedule_id = co->Schedule(interval, step, count);
    }
    return shown;
}

}  // namespace PModule
