/*
 * Sets up and tears down the manager, picks the quality and answers name look-ups. The quality id
 * decides which catalog entries serve, and the quality key fills the placeholder in their
 * addresses, so SetQuality changes the two together. Atlas requests from the engine arrive through
 * a hook made in OnInitSlt, are turned into a file name for the current quality and go through
 * LoadRes.
 */
#include "res/manager/PResCtr.h"

#include "base/Text.h"
#include "core/MConfig.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "engine/object/Engine.h"

namespace PModule {

namespace {

const char* kQualityPref = "ui_setting_resquality";

}  // namespace

PResCtr::PResCtr() : qualityKeys(&MConfig::QUALITY_KEYS) {}

std::weak_ptr<PResCtr> PResCtr::Weak() {
    return std::static_pointer_cast<PResCtr>(shared_from_this());
}

engine::AssetSystem& PResCtr::Assets() {
    return engine::Engine::Current().Assets();
}

std::uint32_t PResCtr::Start(engine::Routine r) {
    auto ctr = PSltCtr::Slt<PCoroutineCtr>();
    return ctr ? ctr->StartCRT(std::move(r)) : 0;
}

void PResCtr::OnInitSlt() {
    PSlt::OnInitSlt();
    cacheByLabel = std::make_shared<CacheMap>();
    cacheByKey = std::make_shared<CacheMap>();
    if (!engine::Engine::CurrentOrNull()) return;
    auto& signal = Assets().AtlasRequested();
    // A repeated init removes its earlier hook first, or one request would be answered twice.
    if (atlasToken_) signal.Remove(atlasToken_);
    std::weak_ptr<PResCtr> w = Weak();
    // The weak pointer keeps the hook from holding the manager alive. Once the manager is gone the
    // requester still gets its callback, with null.
    atlasToken_ = signal.Add([w](const std::string& tag, const engine::AssetSystem::AtlasCallback& cb) {
        if (auto self = w.lock())
            self->OnAtlasRequested(tag, cb);
        else if (cb)
            cb(nullptr);
    });
}

void PResCtr::OnDestroySlt() {
    PSlt::OnDestroySlt();
    ResetData(true);
    if (atlasToken_ && engine::Engine::CurrentOrNull()) Assets().AtlasRequested().Remove(atlasToken_);
    atlasToken_ = 0;
    shaderInstances.Clear();
    ResetLabelRefs(nullptr);
}

void PResCtr::ResetData(bool cleanDicInner) {
    labelIndex.Clear();
    resIndex.Clear();
    srcIndex.Clear();
    if (cleanDicInner) innerIndex.reset();
    lblArr.reset();
    lblArrLocal.reset();
    lblCfg.reset();
    lblCfgLocal.reset();
}

void PResCtr::InitInnerData() {
    ResetData(true);
    InitMResInner();
}

// ---- quality ----

void PResCtr::InitQuality() {
    auto prefs = PSltCtr::Slt<PlayerPrefsCtr>();
    std::optional<std::string> saved = prefs ? prefs->GetData(kQualityPref) : std::nullopt;
    std::int32_t id = 0;
    // A saved choice counts only if it parses as an integer and is still in the table. It is
    // restored without saving or notifying; otherwise the default below is chosen and saved.
    if (saved && !saved->empty() && base::TryParseInt32(*saved, id) && qualityKeys->count(id)) {
        SetQuality(id, false, false);
        return;
    }
    SetQuality(GetDefaultQuality(), true, false);
}

bool PResCtr::IsSupportASTC() {
    const auto& d = engine::Engine::Current().Device();
    bool supported = d.supportsAstc4x4 && d.supportsAstc6x6 && d.supportsAstc8x8;
    PDebug::Log("ISSupportASTC isSupport:" + base::BoolText(supported));
    return supported;
}

int PResCtr::GetDefaultQuality() {
    const std::string wanted = IsSupportASTC() ? "hd" : "ld";
    for (const auto& [id, key] : *qualityKeys) {
        PDebug::Log("GetDefaultQuality Value:" + key + ",defaultQ:" + wanted);
        if (key == wanted) return id;
    }
    return -1;
}

int PResCtr::SetQuality(int q, bool save2Local, bool sendNotify) {
    auto it = qualityKeys->find(q);
    if (q == qualityId_ || it == qualityKeys->end()) return -1;
    // Id and key are set before the notification goes out, so a listener that resolves names
    // already gets the new quality.
    qualityId_ = q;
    qualityKey_ = it->second;
    if (save2Local)
        if (auto prefs = PSltCtr::Slt<PlayerPrefsCtr>()) prefs->SetData(kQualityPref, std::to_string(q));
    if (sendNotify)
        if (auto bus = PSltCtr::Slt<PNotifyCtr>())
            bus->SendNotifyByArgs("sys_resctr_setquality", base::MakeArgs({q, qualityKey_}));
    return q;
}

bool PResCtr::CheckResLegal(const MResItemAas& item) const {
    // Quality ids act as bits: ql 3 serves ids 1 and 2, but 3 & 4 is 0, so it does not serve id 4.
    return item.ql <= 0 || (item.ql & qualityId_) != 0;
}

std::optional<std::string> PResCtr::GetResName(const MResItemAas& item) const {
    // An empty address resolves like any other: empty text where the entry serves this quality
    // (loads and preloads take that for "nothing to load"), none where it does not.
    if (item.ql <= 0) return item.nm;
    if (!CheckResLegal(item)) return std::nullopt;
    // Plain text replacement: an address with other braces is never a format error.
    std::string out;
    out.reserve(item.nm.size());
    for (std::size_t i = 0; i < item.nm.size();) {
        // With key hd, ui_{0}.png gives ui_hd.png. Near the end compare sees fewer than three
        // characters and simply does not match.
        if (item.nm.compare(i, 3, "{0}") == 0) {
            out += qualityKey_;
            i += 3;
        } else {
            out += item.nm[i++];
        }
    }
    return out;
}

// ---- look-ups ----

MResItemAasPtr PResCtr::GetResItemOuter(const std::string& name) const {
    if (name.empty()) return nullptr;
    if (auto* e = resIndex.Find(name)) return *e;
    if (auto* e = srcIndex.Find(name)) return *e;
    return nullptr;
}

std::optional<std::string> PResCtr::GetResPathInner(const std::string& fileName) {
    if (fileName.empty()) return std::string();
    // Read on first need; while reading yields no map, each call tries again.
    if (!innerIndex) InitMResInner();
    if (!innerIndex) return std::string();
    if (auto* p = innerIndex->Find(fileName)) return *p;
    return std::nullopt;
}

bool PResCtr::CheckResExist(const std::string& fileName, int resType) {
    auto inner = [&] {
        auto p = GetResPathInner(fileName);
        return p && !p->empty();
    };
    if (resType == 2) return inner();
    if (resType == 1) return GetResItemOuter(fileName) != nullptr;
    return GetResItemOuter(fileName) != nullptr || inner();
}

bool PResCtr::CheckLableExist(const std::string& label) const {
    return lblArr && std::find(lblArr->begin(), lblArr->end(), label) != lblArr->end();
}

std::vector<std::string> PResCtr::CheckLableExist(const std::vector<std::string>& labels) const {
    std::vector<std::string> out;
    for (const auto& l : labels)
        if (CheckLableExist(l)) out.push_back(l);
    return out;
}

namespace {

engine::LocationPtr FirstLocation(const std::string& key) {
    std::vector<engine::LocationPtr> out;
    for (const auto& l : engine::Engine::Current().Assets().Locators())
        if (l->Locate(key, nullptr, out)) return out.front();
    return nullptr;
}

}  // namespace

engine::LocationPtr PResCtr::CheckResExistAas(const std::string& key) {
    auto& assets = Assets();
    if (!assets.IsInitialized()) assets.InitializeAsync().Release();
    return FirstLocation(key);
}

bool PResCtr::AASCheckAssetExists(const std::string& key) {
    return FirstLocation(key) != nullptr;
}

void PResCtr::OnAtlasRequested(const std::string& tag, const engine::AssetSystem::AtlasCallback& callback) {
    std::string name;
    bool qualityTail = false;
    if (tag.size() >= 4 && tag[tag.size() - 3] == '_') {
        std::string_view tail(tag.data() + tag.size() - 2, 2);
        for (const auto& [id, key] : *qualityKeys)
            if (key == tail) qualityTail = true;
    }
    // Tag icons_ld with current key hd gives icons_hd.spriteatlas, provided ld is one of the
    // table's keys; the quality named in the tag gives way to the current one.
    if (qualityTail) {
        if (qualityKey_.empty()) InitQuality();
        name = tag.substr(0, tag.size() - 2) + qualityKey_ + ".spriteatlas";
    } else {
        name = tag + ".spriteatlas";
    }
    // Without a callback the load blocks, so the requester is answered before this returns; a null
    // asset or one of another type gives it null.
    auto atlas = LoadRes(engine::AssetSystem::TypeOf<engine::SpriteAtlas>(), name, 1);
    if (callback) callback(std::dynamic_pointer_cast<engine::SpriteAtlas>(atlas));
}

}  // namespace PModule
