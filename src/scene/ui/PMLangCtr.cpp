/*
 * Holds the current language and turns a list name and text id into a localised string. InitLang
 * takes the language from the stored preference or the system; ChangeLangId stores a new one,
 * drops the cached tables and announces the change. GetText reads JSON tables that GetLocalData
 * loads and caches, or asks the scripts through Ask, which sends an event whose listeners write
 * into the shared replyBox. As all requests share that box, each one presets its slot before
 * asking and copies the answer out before returning.
 */
#include "scene/ui/PMLangCtr.h"

#include <exception>

#include "base/Text.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "core/PUtil.h"
#include "core/PlayerPrefsCtr.h"
#include "engine/assets/Assets.h"
#include "engine/device/Console.h"
#include "res/manager/PResCtr.h"

namespace PModule {

namespace {

const std::string kGetTextSplit = "sys_mlangctr_gettextsplit";
const std::string kGetLangKey = "sys_mlangctr_getlangkey";
const std::string kChangeLangId = "sys_mlangctr_changelangid";

// Keeps empty pieces and returns at least one: "a@@b" gives "a", "", "b", and a string without '@'
// comes back whole. Fewer than two pieces therefore means there was no '@'.
std::vector<std::string> SplitAt(const std::string& s) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find('@', start);
        pieces.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

// What a script wrote into a reply slot, as text: numbers by their text, nothing else.
std::string SlotText(const base::Value& v) {
    if (v.IsString()) return v.AsString();
    if (v.IsNumber()) return base::ToText(v);
    return {};
}

}  // namespace

// Ids 6 and 40 share the key "CN", so a key cannot be mapped back to one id.
const std::map<std::int32_t, std::string>& MLangCfg::Langs() {
    static const std::map<std::int32_t, std::string> langs = {{6, "CN"}, {10, "EN"}, {27, "PL"}, {40, "CN"}};
    return langs;
}

// The pointer leads into the static map and stays valid for the whole run; null means the id has
// no entry.
const std::string* MLangCfg::KeyOf(std::int32_t id) {
    auto it = Langs().find(id);
    return it == Langs().end() ? nullptr : &it->second;
}

void PMLangCtr::OnInitSlt() {
    InitLang();
    PSlt::OnInitSlt();
}

void PMLangCtr::OnDestroySlt() {
    PSlt::OnDestroySlt();
}

// ---- language ----

void PMLangCtr::InitLang() {
    auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true);
    std::optional<std::string> stored = prefs ? prefs->GetData(kPrefKey) : std::nullopt;
    if (!stored || stored->empty()) {
        std::int32_t id = PSys::SystemLanguage();
        if (const std::string* key = MLangCfg::KeyOf(id)) {
            langId = id;
            langKey = *key;
        } else {
            langId = kFallbackId;
            langKey = kFallbackKey;
        }
        // The choice is stored at the first start, so later starts take the branch below and no
        // longer follow the system language.
        if (prefs) prefs->SetData(kPrefKey, std::to_string(langId));
        return;
    }
    // An unknown or unreadable stored id starts in the fallback and stays stored as it is.
    std::int32_t id = 0;
    // A stored "27" gives "PL"; "99" parses but has no entry, so the key is null and the fallback
    // 10 and "EN" apply.
    const std::string* key =
        PUtil::IsInt(*stored) && base::TryParseInt32(*stored, id) ? MLangCfg::KeyOf(id) : nullptr;
    if (key) {
        langId = id;
        langKey = *key;
    } else {
        langId = kFallbackId;
        langKey = kFallbackKey;
    }
}

// A key passed in is taken as it is, even for an id that MLangCfg does not list. Without a key the
// id must be listed, or nothing is stored, changed or announced.
void PMLangCtr::ChangeLangId(std::int32_t langId1, const std::string& langKey1) {
    if (langId1 == langId) return;
    std::string key = langKey1;
    if (key.empty()) {
        const std::string* known = MLangCfg::KeyOf(langId1);
        if (!known) return;
        key = *known;
    }
    if (auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true)) prefs->SetData(kPrefKey, std::to_string(langId1));
    // The fields and the cache must change before the event goes out: the bindings localise again
    // inside it and would otherwise read the old language.
    langId = langId1;
    langKey = key;
    // The cache is keyed by list name without the language, so tables kept here would go on
    // serving the old texts.
    localData.clear();
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(true))
        bus->SendNotify(kChangeLangId, base::MakeList({langId1, key}));
}

std::string PMLangCtr::Ask(const std::string& eventName, const base::Args& args, std::size_t slot,
                           const char* errorPrefix) {
    struct Depth {
        int& n;
        explicit Depth(int& d) : n(++d) {}
        ~Depth() { --n; }
    } depth(asking_);
    // `depth` counts this request until the function is left, also by an exception, so a text
    // request made by a listener finds asking_ above 0 and builds its own argument list.
    try {
        if (auto bus = PSltCtr::Slt<PNotifyCtr>(true)) bus->SendNotify(eventName, args);
        // The answer is copied into a string here because the next request writes over the same
        // slot.
        return SlotText((*replyBox)[slot]);
    } catch (const std::exception& e) {
        engine::Console::Write(std::string(errorPrefix) + e.what());
    }
    return {};
}

std::string PMLangCtr::GetLangKey(int resType) {
    return resType == 1 ? GetLangKeyOuter() : langKey;
}

std::string PMLangCtr::GetLangKeyOuter() {
    (*replyBox)[0] = std::string();
    // Key and id are asked for with the same event and differ in the slot read. Slot 0 was blanked
    // first, so an unanswered request gives "" and not the previous text.
    return Ask(kGetLangKey, base::MakeList({replyBox}), 0, "PMLangCtr.GetLangKeyOuter error:");
}

std::int32_t PMLangCtr::GetLangId(int resType) {
    if (resType != 1) return langId;
    std::int32_t id = 0;
    // Answers that are not a number, including the "" of a failed request, give way to the
    // framework's own id.
    return base::TryParseInt32(GetLangIdOuter(), id) ? id : langId;
}

std::string PMLangCtr::GetLangIdOuter() {
    (*replyBox)[1] = std::to_string(langId);
    // Slot 1 was preset with the current id, so the framework's own language comes back when no
    // listener writes another.
    return Ask(kGetLangKey, base::MakeList({replyBox}), 1, "PMLangCtr.GetLangIdOuter error:");
}

// ---- texts ----

std::string PMLangCtr::GetText(const std::string& listName, const std::string& id, int resType,
                               const Strings& args) {
    if (resType == 1) return GetTextOuter(listName, id, args);
    std::string text = GetTextInner(listName, id, args);
    // A text that is present but empty counts as missing here, so for source 3 the scripts are
    // asked for it too.
    if (resType == 2 || !text.empty()) return text;
    return GetTextOuter(listName, id, args);
}

std::string PMLangCtr::GetTextInner(const std::string& listName, const std::string& id, const Strings& args) {
    TextTablePtr table = GetLocalData(listName);
    if (!table) return {};
    auto it = table->find(id);
    if (it == table->end()) return {};
    if (args.empty()) return it->second;
    // Content texts meet script arguments here: the formatter never throws, and a placeholder
    // past the arguments (or any malformed item) stays as written.
    constexpr std::size_t kOnStack = 8;
    // Up to eight arguments are formatted from an array on the stack; nine or more take the vector
    // below, with the same result.
    if (args.size() <= kOnStack) {
        base::Value values[kOnStack];
        for (std::size_t i = 0; i < args.size(); ++i) values[i] = args[i];
        return base::Format(it->second, std::span<const base::Value>(values, args.size()));
    }
    std::vector<base::Value> values(args.begin(), args.end());
    return base::Format(it->second, std::span<const base::Value>(values));
}

namespace {

// Writes the request text over `out`, keeping the room it already has.
void WriteRequest(std::string& out, const std::string& listName, const std::string& id,
                  const PMLangCtr::Strings& args) {
    // Exact length, so the appends need no further allocation: "Shop", "T1" and {"5"} make 4 + 1 +
    // 2 + 2 = 9 characters, "Shop@T1@5".
    std::size_t size = listName.size() + 1 + id.size();
    for (const std::string& a : args) size += 1 + a.size();
    // `out` is emptied before the inputs are read, so it must not be the same string as one of
    // them.
    out.clear();
    out.reserve(size);
    out.append(listName).append(1, '@').append(id);
    for (const std::string& a : args) out.append(1, '@').append(a);
}

// The slot's text after clearing it, made a string first when it holds anything else.
std::string& ClearedText(base::Value& slot) {
    std::string& text = slot.EditString();
    text.clear();
    return text;
}

}  // namespace

std::string PMLangCtr::RequestString(const std::string& listName, const std::string& id,
                                     const Strings& args) {
    std::string request;
    WriteRequest(request, listName, id, args);
    return request;
}

std::string PMLangCtr::GetTextOuter(const std::string& listName, const std::string& id, const Strings& args) {
    ClearedText((*replyBox)[0]);
    // Outside a listener the same argument list serves every request, so the scripts see one
    // object instead of a new one to collect per text; a request from inside a listener gets
    // its own, leaving the list the outer listener reads as it was.
    if (asking_ > 0)
        return Ask(kGetTextSplit, base::MakeList({RequestString(listName, id, args), replyBox}), 0,
                   "PMLangCtr.GetTextFromLua error:");
    // The list is rewritten in place: the request text keeps its room from one text to the next.
    base::List& list = *askArgs_;
    // Listeners receive this very list and may have changed it, so its length, its request text
    // and the reference to replyBox are restored before each use.
    list.resize(2);
    WriteRequest(ClearedText(list[0]), listName, id, args);
    if (!list[1].IsList() || list[1].AsList() != replyBox) list[1] = base::Value(replyBox);
    return Ask(kGetTextSplit, askArgs_, 0, "PMLangCtr.GetTextFromLua error:");
}

PMLangCtr::TextTablePtr PMLangCtr::ParseTable(const std::string& listName, const std::string& json) {
    base::Value parsed = PDataParse::JSONParse(json);
    if (!parsed.IsDict()) {
        // A null result returns quietly; other values that are not objects are named in the log.
        // Both leave the list without a table.
        if (!parsed.IsNull())
            PDebug::LogWarning("PMLangCtr.GetLocalData: {0} is not a JSON object", listName);
        return nullptr;
    }
    auto table = std::make_shared<TextTable>();
    int skipped = 0;
    for (const auto& [key, value] : *parsed.AsDict()) {
        // Members that are not strings are counted and left out, and the other texts of the table
        // stay usable.
        if (value.IsString())
            (*table)[key] = value.AsString();
        else
            ++skipped;
    }
    if (skipped)
        PDebug::LogWarning("PMLangCtr.GetLocalData: {0} members of {1} are not texts", skipped, listName);
    return table;
}

PMLangCtr::TextTablePtr PMLangCtr::GetLocalData(const std::string& listName) {
    auto it = localData.find(listName);
    if (it != localData.end()) return it->second;
    TextTablePtr table;
    if (auto res = PSltCtr::Slt<PResCtr>(true))
        if (auto asset = res->LoadRes<engine::TextAsset>(langKey + listName, 0))
            table = ParseTable(langKey + listName, asset->Text());
    // A null table is cached as well, so a list that failed to load is not tried again until
    // ChangeLangId clears the cache.
    localData.emplace(listName, table);
    return table;
}

// "Shop@T1@5" asks list "Shop" for id "T1" with the argument "5". An '@' inside an argument splits
// it in two.
std::string PMLangCtr::GetTextSplit(const std::string& str, int resType) {
    std::vector<std::string> pieces = SplitAt(str);
    if (pieces.size() < 2) return {};
    // The size check above makes begin() + 2 valid; with exactly two pieces the arguments are
    // empty.
    Strings args(pieces.begin() + 2, pieces.end());
    return GetText(pieces[0], pieces[1], resType, args);
}

// Pieces after the second are ignored, since the arguments come from `args`.
std::string PMLangCtr::GetTextSplitByArgs(const std::string& str, int resType, const Strings& args) {
    std::vector<std::string> pieces = SplitAt(str);
    if (pieces.size() < 2) return {};
    return GetText(pieces[0], pieces[1], resType, args);
}

// Tips are numbered from 1 without gaps: with LoginTips_1, _2 and _4 present, reading stops at the
// missing third and returns two tips.
std::vector<std::string> PMLangCtr::GetLoginTips(const std::string& fileName) {
    std::vector<std::string> tips;
    for (int n = 1;; ++n) {
        std::string text = GetText(fileName, "LoginTips_" + std::to_string(n), 3);
        if (text.empty()) break;
        tips.push_back(std::move(text));
    }
    std::vector<std::string> shuffled;
    shuffled.reserve(tips.size());
    // Without tips the upper bound below would be -1, so the empty case returns first.
    if (tips.empty()) return shuffled;
    // Each tip is moved out of `tips`, which relies on no index coming twice: the second time its
    // string would already have been given away.
    for (std::int32_t i : PUtil::RandomRange(0, static_cast<int>(tips.size()) - 1, -1, false))
        shuffled.push_back(std::move(tips[static_cast<std::size_t>(i)]));
    return shuffled;
}

std::string PMLangCtr::GetResName(const std::string& resName, int resType) {
    return GetLangKey(resType) + resName;
}

}  // namespace PModule
