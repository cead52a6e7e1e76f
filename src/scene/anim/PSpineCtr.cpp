#include "scene/anim/PSpineCtr.h"

#include <cmath>

#include "core/EngineExt.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/math/Math.h"
#include "engine/ui/UiSkeleton.h"
#include "scene/node/PNodeBdl.h"
#include "scene/node/PNodeCtr.h"
#include "scene/node/PNodeSpineBdl.h"

namespace PModule {

namespace {

bool Live(const base::Object* o) {
    return o && o->IsLive();
}

[[maybe_unused]] float OneForZero(float v) {
    return engine::Scalar::NearlyEqual(v, 0.0f) ? 1.0f : v;
}

}  // namespace

// ---- look-ups ----

engine::Component* PSpineCtr::AnimStateCpnt(engine::Node* n) {
    if (!Live(n)) return nullptr;
    for (const auto& c : n->Components())
        if (c->IsLive() && dynamic_cast<engine::AnimatedSkeleton*>(c.get())) return c.get();
    return nullptr;
}

engine::SkeletonState* PSpineCtr::StateOf(engine::Component* c) {
    auto* s = Live(c) ? dynamic_cast<engine::AnimatedSkeleton*>(c) : nullptr;
    return s ? s->AnimationState().get() : nullptr;
}

std::shared_ptr<PNodeSpineBdl> PSpineCtr::BindPNodeSpineBdl(engine::Node* obj) {
    if (!Live(obj)) return nullptr;
    // A node already bound keeps its binding (its panel name above all); only the registry is
    // made when missing.
    if (auto bdl = obj->GetComponent<PNodeBdl>()) return bdl->EnsureSpineBdl();
    auto ctr = PSltCtr::Slt<PNodeCtr>(true);
    auto bdl = ctr ? ctr->BindSrc(obj, PNodeCtr::PNodeArgs{}) : nullptr;
    return bdl ? bdl->GetSpineBdl() : nullptr;
}

void PSpineCtr::OnceOnComplete(engine::Node* node, EntryCb callback) {
    if (!callback) return;
    auto reg = BindPNodeSpineBdl(node);
    if (!reg) return;
    reg->RemoveCallbackAll("Complete");
    const std::uint32_t id = reg->GetId();
    std::weak_ptr<PNodeSpineBdl> weak = reg;
    reg->AddCallback(id, "Complete", [callback = std::move(callback), weak, id](engine::SkeletonEntryPtr e) {
        auto keep = weak.lock();  // the caller's callback may destroy the node
        callback(e);
        if (keep) keep->RemoveCallback(id);
    });
}

// ---- showing ----

void PSpineCtr::ScaleAndFacing(engine::Component*, const AnimNode&) {}

void PSpineCtr::SetupPose(engine::Component*) {}

void PSpineCtr::ApplyPose(engine::Component*) {}

void PSpineCtr::ResetAnim(engine::Component* c, bool reset) {
    engine::SkeletonState* state = StateOf(c);
    if (!state) return;
    if (reset) state->StopAll();
    SetupPose(c);
    ApplyPose(c);
}

void PSpineCtr::SetByNode(Skel* sa, const AnimNode& animNode, EntryCb callback) {
    if (!Live(sa)) return;
    ResetAnim(sa, true);
    if (!animNode.anim.empty()) PlayAnimNode(sa, animNode);
    ScaleAndFacing(sa, animNode);
    OnceOnComplete(sa->GetNode(), std::move(callback));
}

void PSpineCtr::SetByNode(Graphic* sa, const AnimNode& animNode, EntryCb callback) {
    if (!Live(sa)) return;
    ResetAnim(sa, true);
    if (!animNode.anim.empty()) PlayAnimNode(sa, animNode);
    ScaleAndFacing(sa, animNode);
    OnceOnComplete(sa->GetNode(), std::move(callback));
}

engine::Node* PSpineCtr::SetByNode(engine::Node* tr, const AnimNode& animNode, EntryCb callback) {
    engine::Component* c = AnimStateCpnt(tr);
    if (auto* w = dynamic_cast<Skel*>(c)) {
        SetByNode(w, animNode, std::move(callback));
        return tr;
    }
    if (auto* g = dynamic_cast<Graphic*>(c)) {
        SetByNode(g, animNode, std::move(callback));
        return tr;
    }
    return nullptr;
}

engine::Node* PSpineCtr::SetByNode(engine::Node* rootNode, const std::string& nodeName,
                                   const AnimNode& animNode, EntryCb callback) {
    if (!Live(rootNode)) return nullptr;
    engine::Node* n = EngineExt::GetNodeFromChild(rootNode, nodeName, nullptr, nullptr, true);
    return n ? SetByNode(n, animNode, std::move(callback)) : nullptr;
}

engine::Node* PSpineCtr::NewByNode(std::int32_t spineType, const AnimNode& animNode, EntryCb callback,
                                   engine::Node* parent) {
    return spineType == 1 ? NewByNode_Sa(animNode, std::move(callback), parent)
                          : NewByNode_Sg(animNode, std::move(callback), parent);
}

engine::Node* PSpineCtr::NewByNode_Sa(const AnimNode&, EntryCb, engine::Node*) {
    return nullptr;
}

engine::Node* PSpineCtr::NewByNode_Sg(const AnimNode&, EntryCb, engine::Node*) {
    return nullptr;
}

void PSpineCtr::ReloadDataAsset(Skel*) {}

void PSpineCtr::ReloadDataAsset(Graphic*) {}

// ---- skins and slots ----

void PSpineCtr::SetSkinByName(engine::Component*, const std::string&) {}

void PSpineCtr::SetSkinByName(engine::Node* t, const std::string& nodeName, const std::string& skinName) {
    if (!Live(t)) return;
    engine::Node* n = nodeName.empty() ? t : EngineExt::GetNodeFromChild(t, nodeName, nullptr, nullptr, true);
    SetSkinByName(AnimStateCpnt(n), skinName);
}

bool PSpineCtr::ChangeSlotRes(engine::Component* c, const std::string& resName, const std::string& slotName,
                              const std::string& attachName, const std::string& skinName, bool force,
                              bool repack) {
    return ChangeSlotRes(c, std::vector<std::string>{resName}, std::vector<std::string>{slotName},
                         std::vector<std::string>{attachName}, skinName, force, repack);
}

bool PSpineCtr::ChangeSlotRes(engine::Component*, const std::vector<std::string>&,
                              const std::vector<std::string>&, const std::vector<std::string>&,
                              const std::string&, bool, bool) {
    return false;
}

bool PSpineCtr::ChangeSlotRes(engine::Node* t, const std::string& nodeName, const std::string& resName,
                              const std::string& slotName, const std::string& attachName,
                              const std::string& skinName, bool force, bool repack) {
    if (!Live(t)) return false;
    engine::Node* n = nodeName.empty() ? t : EngineExt::GetNodeFromChild(t, nodeName, nullptr, nullptr, true);
    return ChangeSlotRes(AnimStateCpnt(n), resName, slotName, attachName, skinName, force, repack);
}

bool PSpineCtr::ChangeSlotRes(engine::Node* t, const std::string& nodeName,
                              const std::vector<std::string>& resNames,
                              const std::vector<std::string>& slotNames,
                              const std::vector<std::string>& attachNames, const std::string& skinName,
                              bool force, bool repack) {
    if (!Live(t)) return false;
    engine::Node* n = nodeName.empty() ? t : EngineExt::GetNodeFromChild(t, nodeName, nullptr, nullptr, true);
    return ChangeSlotRes(AnimStateCpnt(n), resNames, slotNames, attachNames, skinName, force, repack);
}

// ---- looks ----

void PSpineCtr::SetGray(engine::Component*, float) {}

void PSpineCtr::SetGray(engine::Node* tr, const std::string& nodeName, float value) {
    if (!Live(tr)) return;
    engine::Node* n =
        nodeName.empty() ? tr : EngineExt::GetNodeFromChild(tr, nodeName, nullptr, nullptr, true);
    SetGray(AnimStateCpnt(n), value);
}

void PSpineCtr::ChangeMat(Skel*, const std::string&, std::int32_t) {}

void PSpineCtr::SpineMix(engine::SkeletonState*, const std::string&, const std::string&, float) {}

// ---- playing ----

bool PSpineCtr::PlayAnimNode(engine::Component* sa, const AnimNode& animNode) {
    engine::SkeletonState* state = StateOf(sa);
    if (!state) return false;
    if (animNode.reset == 1) ResetAnim(sa, true);
    state->PlayAnimation(animNode.trackIndex, animNode.anim, animNode.loop == 1);
    return true;
}

bool PSpineCtr::PlayAnimNode(engine::Node* tr, const AnimNode& animNode) {
    engine::Component* c = AnimStateCpnt(tr);
    return c && PlayAnimNode(c, animNode);
}

bool PSpineCtr::PlayAnim(engine::Node* tr, const std::string& nodeName, const std::string& anim, bool loop,
                         EntryCb callback, std::int32_t trackIndex, std::int32_t reset, float startTime) {
    if (!Live(tr)) return false;
    engine::Node* n =
        nodeName.empty() ? tr : EngineExt::GetNodeFromChild(tr, nodeName, nullptr, nullptr, true);
    engine::Component* c = AnimStateCpnt(n);
    engine::SkeletonState* state = StateOf(c);
    if (!state) return false;
    if (reset == 1) ResetAnim(c, true);
    if (!state->PlayAnimation(trackIndex, anim, loop)) return false;
    if (callback) OnceOnComplete(n, std::move(callback));
    if (startTime > 0 && std::isfinite(startTime)) {
        state->Update(startTime);
        ApplyPose(c);
    }
    return true;
}

engine::SkeletonEntryPtr PSpineCtr::StopAnim(engine::Component* sa, std::int32_t trackIndex,
                                             float mixDuration) {
    engine::SkeletonState* state = StateOf(sa);
    return state ? state->PlayEmpty(trackIndex, mixDuration) : nullptr;
}

engine::SkeletonEntryPtr PSpineCtr::StopAnim(engine::Node* tr, std::int32_t trackIndex, float mixDuration) {
    return StopAnim(AnimStateCpnt(tr), trackIndex, mixDuration);
}

// ---- reading and tuning the state ----

bool PSpineCtr::CheckAnimDurning(engine::SkeletonState* state, const std::string& animName,
                                 std::int32_t trackId) {
    if (!state) return false;
    auto e = state->Current(trackId);
    return e && e->Animation() && e->Animation()->name == animName;
}

std::optional<std::string> PSpineCtr::GetCurAnimName(engine::SkeletonState* state, std::int32_t trackId) {
    if (!state) return std::nullopt;
    auto e = state->Current(trackId);
    if (!e) return std::nullopt;
    return e->AnimationName();
}

void PSpineCtr::SetSpeedByName(engine::SkeletonState* anim, const std::string& name, float speed) {
    if (!anim) return;
    for (const auto& e : anim->Tracks())
        if (e && e->Animation() && e->Animation()->name == name) {
            e->timeScale = speed;
            return;
        }
}

void PSpineCtr::MixDuration(engine::SkeletonState* animState, std::int32_t trackIndex, float time) {
    if (!animState) return;
    if (auto e = animState->Current(trackIndex)) e->blend = time;
}

bool PSpineCtr::PlayAnimGroup(engine::SkeletonState*, const AnimGroup&) {
    return true;
}

bool PSpineCtr::PlayAnimLine(engine::SkeletonState*, const AnimLine&) {
    return true;
}

// ---- events ----

std::uint32_t PSpineCtr::AddEvent(engine::Component* sa, const std::string& eventName, EventCb callback,
                                  bool unique) {
    engine::SkeletonState* state = StateOf(sa);
    if (!state || !state->Rig()) return 0;
    engine::SkeletonEventDataPtr data = state->Rig()->FindEvent(eventName);
    if (!data) return 0;
    auto reg = BindPNodeSpineBdl(sa->GetNode());
    if (!reg) return 0;
    if (unique) reg->RemoveCallbackAllEvt(eventName);
    const std::uint32_t id = reg->GetId();
    reg->AddCallbackEvt(
        id, eventName,
        [data, callback = std::move(callback)](engine::SkeletonEntryPtr e, engine::SkeletonEvent ev) {
            if (callback && ev.data == data) callback(std::move(e), std::move(ev));
        });
    return id;
}

std::uint32_t PSpineCtr::AddEvent(engine::Node* obj, const std::string& eventName, EventCb callback,
                                  bool unique) {
    return AddEvent(AnimStateCpnt(obj), eventName, std::move(callback), unique);
}

}  // namespace PModule
