/*
 * Connects table rows of sounds and particle systems to the moments at which animations fire
 * events. Start runs the four tables through BindAudios and BindParticles, which turn a row into
 * an Action and hand it to a bind functor. One functor registers the action on the skeleton
 * through AddSkeletonEvent; the other gathers clip markers, which go to PAnimCtr at the end. Sound
 * actions share their row and write the id of the effect they play back into it.
 */
#include "scene/anim/PNodeAnimEvtBdl.h"

#include "core/PSltCtr.h"
#include "engine/anim/Skeleton.h"
#include "scene/anim/PAnimCtr.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/anim/ParticleCtr.h"
#include "scene/node/PNodeBdl.h"
#include "scene/node/PNodeCtr.h"
#include "scene/node/PNodeSpineBdl.h"

namespace PModule {

namespace {

// The node's skeleton component that has an animation state, or null.
std::shared_ptr<engine::Component> SkeletonOn(engine::Node& n) {
    for (const auto& c : n.Components())
        if (c->IsLive())
            if (auto* s = dynamic_cast<engine::AnimatedSkeleton*>(c.get()); s && s->AnimationState())
                return c;
    return nullptr;
}

// The node's skeleton registry. A node that already has a bundle keeps it as it is bound: only
// the registry is made when missing.
std::shared_ptr<PNodeSpineBdl> RegistryOf(engine::Node& n) {
    auto bdl = n.GetComponent<PNodeBdl>();
    if (!bdl) {
        auto ctr = PSltCtr::Slt<PNodeCtr>(true);
        bdl = ctr ? ctr->BindSrc(&n, {}) : nullptr;
    }
    return bdl ? bdl->EnsureSpineBdl() : nullptr;
}

// The action of a sound row, chosen by its state and uniqueness now; the other fields are read
// when the event fires.
template <class Row>
PNodeAnimEvtBdl::Action AudioAction(const std::shared_ptr<PAudioCtr>& ctr, const std::shared_ptr<Row>& row) {
    // Held weakly so that a registered event does not keep the audio controller alive. When it is
    // gone or no longer live, the event does nothing.
    std::weak_ptr<PAudioCtr> audio = ctr;
    auto live = [audio]() -> std::shared_ptr<PAudioCtr> {
        auto a = audio.lock();
        return a && a->IsLive() ? a : nullptr;
    };
    if (row->state == 1 && row->unique)
        return [live, row] {
            if (auto a = live()) {
                a->StopEffByFileName(row->fileName);
                row->audioId = a->PlayEff(row->audioKey, row->fileName, row->loop, 1, 1, nullptr, 0, 0);
            }
        };
    if (row->state == 1)
        return [live, row] {
            if (auto a = live())
                row->audioId = a->PlayEff(row->audioKey, row->fileName, row->loop, 1, 1, nullptr, 0, 0);
        };
    return [live, row] {
        if (auto a = live()) a->StopEff(row->audioId);
    };
}

}  // namespace

std::uint32_t PNodeAnimEvtBdl::AddSkeletonEvent(engine::Component* skeleton, const std::string& eventName,
                                                Action action) {
    auto* animated = dynamic_cast<engine::AnimatedSkeleton*>(skeleton);
    if (!animated || !skeleton->IsLive() || !animated->AnimationState()) return 0;
    const engine::SkeletonStatePtr& state = animated->AnimationState();
    engine::SkeletonEventDataPtr data = state->Rig() ? state->Rig()->FindEvent(eventName) : nullptr;
    engine::Node* node = skeleton->GetNode();
    // Checked before RegistryOf, so that an unknown event name does not leave the node with a new
    // bundle.
    if (!data || !node) return 0;
    auto registry = RegistryOf(*node);
    if (!registry) return 0;
    const std::uint32_t id = registry->GetId();
    // The registry goes by event name; the filter also demands the very data object found in this
    // rig.
    auto filter = [data, action = std::move(action)](engine::SkeletonEntryPtr, engine::SkeletonEvent e) {
        if (e.data == data && action) action();
    };
    return registry->AddCallbackEvt(id, eventName, std::move(filter)) ? id : 0;
}

template <class Row, class Bind>
void PNodeAnimEvtBdl::BindAudios(const std::vector<std::shared_ptr<Row>>& rows, const Bind& bind) {
    if (rows.empty()) return;
    auto audio = PSltCtr::Slt<PAudioCtr>(true);
    for (const auto& row : rows)
        if (row) bind(*row, AudioAction(audio, row));
}

template <class Row, class Bind>
void PNodeAnimEvtBdl::BindParticles(const std::vector<std::shared_ptr<Row>>& rows, const Bind& bind) {
    for (const auto& row : rows) {
        if (!row) continue;
        // A reference that is already live wins. Otherwise the system is looked up once and kept
        // in the row; a row whose system is not found is skipped and the rest still bind.
        if (!row->particleSys.IsLive()) {
            engine::ParticleEmitter* found = ParticleCtr::GetParticle(GetNode(), row->fileName);
            if (!found) continue;
            row->particleSys = engine::Ref<engine::ParticleEmitter>::FromRaw(found);
        }
        // Reference and state are copied here, so later changes to the row do not reach the
        // binding, unlike the fields of a sound row.
        bind(*row, [p = row->particleSys, state = row->state] { ParticleCtr::RunParticle(p.Get(), state); });
    }
}

void PNodeAnimEvtBdl::Start() {
    engine::Node* node = GetNode();
    if (!node) return;
    skeletonState = SkeletonOn(*node);
    if (engine::Component* sk = skeletonState.Get()) {
        auto onSkeleton = [sk](const auto& row, Action action) {
            AddSkeletonEvent(sk, row.eventName, std::move(action));
        };
        BindAudios(audiosArrSp, onSkeleton);
        BindParticles(particlesArrSp, onSkeleton);
    }
    // One registration per clip and marker: a second binding of the same pair would replace
    // the first, so rows that share a marker run together, in table order.
    struct Marker {
        std::string clip, event;
        std::vector<Action> actions;
    };
    std::vector<Marker> markers;
    auto onClip = [&markers](const auto& row, Action action) {
        // Rows (run, step), (run, land), (run, step) give two markers, the first holding the
        // actions of rows one and three.
        for (auto& m : markers)
            if (m.clip == row.clipName && m.event == row.eventName) {
                m.actions.push_back(std::move(action));
                return;
            }
        markers.push_back({row.clipName, row.eventName, {std::move(action)}});
    };
    BindAudios(audiosArrAnim, onClip);
    BindParticles(particlesArrAnim, onClip);
    // Registration waits until both clip tables are gathered, since a sound and a particle system
    // may share a marker; the sounds then run first.
    for (auto& m : markers)
        PAnimCtr::BindFrameEvtCallback(node, m.clip, m.event,
                                       [actions = std::move(m.actions)](std::string, std::string) {
                                           for (const auto& a : actions)
                                               if (a) a();
                                       });
}

}  // namespace PModule
