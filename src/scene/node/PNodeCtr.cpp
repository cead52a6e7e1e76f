/*
 * Attaches script bundles to nodes with their binding arguments, and runs a keyboard watcher on a
 * node's update lists. Arguments reach a bundle by a direct Init call, or through one shared
 * pending slot when the node is active; GetPNodeArg takes them from there. A watcher is found
 * again by the id kept in the node's custom data.
 */
#include "scene/node/PNodeCtr.h"

#include "core/PCoroutineCtr.h"
#include "core/PNodeBdlBase.h"
#include "core/PNodeUpdateBdl.h"
#include "core/PSltCtr.h"
#include "engine/ui/InputActions.h"
#include "scene/node/PNodeBdl.h"

namespace PModule {

void PNodeCtr::ResetPending(PNodeArgs& a) {
    a.componentFlag = ComponentFlag::None;
    a.srcName.reset();
    a.endCallback = nullptr;
    a.startCallback = nullptr;
}

std::shared_ptr<PNodeBdl> PNodeCtr::BindSrc(engine::Node* pnlObj, const PNodeArgs& pNodeArgs) {
    if (!pnlObj || !pnlObj->IsLive()) return nullptr;
    if (auto bdl = pnlObj->GetComponent<PNodeBdl>()) {
        bdl->Init(pNodeArgs);
        return bdl;
    }
    // On an active node the add call runs the bundle's creation before it returns, so the slot has
    // to be filled first; an Init afterwards would bind a second time.
    if (pnlObj->ActiveInTree()) {
        // The new bundle takes these in its creation step, inside the add call.
        pendingArgs.pnlName = pNodeArgs.pnlName;
        pendingArgs.componentFlag = pNodeArgs.componentFlag;
        pendingArgs.srcName = pNodeArgs.srcName;
        pendingArgs.endCallback = pNodeArgs.endCallback;
        pendingArgs.startCallback = pNodeArgs.startCallback;
        return pnlObj->AddComponent<PNodeBdl>();
    }
    auto bdl = pnlObj->AddComponent<PNodeBdl>();
    if (!bdl) return nullptr;
    bdl->Init(pNodeArgs);
    return bdl;
}

std::shared_ptr<PNodeBdl> PNodeCtr::BindSrcChild(engine::Node* t, const PNodeArgs& args,
                                                 const std::string& nodeName) {
    if (!t || !t->IsLive()) return nullptr;
    engine::Node* child = t->Find(nodeName);
    // Holds a newly made child until BindSrc returns, since child is only a raw pointer.
    std::shared_ptr<engine::Node> made;
    if (!child) {
        made = engine::Node::Create(nodeName, t);
        child = made.get();
    }
    return BindSrc(child, args);
}

PNodeCtr::PNodeArgs PNodeCtr::GetPNodeArg() {
    // Copied before the reset, so the callbacks and class name go to one bundle only; the panel
    // name stays until a later binding overwrites it.
    PNodeArgs copy = pendingArgs;
    ResetPending(pendingArgs);
    return copy;
}

void PNodeCtr::OnDestroySlt() {
    PSlt::OnDestroySlt();
    ResetPending(pendingArgs);
}

namespace {

void RemoveWatcher(PNodeUpdateBdl& u) {
    base::Value stored;
    if (u.TryGetCustomData(PNodeBdlBase::CustomDataKey::PNodeCtr_DebugKey, stored, true))
        u.UnscheduleUpdate(static_cast<std::uint32_t>(stored.AsInt64()), 1, false);
}

}  // namespace

void PNodeCtr::AddKeyCodeLocal(bool isAdd, engine::Node* t, const std::vector<std::string>& keys,
                               KeyCallback callback) {
    auto u = t && t->IsLive() ? t->GetComponent<PNodeUpdateBdl>() : nullptr;
    if (!u) return;
    // A null callback removes the watcher too, even when isAdd is true.
    if (!isAdd || !callback) {
        RemoveWatcher(*u);
        return;
    }
    // The custom data keeps one id per node, so the earlier watcher must go before its id is
    // overwritten and lost.
    RemoveWatcher(*u);
    const std::size_t count = keys.size();
    auto watcher = [keys, callback = std::move(callback), count](float, std::uint32_t) {
        engine::Keyboard& kb = engine::Keyboard::Current();
        if (!kb.AnyKeyDown()) return;
        // Keys that went down in the same frame each get a call, in list order: with "a" and "b"
        // both pressed, the callback runs for "a", then "b". Unknown key names are skipped.
        for (std::size_t i = 0; i < count && i < keys.size(); ++i)
            if (engine::Keyboard::IsKeyName(keys[i]) && kb.WentDown(keys[i])) callback(keys[i]);
    };
    const std::uint32_t id = u->ScheduleUpdate(std::move(watcher), 1, 0, nullptr, -1);
    u->SetCustomData(PNodeBdlBase::CustomDataKey::PNodeCtr_DebugKey,
                     base::Value(static_cast<std::int64_t>(id)));
}

void PNodeCtr::AddKeyCodeGlobal(bool isAdd, const std::vector<std::string>& keys, KeyCallback callback) {
    auto crt = PSltCtr::Slt<PCoroutineCtr>(true);
    if (!crt) return;
    AddKeyCodeLocal(isAdd, crt->GetNode(), keys, std::move(callback));
}

}  // namespace PModule
