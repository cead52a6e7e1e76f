/*
 * Puts the localised texts, images and sounds of one binding's entries on their nodes. Awake
 * subscribes to the language event and then runs InitLang, which picks a setter by entry type; the
 * event runs the same pass again. Each setter fetches the localisation controller and hands a
 * small action to Each, which walks the entry's nodes. Binding and unbinding only edit an entry's
 * node list, so a change there shows at the next pass.
 */
#include "scene/ui/PMLangBdl.h"

#include <algorithm>

#include "base/Text.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "scene/ui/PMLangCtr.h"

namespace PModule {

namespace {

std::shared_ptr<PMLangCtr> Lang() {
    return PSltCtr::Slt<PMLangCtr>(true);
}

}  // namespace

void PMLangBdl::Awake() {
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(true)) {
        // The bus gets a weak pointer, so the subscription does not keep this binding alive.
        std::weak_ptr<PMLangBdl> weak = std::static_pointer_cast<PMLangBdl>(shared_from_this());
        listenerId_ = bus->AddNotify(
            "sys_mlangctr_changelangid",
            [weak](const std::string& name, std::uint32_t id, const base::Args& args) {
                if (auto self = weak.lock(); self && self->IsLive()) self->OnChangeLangId(name, id, args);
            },
            0, 0);
    }
    InitLang();
}

void PMLangBdl::DestroyBdl() {
    PNodeBdlBase::DestroyBdl();
    if (m_IsDestroy) return;
    m_IsDestroy = true;
    // Entries of a destroyed binding are never applied again, so its listener goes with it.
    if (listenerId_)
        if (auto bus = PSltCtr::Slt<PNotifyCtr>(false)) bus->RemoveNotify(listenerId_);
    listenerId_ = 0;
}

void PMLangBdl::OnChangeLangId(const std::string&, std::uint32_t, const base::Args&) {
    InitLang();
}

void PMLangBdl::InitLang() {
    if (injections.empty()) return;
    // An entry may bind or unbind nodes from a script the setters reach, so walk a copy.
    std::vector<std::shared_ptr<Injection>> entries = injections;
    for (const auto& v : entries) {
        // An entry whose own node is gone is skipped whole, so live nodes in its arg5 are not
        // updated either.
        if (!v || !v->obj.IsLive()) continue;
        if (v->type == "label")
            ChangeText(*v);
        else if (v->type == "image")
            ChangeImage(*v);
        else if (v->type == "button")
            ChangeBtnImg(*v);
        else if (v->type == "labelSplit")
            ChangeTextSplit(*v);
        else if (v->type == "audio")
            ChangeAudio(*v);
    }
}

int PMLangBdl::Source(const std::string& text, int fallback) {
    std::int32_t v = 0;
    return !text.empty() && base::TryParseInt32(text, v) ? v : fallback;
}

template <class F>
void PMLangBdl::Each(const Injection& v, F&& apply) {
    engine::Node* obj = v.obj.Get();
    if (!obj) return;
    apply(obj);
    // The nodes are held by reference, so one destroyed meanwhile is passed over and stays listed.
    std::vector<engine::Ref<engine::Node>> more = v.arg5;
    // Walks a copy, since a script reached from `apply` may add to or erase from arg5 during the
    // loop.
    for (const auto& n : more)
        if (engine::Node* node = n.Get()) apply(node);
}

void PMLangBdl::ChangeText(const Injection& v) {
    auto lang = Lang();
    if (!lang) return;
    // arg1 is the list and arg2 the text id; source 3 tries the inner table, then the scripts.
    Each(v, [&](engine::Node* n) { lang->ChangeText(n, "", v.arg1, v.arg2, 3); });
}

void PMLangBdl::ChangeImage(const Injection& v) {
    auto lang = Lang();
    if (!lang) return;
    // For images arg2 is the suffix and arg3 the source, so "1" asks the scripts for the language
    // key and "" gives 3.
    int src = Source(v.arg3, 3);
    Each(v, [&](engine::Node* n) { lang->ChangeImage(n, "", v.arg1, src, v.arg2, true); });
}

void PMLangBdl::ChangeBtnImg(const Injection& v) {
    auto lang = Lang();
    if (!lang) return;
    // Buttons use arg2 and arg3 for the further images, so their source sits in the first element
    // of arg4.
    int src = v.arg4.empty() ? 3 : Source(v.arg4.front(), 3);
    Each(v, [&](engine::Node* n) { lang->ChangeBtnImg(n, "", v.arg1, v.arg2, v.arg3, src); });
}

void PMLangBdl::ChangeTextSplit(const Injection& v) {
    auto lang = Lang();
    if (!lang) return;
    // arg1 holds a whole "list@id@argument" string, looked up in the inner tables only.
    Each(v, [&](engine::Node* n) { lang->ChangeTextSplit(n, "", v.arg1, 2); });
}

void PMLangBdl::ChangeAudio(const Injection& v) {
    auto lang = Lang();
    if (!lang) return;
    int src = Source(v.arg2, 2);
    Each(v, [&](engine::Node* n) { lang->ChangeAudio(n, "", v.arg1, src); });
}

Injection* PMLangBdl::Entry(const std::string& itemName) {
    for (const auto& v : injections)
        if (v && v->name == itemName) return v.get();
    return nullptr;
}

bool PMLangBdl::Bind2MLangBdl(const std::string& itemName, engine::Node* tr) {
    Injection* v = Entry(itemName);
    if (!v) return false;
    // Duplicates are kept: a node bound twice is set twice in a pass and takes two unbinds to
    // remove.
    v->arg5.push_back(engine::Ref<engine::Node>::FromRaw(tr));
    return true;
}

bool PMLangBdl::Unbind2MLangBdl(const std::string& itemName, engine::Node* tr) {
    Injection* v = Entry(itemName);
    if (!v) return false;
    // Compares Raw instead of Get, so the reference of a node destroyed meanwhile can still be
    // matched.
    auto it = std::find_if(v->arg5.begin(), v->arg5.end(), [tr](const auto& n) { return n.Raw() == tr; });
    if (it == v->arg5.end()) return false;
    v->arg5.erase(it);
    return true;
}

}  // namespace PModule
