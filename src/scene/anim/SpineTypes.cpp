/*
 * Connects the skeletal animation facade to its two users: pack lines, which reach it through a
 * pair of hooks, and callers by name, who reach it through the type registry. The hooks are
 * installed first, then the three plain records, then the facade whose entries take those records
 * as arguments. Each entry is a thin lambda that turns references into raw pointers, forwards to
 * the facade and wraps a returned node again. Nothing plays while this runs; the hooks and lambdas
 * do their work when they are called later.
 */
#include "base/Bind.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/UiSkeleton.h"
#include "scene/anim/PSpineCtr.h"
#include "scene/anim/SceneAnimTypes.h"
#include "scene/anim/kinds/PNodeAnimPackMedia.h"
#include "scene/node/PNodeSpineBdl.h"

namespace PModule {

// Takes no arguments and returns nothing; its results are the installed hooks and the registered
// types. The two halves don't depend on each other, but the records inside the second half are
// built from the innermost outwards.
void RegisterSpineTypes() {
    // The pack's skeleton lines show data through the facade; an advance there only applies.
    SetPackSkeletonHooks({[](engine::Component& c, const PackSkeletonShow& s) {
                              // Only the five fields below come from the pack line. The others,
                              // such as skinName, scaleX and mat, keep the defaults of AnimNode,
                              // so a new field in PackSkeletonShow has no effect on playback until
                              // it is copied here as well.
                              AnimNode n;
                              n.trackIndex = s.trackIndex;
                              n.name = s.name;
                              n.anim = s.anim;
                              n.loop = s.loop;
                              n.reset = s.reset;
                              // The hook gets a plain Component, while the facade has one overload
                              // for each skeleton class, so the cast picks the overload. A
                              // component that is neither kind is passed over without any report.
                              if (auto* w = dynamic_cast<engine::WorldSkeleton*>(&c))
                                  PSpineCtr::SetByNode(w, n);
                              else if (auto* u = dynamic_cast<engine::UiSkeleton*>(&c))
                                  PSpineCtr::SetByNode(u, n);
                          },
                          [](engine::Component& c) {
                              // Casting to the shared AnimatedSkeleton interface lets one path
                              // serve whichever component implements it, unlike the show hook,
                              // which needs the exact class.
                              auto* a = dynamic_cast<engine::AnimatedSkeleton*>(&c);
                              // A failed cast also yields a null skeleton, so the next check on sk
                              // covers both cases.
                              engine::Skeleton* sk = a ? a->GetSkeleton() : nullptr;
                              // The order of the test matters: sk is non-null only if a is, so a
                              // is dereferenced on the right side only after the left side has
                              // ruled out null.
                              if (!sk || !a->AnimationState()) return;
                              // Apply poses the skeleton at the state's current track times. No
                              // time step is passed in, so this hook by itself doesn't move the
                              // animation forward.
                              a->AnimationState()->Apply(*sk);
                              // World transforms are derived from the local pose that Apply has
                              // just written. In the reverse order the skeleton would show the
                              // world values of the previous pose.
                              sk->UpdateWorldTransform();
                          }});
    using base::Value;
    using P = PSpineCtr;
    using NodeRef = engine::Ref<engine::Node>;
    using SaRef = engine::Ref<engine::WorldSkeleton>;
    using SgRef = engine::Ref<engine::UiSkeleton>;
    using CRef = engine::Ref<engine::Component>;
    using State = std::shared_ptr<engine::SkeletonState>;
    using Strings = std::vector<std::string>;
    // Shared empty default for the optional callback and parent arguments below. Each default list
    // fills the last parameters of its entry, so its length decides how many arguments a caller
    // may leave out.
    const Value null;

    // The string is the name a field is looked up by and the member pointer is where it lives, so
    // renaming the C++ member leaves the registered name alone. Changing the string breaks whoever
    // looks it up.
    base::ClassBuilder<AnimNode>("PModule.AnimNode", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("dir", &AnimNode::dir)
        .Field("id", &AnimNode::id)
        .Field("trackIndex", &AnimNode::trackIndex)
        .Field("reset", &AnimNode::reset)
        .Field("loop", &AnimNode::loop)
        .Field("loopArg", &AnimNode::loopArg)
        .Field("mat", &AnimNode::mat)
        .Field("name", &AnimNode::name)
        .Field("anim", &AnimNode::anim)
        .Field("scaleX", &AnimNode::scaleX)
        .Field("scaleY", &AnimNode::scaleY)
        .Field("skinName", &AnimNode::skinName);
    // Sits between node and group: it lists its nodes in animNodes and carries its own trackIndex
    // and loop settings. PlayAnimLine takes such a record together with a skeleton state, not a
    // component.
    base::ClassBuilder<AnimLine>("PModule.AnimLine", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("id", &AnimLine::id)
        .Field("trackIndex", &AnimLine::trackIndex)
        .Field("isMain", &AnimLine::isMain)
        .Field("loop", &AnimLine::loop)
        .Field("loopArg", &AnimLine::loopArg)
        .Field("animNodes", &AnimLine::animNodes);
    // Outermost of the three records, so it comes after the line record it refers to through
    // animLines.
    base::ClassBuilder<AnimGroup>("PModule.AnimGroup", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("id", &AnimGroup::id)
        .Field("loop", &AnimGroup::loop)
        .Field("loopArg", &AnimGroup::loopArg)
        .Field("animLines", &AnimGroup::animLines);

    // Entries are static except the three StopAnim overloads, which run on the instance passed in
    // as P&. Overloads share one name and differ in their parameter types, and each Params list
    // names the parameters of the entry just before it, so the two have to be moved together.
    // Entries that take a State hold a shared_ptr for the length of the call while the facade sees
    // the raw pointer.
    base::ClassBuilder<P>("PModule.PSpineCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Static("SetByNode",
                [](NodeRef tr, AnimNode a, P::EntryCb cb) {
                    // The facade hands back a raw node, which is wrapped so the caller gets a
                    // reference. The two overloads on skeleton components return nothing.
                    return NodeRef::FromRaw(P::SetByNode(tr.Get(), a, cb));
                },
                {null})
        .Params({"tr", "animNode", "callback"})
        .Static("SetByNode",
                [](NodeRef root, std::string nodeName, AnimNode a, P::EntryCb cb) {
                    // With the callback left out this form has three arguments, as many as the
                    // previous one in full. The second argument tells them apart: a string here,
                    // an AnimNode there.
                    return NodeRef::FromRaw(P::SetByNode(root.Get(), nodeName, a, cb));
                },
                {null})
        .Params({"rootNode", "nodeName", "animNode", "callback"})
        .Static("SetByNode", [](SaRef sa, AnimNode a, P::EntryCb cb) { P::SetByNode(sa.Get(), a, cb); },
                {null})
        .Params({"sa", "animNode", "callback"})
        .Static("SetByNode", [](SgRef sa, AnimNode a, P::EntryCb cb) { P::SetByNode(sa.Get(), a, cb); },
                {null})
        .Params({"sa", "animNode", "callback"})
        .Static("NewByNode",
                [](int spineType, AnimNode a, P::EntryCb cb, NodeRef parent) {
                    // The two defaults cover callback and parent, so NewByNode(type, node) is a
                    // complete call. To give a parent, a caller has to fill the callback position
                    // too, even if with null.
                    return NodeRef::FromRaw(P::NewByNode(spineType, a, cb, parent.Get()));
                },
                {null, null})
        .Params({"spineType", "animNode", "callback", "parent"})
        .Static("NewByNode_Sa",
                [](AnimNode a, P::EntryCb cb, NodeRef parent) {
                    // Takes no spineType argument, since the choice lies in which entry is called;
                    // the order of the rest is that of NewByNode.
                    return NodeRef::FromRaw(P::NewByNode_Sa(a, cb, parent.Get()));
                },
                {null, null})
        .Params({"animNode", "callback", "parent"})
        .Static("NewByNode_Sg",
                [](AnimNode a, P::EntryCb cb, NodeRef parent) {
                    return NodeRef::FromRaw(P::NewByNode_Sg(a, cb, parent.Get()));
                },
                {null, null})
        .Params({"animNode", "callback", "parent"})
        .Static("PlayAnim",
                [](NodeRef tr, std::string nodeName, std::string anim, bool loop, P::EntryCb cb,
                   int trackIndex, int reset, float startTime) {
                    // Five defaults for eight parameters: they start at loop. PlayAnim(tr, "body",
                    // "run") therefore plays with loop false, no callback, trackIndex 0, reset 0
                    // and startTime 0.0.
                    return P::PlayAnim(tr.Get(), nodeName, anim, loop, cb, trackIndex, reset, startTime);
                },
                {false, null, 0, 0, 0.0f})
        .Params({"tr", "nodeName", "anim", "loop", "callback", "trackIndex", "reset", "startTime"})
        .Static("PlayAnimNode", [](SaRef sa, AnimNode a) { return P::PlayAnimNode(sa.Get(), a); })
        .Params({"sa", "animNode"})
        .Static("PlayAnimNode", [](SgRef sa, AnimNode a) { return P::PlayAnimNode(sa.Get(), a); })
        .Params({"sa", "animNode"})
        .Static("PlayAnimNode", [](NodeRef tr, AnimNode a) { return P::PlayAnimNode(tr.Get(), a); })
        .Params({"tr", "animNode"})
        .Method("StopAnim",
                [](P& p, SaRef sa, int track, float mix) { return p.StopAnim(sa.Get(), track, mix); })
        .Params({"sa", "trackIndex", "mixDuration"})
        .Method("StopAnim",
                [](P& p, SgRef sa, int track, float mix) { return p.StopAnim(sa.Get(), track, mix); })
        .Params({"sa", "trackIndex", "mixDuration"})
        .Method("StopAnim",
                [](P& p, NodeRef tr, int track, float mix) { return p.StopAnim(tr.Get(), track, mix); })
        .Params({"tr", "trackIndex", "mixDuration"})
        .Static("ResetAnim", [](CRef c, bool reset) { P::ResetAnim(c.Get(), reset); }, {true})
        .Params({"c", "reset"})
        .Static(
            "CheckAnimDurning",
            [](State s, std::string name, int track) { return P::CheckAnimDurning(s.get(), name, track); },
            {0})
        .Params({"state", "animName", "trackId"})
        .Static("GetCurAnimName", [](State s, int track) { return P::GetCurAnimName(s.get(), track); }, {0})
        .Params({"state", "trackId"})
        .Static("SetSpeedByName",
                [](State s, std::string name, float speed) { P::SetSpeedByName(s.get(), name, speed); })
        .Params({"anim", "name", "speed"})
        .Static("MixDuration", [](State s, int track, float time) { P::MixDuration(s.get(), track, time); })
        .Params({"animState", "trackIndex", "time"})
        .Static("SpineMix", [](State s, std::string before, std::string after,
                               float time) { P::SpineMix(s.get(), before, after, time); })
        .Params({"animState", "beforeName", "afterName", "time"})
        .Static("SetSkinByName", [](CRef c, std::string skinName) { P::SetSkinByName(c.Get(), skinName); },
                {std::string()})
        .Params({"c", "skinName"})
        .Static("SetSkinByName",
                [](NodeRef t, std::string nodeName, std::string skinName) {
                    // Both forms accept a lone string, but it means different things. On a
                    // component, "red" is the skin name; on a node, "red" is the nodeName and
                    // skinName falls back to its default. To set a skin through a node, pass both.
                    P::SetSkinByName(t.Get(), nodeName, skinName);
                },
                {std::string(), std::string()})
        .Params({"t", "nodeName", "skinName"})
        .Static(
            "ChangeSlotRes",
            [](CRef c, std::string res, std::string slot, std::string attach, std::string skin, bool force,
               bool repack) { return P::ChangeSlotRes(c.Get(), res, slot, attach, skin, force, repack); },
            {false, false})
        .Params({"c", "resName", "slotName", "attachName", "skinName", "force", "repack"})
        .Static(
            "ChangeSlotRes",
            [](CRef c, Strings res, Strings slots, Strings attach, std::string skin, bool force,
               bool repack) { return P::ChangeSlotRes(c.Get(), res, slots, attach, skin, force, repack); },
            {false, false})
        .Params({"c", "resNames", "slotNames", "attachNames", "skinName", "force", "repack"})
        .Static("ChangeSlotRes",
                [](NodeRef t, std::string nodeName, std::string res, std::string slot, std::string attach,
                   std::string skin, bool force, bool repack) {
                    // The two final flags, force and repack, default to false in all four
                    // overloads; everything before them must be given.
                    return P::ChangeSlotRes(t.Get(), nodeName, res, slot, attach, skin, force, repack);
                },
                {false, false})
        .Params({"t", "nodeName", "resName", "slotName", "attachName", "skinName", "force", "repack"})
        .Static("ChangeSlotRes",
                [](NodeRef t, std::string nodeName, Strings res, Strings slots, Strings attach,
                   std::string skin, bool force, bool repack) {
                    // Resources, slots and attachments are lists here, while the skin stays a
                    // single string that goes with the whole call.
                    return P::ChangeSlotRes(t.Get(), nodeName, res, slots, attach, skin, force, repack);
                },
                {false, false})
        .Params({"t", "nodeName", "resNames", "slotNames", "attachNames", "skinName", "force", "repack"})
        .Static("SetGray", [](CRef sa, float value) { P::SetGray(sa.Get(), value); })
        .Params({"sa", "value"})
        .Static("SetGray",
                [](NodeRef tr, std::string nodeName, float value) { P::SetGray(tr.Get(), nodeName, value); },
                {std::string(), 1.0f})
        .Params({"tr", "nodeName", "value"})
        .Static("ChangeMat",
                [](SaRef sa, std::string mat, int recover) { P::ChangeMat(sa.Get(), mat, recover); }, {0})
        .Params({"sa", "mat", "recover"})
        .Static("AddEvent",
                [](CRef sa, std::string eventName, P::EventCb cb, bool unique) {
                    // The callback defaults to null and unique to false, and eventName is
                    // required. The result of the facade is passed back unchanged.
                    return P::AddEvent(sa.Get(), eventName, cb, unique);
                },
                {null, false})
        .Params({"sa", "eventName", "callback", "unique"})
        .Static("AddEvent",
                [](NodeRef obj, std::string eventName, P::EventCb cb, bool unique) {
                    // Same arguments as the component form, starting from a node instead. The type
                    // of the first argument selects the overload, so a caller holding a node
                    // needn't look up the skeleton first.
                    return P::AddEvent(obj.Get(), eventName, cb, unique);
                },
                {null, false})
        .Params({"obj", "eventName", "callback", "unique"})
        .Static("AddEvent",
                [](engine::Ref<engine::AnimatorSkeleton> sm, std::string eventName, P::EventCb cb,
                   bool unique) { return P::AddEvent(sm.Get(), eventName, cb, unique); },
                {null, false})
        .Params({"sm", "eventName", "callback", "unique"})
        .Static("BindPNodeSpineBdl", [](NodeRef obj) { return P::BindPNodeSpineBdl(obj.Get()); })
        .Params({"obj"})
        .Static("ReloadDataAsset", [](SaRef sa) { P::ReloadDataAsset(sa.Get()); })
        .Params({"sa"})
        .Static("ReloadDataAsset", [](SgRef sa) { P::ReloadDataAsset(sa.Get()); })
        .Params({"sa"})
        .Static("PlayAnimGroup", [](State s, AnimGroup g) { return P::PlayAnimGroup(s.get(), g); })
        .Params({"state", "group"})
        .Static("PlayAnimLine", [](State s, AnimLine l) { return P::PlayAnimLine(s.get(), l); })
        .Params({"state", "line"});
}

}  // namespace PModule
