// The localisation controller's setters: a text, image, button or sound name localised and put
// on a node through the UI helper library, and the per-node bindings of open panels.

#include "core/PSltCtr.h"
#include "scene/ui/PMLangBdl.h"
#include "scene/ui/PMLangCtr.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

namespace {

std::optional<std::string> NoneIfEmpty(const std::string& s) {
    return s.empty() ? std::nullopt : std::optional<std::string>(s);
}

}  // namespace

// Plain text is tried first and rich text second. True means that a text component was found and
// set, even if the localised text turned out empty.
bool PMLangCtr::ChangeText(engine::Node* tr, const std::string& nodeName, const std::string& listName,
                           const std::string& id, int resType, const Strings& args) {
    // Looked for first, so a node with neither kind of text asks no source.
    engine::Text* text = PUICtr::GetText(tr, nodeName);
    if (!text) return ChangeTextTmp(tr, nodeName, listName, id, resType, args);
    PUICtr::ChangeText(text, GetText(listName, id, resType, args));
    return true;
}

bool PMLangCtr::ChangeTextTmp(engine::Node* tr, const std::string& nodeName, const std::string& listName,
                              const std::string& id, int resType, const Strings& args) {
    engine::RichText* text = PUICtr::GetTextTmp(tr, nodeName);
    if (!text) return false;
    // Here success also depends on the helper, whose null result is reported as false.
    return PUICtr::ChangeTextTmp(text, GetText(listName, id, resType, args)) != nullptr;
}

bool PMLangCtr::ChangeTextSplit(engine::Node* tr, const std::string& nodeName, const std::string& str,
                                int resType) {
    // Same order as ChangeText: a plain text component wins, and the string is resolved only once
    // a component is found, as source 1 or 3 may run script listeners.
    if (engine::Text* text = PUICtr::GetText(tr, nodeName)) {
        PUICtr::ChangeText(text, GetTextSplit(str, resType));
        return true;
    }
    engine::RichText* rich = PUICtr::GetTextTmp(tr, nodeName);
    return rich && PUICtr::ChangeTextTmp(rich, GetTextSplit(str, resType)) != nullptr;
}

// Takes no node name and looks on `tr` with an empty one. `str` supplies only the list and the id;
// anything after its second '@' gives way to `args`.
bool PMLangCtr::ChangeTextSplitByArgs(engine::Node* tr, const std::string& str, int resType,
                                      const Strings& args) {
    if (engine::Text* text = PUICtr::GetText(tr, "")) {
        PUICtr::ChangeText(text, GetTextSplitByArgs(str, resType, args));
        return true;
    }
    engine::RichText* rich = PUICtr::GetTextTmp(tr, "");
    return rich && PUICtr::ChangeTextTmp(rich, GetTextSplitByArgs(str, resType, args)) != nullptr;
}

void PMLangCtr::ChangeImage(engine::Image* img, const std::string& fileName, int resType,
                            const std::string& suffix, bool resize) {
    // The language key goes on either the file name or the suffix, not both. With key "EN", file
    // "logo" becomes "ENlogo"; with the suffix "_s" the file stays "logo" and the suffix becomes
    // "EN_s".
    const std::string key = GetLangKey(resType);
    if (suffix.empty())
        PUICtr::ChangeImage(img, key + fileName, resType, std::nullopt, resize);
    else
        PUICtr::ChangeImage(img, fileName, resType, key + suffix, resize);
}

void PMLangCtr::ChangeImage(engine::Node* tr, const std::string& nodeName, const std::string& fileName,
                            int resType, const std::string& suffix, bool resize) {
    // Read once and reused, because for source 1 reading the key sends an event to the scripts.
    // The key is placed as in the overload above.
    const std::string key = GetLangKey(resType);
    if (suffix.empty())
        PUICtr::ChangeImageByName(tr, nodeName, key + fileName, resType, std::nullopt, resize);
    else
        PUICtr::ChangeImageByName(tr, nodeName, fileName, resType, key + suffix, resize);
}

void PMLangCtr::ChangeBtnImg(engine::Node* tr, const std::string& nodeName, const std::string& imgName1,
                             const std::string& imgName2, const std::string& imgName3, int resType,
                             const std::string&) {
    // The pressed and disabled images take the framework's own key whatever the source.
    const std::string name1 = GetLangKey(resType) + imgName1;
    // The bare name is tested before the key is added: an empty name would otherwise turn into
    // "EN" and be passed on as an image.
    auto name2 = imgName2.empty() ? std::nullopt : NoneIfEmpty(langKey + imgName2);
    auto name3 = imgName3.empty() ? std::nullopt : NoneIfEmpty(langKey + imgName3);
    PUICtr::ChangeBtnImgByName(tr, nodeName, name1, name2, name3, resType);
}

void PMLangCtr::ChangeAudio(engine::Node* tr, const std::string& nodeName, const std::string& audioName,
                            int resType) {
    // Sounds have no suffix form, so the key is put before the name for each source.
    PUICtr::ChangeAudio(tr, nodeName, GetLangKey(resType) + audioName, resType);
}

// Gives null when there is no panel controller, when the panel has no such component, or when the
// component found is of another type.
std::shared_ptr<PMLangBdl> PMLangCtr::GetMLangBdl(const std::string& pnlName, const std::string& nodeName) {
    auto pnl = PSltCtr::Slt<PPnlCtr>(true);
    if (!pnl) return nullptr;
    return std::dynamic_pointer_cast<PMLangBdl>(pnl->GetCpntByName(pnlName, nodeName, "PModule.PMLangBdl"));
}

// The checks run left to right, so a null or destroyed binding gives false before its entries are
// touched. `tr` is passed on unchecked.
bool PMLangCtr::Bind2MLangBdl(PMLangBdl* bdl, const std::string& itemName, engine::Node* tr) {
    return bdl && bdl->IsLive() && bdl->Bind2MLangBdl(itemName, tr);
}

bool PMLangCtr::Bind2MLangBdl(const std::string& pnlName, const std::string& nodeName,
                              const std::string& itemName, engine::Node* tr) {
    // The local shared pointer keeps the binding alive during the call. It may be empty, which the
    // overload above answers with false.
    auto bdl = GetMLangBdl(pnlName, nodeName);
    return Bind2MLangBdl(bdl.get(), itemName, tr);
}

}  // namespace PModule
