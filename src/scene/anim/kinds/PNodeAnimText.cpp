#include "scene/anim/kinds/PNodeAnimText.h"

#include <exception>

#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/ui/Font.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/PMLangCtr.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

namespace {

// Field 1 as the mode of field 0 asks: the text itself, or a localisation reference.
bool LineText(const PNodeAnimBase<>::Strings& f, std::string& out) {
    if (f[0] == "0") {
        out = f[1];
        return true;
    }
    if (f[0] == "1" || f[0] == "2" || f[0] == "3") {
        auto lang = PSltCtr::Slt<PMLangCtr>(true);
        if (!lang) return false;
        out = lang->GetTextSplit(f[1], f[0][0] - '0');
        return true;
    }
    return false;
}

template <class Item>
void PlayText(engine::TextElement* text, Item& r, const std::string& line) {
    PNodeAnimBase<>::Strings f;
    PNodeAnimBase<>::GetConfigStart(line, f);
    if (f.size() < 2 || !text) return;
    if (std::string s; LineText(f, s)) text->SetText(std::move(s));
    if (!r.font.empty()) {
        auto res = PSltCtr::Slt<PResCtr>(true);
        text->SetFont(res ? res->LoadRes<engine::Font>(r.font, 3) : nullptr);
    }
    if (r.size > 0) text->SetFontSize(r.size);
    if (r.lineSpacing > 0) text->SetLineSpacing(static_cast<float>(r.lineSpacing));
}

template <class Item>
Item* RecordAt(const std::vector<std::shared_ptr<Item>>& configs, std::int32_t idx) {
    return idx >= 0 && static_cast<std::size_t>(idx) < configs.size()
               ? configs[static_cast<std::size_t>(idx)].get()
               : nullptr;
}

}  // namespace

void PNodeAnimText::PlayAnim() {
    PNodeAnimTextItem* r = RecordAt(configs, animIdx);
    const std::string* line = animkinds::TakeLine(configs, animIdx);
    if (!r || !line) return;
    const std::string copy = *line;
    PlayText(cpnt.Get(), *r, copy);
}

void PNodeAnimTmp::PlayAnim() {
    PNodeAnimTmpItem* r = RecordAt(configs, animIdx);
    const std::string* line = animkinds::TakeLine(configs, animIdx);
    if (!r || !line) return;
    const std::string copy = *line;
    PlayText(cpnt.Get(), *r, copy);
}

void PNodeAnimImage::PlayAnim() {
    auto r = animIdx >= 0 && static_cast<std::size_t>(animIdx) < configs.size()
                 ? configs[static_cast<std::size_t>(animIdx)]
                 : nullptr;
    const std::string* line = animkinds::TakeLine(configs, animIdx);
    if (!r || !line) return;
    const std::string copy = *line;
    try {
        Play(*r, copy);
    } catch (const std::exception& ex) {
        PDebug::LogWarning(ex.what());
    }
}

void PNodeAnimImage::Play(PNodeAnimImageItem& r, const std::string& line) {
    engine::Image* img = GetCpnt();
    if (r.assetChange == 1) {
        ChangeAnimImage(r, line);
        return;
    }
    if (r.assetChange == 2) {
        RemoveAnimImage();
        return;
    }
    if (r.assetChange != 0) return;
    if (r.dynamicCpnt) img = ResetCpnt();
    if (!img) return;
    Strings f;
    GetConfigStart(line, f);
    if (f.size() < 2) return;
    std::optional<std::string> suffix;
    if (f.size() > 2 && !f[2].empty()) suffix = f[2];
    const bool native = f.size() > 3 && f[3] == "1";
    engine::Node* node = img->GetNode();
    InitConfigPos(f, node, 4);
    InitConfigScale(f, node, 5);
    if (f[0] == "0") {
        PUICtr::ChangeImage(img, f[1], 3, suffix, native);
    } else if (f[0] == "1" || f[0] == "2" || f[0] == "3") {
        if (auto lang = PSltCtr::Slt<PMLangCtr>(true))
            lang->ChangeImage(img, f[1], f[0][0] - '0', suffix.value_or(""), native);
    }
}

void PNodeAnimImage::ChangeAnimImage(PNodeAnimImageItem&, const std::string& line) {
    engine::Node* node = GetNode();
    if (!node || !node->IsLive()) return;
    std::vector<std::shared_ptr<engine::Node>> old;
    for (const auto& child : node->Children())
        if (child->GetName() == kChildName) old.push_back(child);
    for (const auto& n : old) engine::DestroyImmediate(n.get());
    Strings f;
    GetConfigStart(line, f);
    if (auto res = PSltCtr::Slt<PResCtr>(true)) {
        if (auto made = res->LoadPrefab(f[0], 3, node)) {
            made->SetName(kChildName);
            InitConfigScale(f, made.get(), 1);
            InitConfigPos(f, made.get(), 2);
        }
    }
    ResetCpnt();
}

void PNodeAnimImage::RemoveAnimImage() {
    engine::Node* node = GetNode();
    if (!node || !node->IsLive()) return;
    DestroyChildNow(kChildName);
    ResetCpnt();
}

}  // namespace PModule
