/*
 * Registers the node animation components and their item records by name, so that they can be
 * created, read and called through the type registry. The single public function runs the helpers
 * once, from bases to derived kinds: the common base, its bound forms for four component types,
 * the concrete kinds, and last the static entry points. Helpers generally describe the item
 * records before the component that uses them. The lambdas adapt arguments where the C++ signature
 * differs from the registered one, for example references to raw pointers, strings to single key
 * characters and optional lists to nullable pointers.
 */
#include "scene/anim/kinds/AnimKindTypes.h"

#include "base/Bind.h"
#include "engine/object/TypeBinding.h"
#include "scene/anim/kinds/PNodeAnimAmtor.h"
#include "scene/anim/kinds/PNodeAnimAudio.h"
#include "scene/anim/kinds/PNodeAnimCtr.h"
#include "scene/anim/kinds/PNodeAnimImpulse.h"
#include "scene/anim/kinds/PNodeAnimMove.h"
#include "scene/anim/kinds/PNodeAnimPack.h"
#include "scene/anim/kinds/PNodeAnimText.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

namespace {

using base::Value;
using B = PNodeAnimBase<>;
using Strings = B::Strings;
using NodeRef = engine::Ref<engine::Node>;
using RectRef = engine::Ref<engine::RectTransform>;

// Has to run before the other helpers that name B or PNodeAnimItem2 as a base, which is why it
// heads the list in RegisterAnimKindTypes.
void RegisterBase() {
    // Registered with no fields of its own: it serves as the common base of the item records
    // below. The Item1 wrappers and PNodeAnimMoveEnd derive straight from base::Object instead.
    base::ClassBuilder<PNodeAnimItem2>("PModule.PNodeAnimItem2", base::TypeKind::Record).Base<base::Object>();
    // B is the template with its default argument, and it is registered under the plain name
    // without angle brackets. The bound forms use it as their base, so entries added here are
    // inherited by every kind.
    engine::ComponentClass<B>("PModule.PNodeAnimBase")
        .Base<engine::Component>()
        .Field("delayCallbackSeq", &B::delayCallbackSeq, false)
        .Field("playedAnimIdx", &B::playedAnimIdx, false)
        .Field("lastResetAnimIdx", &B::lastResetAnimIdx, false)
        .Field("animIdx", &B::animIdx)
        .Field("resetAnimIdx", &B::resetAnimIdx)
        .Field("instanceId", &B::instanceId)
        .Method("PlayAnim", [](B& b) { b.PlayAnim(); })
        .Method("SetArgsQueue",
                [](B& b, std::string cfg, int idx1, int idx2, int queueIdx) {
                    // Only queueIdx has a default, 0; idx1 and idx2 must be given. This form takes
                    // the configuration as one string, whereas most kinds add their own form that
                    // takes a list.
                    return b.SetArgsQueue(cfg, idx1, idx2, queueIdx);
                },
                {0})
        .Params({"cfg", "idx1", "idx2", "queueIdx"})
        .Method("Reset", [](B& b) { b.Reset(); })
        .Method("RestAnim", &B::RestAnim)
        .Method("SetInstanceId", &B::SetInstanceId)
        .Params({"id"})
        .Method("UnscheduleAllSchedule", &B::UnscheduleAllSchedule)
        .Static("GetConfigStart",
                [](std::string cfg, Strings& cfgArr) { return B::GetConfigStart(cfg, cfgArr); })
        .Params({"cfg", "cfgArr"})
        .Static(
            "TryGetValueFromCfgArr",
            [](Strings cfgArr, int n, std::string& ret) { return B::TryGetValueFromCfgArr(cfgArr, n, ret); })
        .Params({"cfgArr", "n", "ret"})
        .Static("GetNode",
                [](std::string cfg, std::optional<Strings> arr, int n, std::optional<std::vector<int>> idxArr,
                   std::string key) {
                    // Only the first element of idxArr is used. With [3, 5] k is 3, and an absent
                    // or empty list gives 0, which also keeps front() from being called on an
                    // empty vector.
                    const int k = idxArr && !idxArr->empty() ? idxArr->front() : 0;
                    // An absent arr becomes nullptr; otherwise the pointer refers to the lambda's
                    // own parameter and is valid only during this call. The key is cut to its
                    // first character, so "#x" gives '#', and an empty key gives a blank, the same
                    // as the default.
                    return NodeRef::FromRaw(
                        B::GetNode(cfg, arr ? &*arr : nullptr, n, k, key.empty() ? ' ' : key[0]));
                },
                {Value(), 0, Value(), std::string(" ")})
        .Params({"cfg", "arr", "n", "idxArr", "key"})
        .Static("InitConfigPos",
                [](Strings cfgArr, NodeRef t, int n, std::string cfg) {
                    // Only cfg can be left out. It is last here although GetNode takes it first,
                    // so arguments can't be carried over from one to the other by position.
                    B::InitConfigPos(cfgArr, t.Get(), n, cfg);
                },
                {std::string()})
        .Params({"cfgArr", "t", "n", "cfg"})
        .Static("GetConfigPos",
                [](Strings cfgArr, NodeRef t, int n, engine::Vector2& ret, std::string cfg) {
                    // The position goes out through ret, which is a reference, while the return
                    // value is passed on separately. Dropping the reference would lose the
                    // position without a compile error.
                    return B::GetConfigPos(cfgArr, t.Get(), n, ret, cfg);
                },
                {std::string()})
        .Params({"cfgArr", "t", "n", "ret", "cfg"})
        .Static("GetConfigPosSelf",
                [](Strings cfgArr, NodeRef t, int n, engine::Vector2& ret, std::string cfg) {
                    // Has the same parameters and default as GetConfigPos, so a caller can switch
                    // between the two by changing only the name.
                    return B::GetConfigPosSelf(cfgArr, t.Get(), n, ret, cfg);
                },
                {std::string()})
        .Params({"cfgArr", "t", "n", "ret", "cfg"})
        .Static("InitConfigScale",
                [](Strings cfgArr, NodeRef t, int n) { B::InitConfigScale(cfgArr, t.Get(), n); })
        .Params({"cfgArr", "t", "n"})
        .Static("InitConfigSize",
                [](Strings cfgArr, RectRef t, int n) { B::InitConfigSize(cfgArr, t.Get(), n); })
        .Params({"cfgArr", "t", "n"})
        .Static("GetConfigSize",
                [](Strings cfgArr, int n, engine::Vector2& ret) { return B::GetConfigSize(cfgArr, n, ret); })
        .Params({"cfgArr", "n", "ret"})
        .Static("GetConfigColor",
                [](Strings cfgArr, int n, engine::Color& ret, std::string key) {
                    // Works on one character like the key of GetNode, but both the default and the
                    // fallback for an empty key are '@' instead of a blank. Keep the fallback and
                    // the default in the list below equal, or omitting the key and passing an
                    // empty one would differ.
                    return B::GetConfigColor(cfgArr, n, ret, key.empty() ? '@' : key[0]);
                },
                {std::string("@")})
        .Params({"cfgArr", "n", "ret", "key"})
        .Static("InitConfigVisible",
                [](Strings cfgArr, NodeRef t, int n) { B::InitConfigVisible(cfgArr, t.Get(), n); })
        .Params({"cfgArr", "t", "n"})
        .Static("InitConfigRotation",
                [](Strings cfgArr, NodeRef t, int n) { B::InitConfigRotation(cfgArr, t.Get(), n); })
        .Params({"cfgArr", "t", "n"})
        .Static("IsValid", [](base::ObjectPtr c) { return B::IsValid(c.get()); })
        .Params({"c"});

    // The name with an open T matches no single C++ class, so it can't go through ComponentClass,
    // which needs a concrete type. It is added to the registry by hand.
    base::TypeRegistry& reg = base::TypeRegistry::Instance();
    base::TypeInfo* generic = reg.Add("PModule.PNodeAnimBase<T>", base::TypeKind::Plain, nullptr, "PModule");
    // One type parameter, T. The bound names such as PNodeAnimBase<engine.Text> are entries of
    // their own, made by RegisterBound.
    generic->genericArity = 1;
}

// Registers the base for one concrete component type. T and the name are given separately and
// nothing compares them, so a mismatch would compile and publish the wrong class under that name.
// B must be registered already.
template <class T>
void RegisterBound(const char* name) {
    using K = PNodeAnimBase<T>;
    // The word template before Base is required because the builder's type depends on T; without
    // it the angle bracket would be read as less-than. GetCpnt reports through the isNew reference
    // as well as its result, and both component getters wrap the raw pointer in a Ref.
    engine::ComponentClass<K>(name)
        .template Base<B>()
        .Field("cpnt", &K::cpnt, false)
        .Field("attachType", &K::attachType, false)
        .Method("GetCpnt", [](K& k, bool& isNew) { return engine::Ref<T>::FromRaw(k.GetCpnt(isNew)); })
        .Params({"isNew"})
        .Method("ResetCpnt", [](K& k) { return engine::Ref<T>::FromRaw(k.ResetCpnt()); })
        .Method("GetAttachType", &K::GetAttachType);
}

// Registers the pack item and then the pack component, which derives from the unbound base and so
// has no cpnt or GetCpnt entries.
void RegisterPack() {
    using I = PNodeAnimPackItem;
    using P = PNodeAnimPack;
    base::ClassBuilder<I>("PModule.PNodeAnimPackItem", base::TypeKind::Record)
        .Base<PNodeAnimItem2>()
        .Field("argsQueue", &I::argsQueue)
        .Field("argsQueueIdx", &I::argsQueueIdx);
    // Both arguments of PlayAnimByCfgIdx and SetNodeAnimPlayPackIdx are optional: no arguments
    // means (0, -1), and a lone 2 means (2, -1). The defaults are repeated here as values, so a
    // change to those in the C++ declaration doesn't reach this table.
    engine::ComponentClass<P>("PModule.PNodeAnimPack")
        .Base<B>()
        .Field("configs", &P::configs)
        .Field("playedLineIdx", &P::playedLineIdx, false)
        .Field("queueLength", &P::queueLength, false)
        .Method("PlayAnimByCfgIdx", &P::PlayAnimByCfgIdx, {0, -1})
        .Params({"cfgIdx", "idx"})
        .Method("PlayAnimByCfg", &P::PlayAnimByCfg)
        .Params({"cfg"})
        .Method("SetNodeAnimPlayPackIdx", &P::SetNodeAnimPlayPackIdx, {0, -1})
        .Params({"cfgIdx", "idx"})
        .Method("GetPlayAnimIdx", &P::GetPlayAnimIdx, {0})
        .Params({"cfgIdx"})
        .Method("SetArgsQueue",
                [](P& p, std::string d, int idx1, int idx2, int queueIdx) {
                    // The typed parameter of the lambda selects the string overload. A bare member
                    // pointer couldn't say which of the overloads is meant.
                    return p.SetArgsQueue(d, idx1, idx2, queueIdx);
                },
                {0})
        .Params({"d", "idx1", "idx2", "queueIdx"})
        .Method("SetArgsQueue",
                [](P& p, Strings d, int idx1, int idx2, int queueIdx) {
                    // List form of the same call. The type of the first argument decides between
                    // the two, and queueIdx is 0 in both when left out.
                    return p.SetArgsQueue(d, idx1, idx2, queueIdx);
                },
                {0})
        .Params({"d", "idx1", "idx2", "queueIdx"})
        .Method("InitConfigPrefab", &P::InitConfigPrefab)
        .Params({"cfgArr"})
        .Method("RmvConfigPrefab", &P::RmvConfigPrefab)
        .Params({"cfgArr"});
}

// Goes from the parts to the whole: enum, end record, move item, component.
void RegisterMove() {
    using M = PNodeAnimMove;
    using I = PNodeAnimMoveItem;
    using E = PNodeAnimMoveEnd;
    // The numbers are typed by hand and must match M::MoveType, which the compiler doesn't check.
    // If an enumerator were put in front of JumpToPos in an enum numbered implicitly, its C++
    // value would become 3 while the name here still stood for 2.
    base::RegisterEnum<M::MoveType>("PModule.PNodeAnimMove.MoveType", {{"TimeDistance", 0},
                                                                       {"SpeedDistance", 1},
                                                                       {"JumpToPos", 2},
                                                                       {"TimeSpeed", 3},
                                                                       {"RunEndCbs", 4},
                                                                       {"StopMove", 5},
                                                                       {"StopMoveAll", 6}});
    // Not an animation item, so it derives from base::Object and has none of the queue fields seen
    // in other records.
    base::ClassBuilder<E>("PModule.PNodeAnimMoveEnd", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("endAnim", &E::endAnim)
        .Field("endAnimator", &E::endAnimator)
        .Field("endAnimatorCfg", &E::endAnimatorCfg);
    // target, moveFrom and moveTo each have a partner ending in Cfg. That is the same pairing as
    // tar and tarCfg in _GetTransform.
    base::ClassBuilder<I>("PModule.PNodeAnimMoveItem", base::TypeKind::Record)
        .Base<PNodeAnimItem2>()
        .Field("moveType", &I::moveType)
        .Field("time", &I::time)
        .Field("speed", &I::speed)
        .Field("target", &I::target)
        .Field("targetCfg", &I::targetCfg)
        .Field("easeType", &I::easeType)
        .Field("moveFrom", &I::moveFrom)
        .Field("moveFromCfg", &I::moveFromCfg)
        .Field("moveTo", &I::moveTo)
        .Field("moveToCfg", &I::moveToCfg)
        .Field("moveToPos", &I::moveToPos)
        .Field("direction", &I::direction)
        .Field("stopMoveIds", &I::stopMoveIds)
        .Field("endCbs", &I::endCbs);
    // StartMoveEase needs a lambda because its target is a raw pointer in C++ and a reference
    // here. The item is passed as a shared_ptr, so the callee can share its ownership; the raw
    // target gives no such hold.
    engine::ComponentClass<M>("PModule.PNodeAnimMove")
        .Base<B>()
        .Field("configs", &M::configs)
        .Method("StartMove", &M::StartMove)
        .Params({"e", "idx"})
        .Method("StartMoveEase",
                [](M& m, NodeRef target, engine::Vector3 endVector, std::shared_ptr<I> e, float time,
                   int idx) { m.StartMoveEase(target.Get(), endVector, e, time, idx); })
        .Params({"target", "endVector", "e", "time", "idx"})
        .Method("StopMove", &M::StopMove)
        .Params({"arr"})
        .Method("StopMoveAll", &M::StopMoveAll)
        .Static("_GetTransform",
                [](NodeRef tar, std::string tarCfg, NodeRef& ret) {
                    // The C++ method writes a raw Node pointer, while the registered parameter is
                    // a NodeRef, so a local takes the result in between. Starting from null gives
                    // ret a defined value even if the method leaves n untouched.
                    engine::Node* n = nullptr;
                    // The flag is kept in a local because ret still has to be filled before
                    // returning.
                    const bool ok = M::_GetTransform(tar, tarCfg, n);
                    // Runs whether or not the lookup succeeded, so whatever the caller had in ret
                    // is replaced in both cases. Callers should go by the returned flag.
                    ret = NodeRef::FromRaw(n);
                    return ok;
                })
        .Params({"tar", "tarCfg", "ret"});
}

// Shared by the text, Tmp and image kinds, whose components register the same two things: configs
// and a list form of SetArgsQueue.
template <class K, class I>
void RegisterQueued(const char* name) {
    // The base is worked out from the return type of ResetCpnt: if that is engine::Text*, removing
    // the pointer gives PNodeAnimBase<engine::Text>. Nothing is called, since decltype only
    // inspects the type. Changing that return type changes the registered base too, and the
    // matching RegisterBound call must exist and come earlier.
    engine::ComponentClass<K>(name)
        .template Base<PNodeAnimBase<std::remove_pointer_t<decltype(std::declval<K&>().ResetCpnt())>>>()
        .Field("configs", &K::configs)
        .Method("SetArgsQueue",
                [](K& k, Strings d, int idx1, int idx2, int queueIdx) {
                    // Only the list form is added; the string form comes from the entry on the
                    // common base.
                    return k.SetArgsQueue(d, idx1, idx2, queueIdx);
                },
                {0})
        .Params({"d", "idx1", "idx2", "queueIdx"});
}

// The three item records come first and the three components after them.
void RegisterTextAndImage() {
    using TI = PNodeAnimTextItem;
    using MI = PNodeAnimTmpItem;
    using II = PNodeAnimImageItem;
    base::ClassBuilder<TI>("PModule.PNodeAnimTextItem", base::TypeKind::Record)
        .Base<PNodeAnimItem2>()
        .Field("argsQueue", &TI::argsQueue)
        .Field("argsQueueIdx", &TI::argsQueueIdx)
        .Field("font", &TI::font)
        .Field("size", &TI::size)
        .Field("lineSpacing", &TI::lineSpacing);
    // Has the same five fields as the text item, but it is a separate C++ type whose member
    // pointers differ, so the list is repeated. A field meant for both has to be added in both
    // places.
    base::ClassBuilder<MI>("PModule.PNodeAnimTmpItem", base::TypeKind::Record)
        .Base<PNodeAnimItem2>()
        .Field("argsQueue", &MI::argsQueue)
        .Field("argsQueueIdx", &MI::argsQueueIdx)
        .Field("font", &MI::font)
        .Field("size", &MI::size)
        .Field("lineSpacing", &MI::lineSpacing);
    // Shares the queue pair with the text items, but has assetChange and dynamicCpnt in place of
    // font, size and lineSpacing.
    base::ClassBuilder<II>("PModule.PNodeAnimImageItem", base::TypeKind::Record)
        .Base<PNodeAnimItem2>()
        .Field("assetChange", &II::assetChange)
        .Field("argsQueue", &II::argsQueue)
        .Field("argsQueueIdx", &II::argsQueueIdx)
        .Field("dynamicCpnt", &II::dynamicCpnt);
    // The name string must fit the component class given as the first template argument; the
    // pairing is made by hand.
    RegisterQueued<PNodeAnimText, TI>("PModule.PNodeAnimText");
    RegisterQueued<PNodeAnimTmp, MI>("PModule.PNodeAnimTmp");
    RegisterQueued<PNodeAnimImage, II>("PModule.PNodeAnimImage");
}

// Audio has a two-level layout: an Item1 record does nothing but hold a list of items, and the
// playable settings are in Item2.
void RegisterAudio() {
    using A = PNodeAnimAudio;
    using I1 = PNodeAnimAudioItem1;
    using I2 = PNodeAnimAudioItem2;
    // Registered before its wrapper, so the inner record is known when items is described.
    base::ClassBuilder<I2>("PModule.PNodeAnimAudioItem2", base::TypeKind::Record)
        .Base<PNodeAnimItem2>()
        .Field("argsQueue", &I2::argsQueue)
        .Field("argsQueueIdx", &I2::argsQueueIdx)
        .Field("idArr", &I2::idArr)
        .Field("audioType", &I2::audioType);
    base::ClassBuilder<I1>("PModule.PNodeAnimAudioItem1", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("items", &I1::items);
    // Derives from the unbound base, so unlike the text and animator kinds it offers no GetCpnt or
    // ResetCpnt.
    engine::ComponentClass<A>("PModule.PNodeAnimAudio")
        .Base<B>()
        .Field("configs", &A::configs)
        .Method("SetArgsQueue",
                [](A& a, Strings d, int idx1, int idx2, int queueIdx) {
                    return a.SetArgsQueue(d, idx1, idx2, queueIdx);
                },
                {0})
        .Params({"d", "idx1", "idx2", "queueIdx"});
}

// Uses the same two-level layout as audio, but its component sits on the bound base for
// engine::Animator. The bound registration must therefore have run before this helper.
void RegisterAmtor() {
    using A = PNodeAnimAmtor;
    using I1 = PNodeAnimAmtorItem1;
    using I2 = PNodeAnimAmtorItem2;
    base::ClassBuilder<I2>("PModule.PNodeAnimAmtorItem2", base::TypeKind::Record)
        .Base<PNodeAnimItem2>()
        .Field("animName", &I2::animName)
        .Field("animType", &I2::animType)
        .Field("animTypeArg", &I2::animTypeArg)
        .Field("assetChange", &I2::assetChange)
        .Field("argsQueue", &I2::argsQueue)
        .Field("argsQueueIdx", &I2::argsQueueIdx)
        .Field("speed", &I2::speed)
        .Field("dynamicCpnt", &I2::dynamicCpnt)
        .Field("resetAnim", &I2::resetAnim);
    base::ClassBuilder<I1>("PModule.PNodeAnimAmtorItem1", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("items", &I1::items);
    // The base is spelled out here, while RegisterQueued derives it from ResetCpnt. If the
    // component's C++ base changes, this line has to follow.
    engine::ComponentClass<A>("PModule.PNodeAnimAmtor")
        .Base<PNodeAnimBase<engine::Animator>>()
        .Field("configs", &A::configs)
        .Method("SetArgsQueue",
                [](A& a, Strings d, int idx1, int idx2, int queueIdx) {
                    return a.SetArgsQueue(d, idx1, idx2, queueIdx);
                },
                {0})
        .Params({"d", "idx1", "idx2", "queueIdx"})
        .Static("RebindAmtor",
                [](engine::Ref<engine::Animator> animator, std::optional<std::string> state) {
                    // state is optional, not a plain string, so the method can tell no state given
                    // from a state whose name is empty. Leaving the argument out passes the first
                    // of these.
                    A::RebindAmtor(animator.Get(), state);
                },
                {Value()})
        .Params({"animator", "state"});
}

// Impulse items have no argsQueue fields and the component adds no SetArgsQueue of its own; the
// base entry is the one it inherits.
void RegisterImpulse() {
    using K = PNodeAnimImpulse;
    using I = PNodeAnimImpulseItem;
    base::ClassBuilder<I>("PModule.PNodeAnimImpulseItem", base::TypeKind::Record)
        .Base<PNodeAnimItem2>()
        .Field("source", &I::source)
        .Field("intensity", &I::intensity)
        .Field("sustainTime", &I::sustainTime)
        .Field("target", &I::target)
        .Field("speed", &I::speed)
        .Field("direction", &I::direction)
        .Field("angle", &I::angle);
    // shakeIds is published as a property with a getter and no setter, because its stored form is
    // nullable and has to be converted for reading.
    engine::ComponentClass<K>("PModule.PNodeAnimImpulse")
        .Base<B>()
        .Field("configs", &K::configs)
        .Property("shakeIds",
                  [](K& k) {
                      // Returns a copy, so editing the result doesn't touch the component. A null
                      // shakeIds becomes nullopt, while an existing but empty list stays an empty
                      // list. The explicit optional is needed because a vector and nullopt have no
                      // common type for the conditional.
                      return k.shakeIds ? std::optional<std::vector<std::int32_t>>(*k.shakeIds)
                                        : std::nullopt;
                  })
        .Method("ImpulsedByDir", &K::ImpulsedByDir)
        .Params({"e"})
        .Method("StopImpulseWithoutCim", &K::StopImpulseWithoutCim);
}

// Publishes the entry points that aren't called on an animation component. Neither class names a
// base, so this helper doesn't rely on the types registered before it.
void RegisterEntry() {
    using C = PNodeAnimCtr;
    // Both overloads take an instanceId, as there is no component to call them on. queueIdx is
    // required here, although it defaults to 0 on the components.
    base::ClassBuilder<C>("PModule.PNodeAnimCtr", base::TypeKind::Static)
        .Static("SetArgsQueue",
                [](std::string cfg, int queueIdx, int instanceId, bool isB64) {
                    // isB64 applies to the single-string form and defaults to false; the list form
                    // has no such flag.
                    return C::SetArgsQueue(cfg, queueIdx, instanceId, isB64);
                },
                {false})
        .Params({"cfg", "queueIdx", "instanceId", "isB64"})
        .Static("SetArgsQueue", [](Strings arr, int queueIdx,
                                   int instanceId) { return C::SetArgsQueue(arr, queueIdx, instanceId); })
        .Params({"arr", "queueIdx", "instanceId"});

    using U = PUICtr;
    // The entries with a node take t and nodeName and act through them, whereas
    // NodeAnimSetArgsQueue goes by instanceId. No cfgIdx or idx has a default here, so the (0, -1)
    // shorthand of the pack component isn't available.
    base::ClassBuilder<U>("PModule.PUICtr", base::TypeKind::Singleton)
        .Static("NodeAnimResetAnim",
                [](NodeRef t, std::string nodeName) { U::NodeAnimResetAnim(t.Get(), nodeName); })
        .Params({"t", "nodeName"})
        .Static("NodeAnimPlayAnimByCfg",
                [](NodeRef t, std::string nodeName, std::string cfg) {
                    U::NodeAnimPlayAnimByCfg(t.Get(), nodeName, cfg);
                })
        .Params({"t", "nodeName", "cfg"})
        .Static("NodeAnimPlayPack", [](NodeRef t, std::string nodeName, int cfgIdx,
                                       int idx) { U::NodeAnimPlayPack(t.Get(), nodeName, cfgIdx, idx); })
        .Params({"t", "nodeName", "cfgIdx", "idx"})
        .Static("SetNodeAnimPlayPackIdx",
                [](NodeRef t, std::string nodeName, int cfgIdx, int idx) {
                    // Passes nothing back; to read the index, use the Get entry below.
                    U::SetNodeAnimPlayPackIdx(t.Get(), nodeName, cfgIdx, idx);
                })
        .Params({"t", "nodeName", "cfgIdx", "idx"})
        .Static("GetNodeAnimPlayPackIdx",
                [](NodeRef t, std::string nodeName, int cfgIdx) {
                    // Takes no idx, since that is the value being asked for: t, nodeName and
                    // cfgIdx say where to look.
                    return U::GetNodeAnimPlayPackIdx(t.Get(), nodeName, cfgIdx);
                })
        .Params({"t", "nodeName", "cfgIdx"})
        .Static("NodeAnimSetArgsQueue",
                [](std::string cfg, int queueIdx, int instanceId, bool isB64) {
                    // Has the same parameters, order and default as SetArgsQueue on PNodeAnimCtr.
                    // A change to one signature should be made to the other if callers are to use
                    // them alike.
                    return U::NodeAnimSetArgsQueue(cfg, queueIdx, instanceId, isB64);
                },
                {false})
        .Params({"cfg", "queueIdx", "instanceId", "isB64"})
        .Static("NodeAnimSetArgsQueue",
                [](Strings arr, int queueIdx, int instanceId) {
                    return U::NodeAnimSetArgsQueue(arr, queueIdx, instanceId);
                })
        .Params({"arr", "queueIdx", "instanceId"});
}

}  // namespace

// Can be called from several places in start-up code: the first call does the work and later ones
// return at once.
void RegisterAnimKindTypes() {
    static bool done = false;
    if (done) return;
    // Set before the helpers run, so a call made from within one of them returns immediately
    // instead of starting the registration over.
    done = true;
    // First, because the bound forms and the kinds refer to what it registers.
    RegisterBase();
    // These four must come before the kinds built on them. A new kind that works on another
    // component type needs its own line here, ahead of its helper.
    RegisterBound<engine::Text>("PModule.PNodeAnimBase<engine.Text>");
    RegisterBound<engine::RichText>("PModule.PNodeAnimBase<engine.RichText>");
    RegisterBound<engine::Image>("PModule.PNodeAnimBase<engine.Image>");
    // RegisterAmtor names this bound form as the base of its component.
    RegisterBound<engine::Animator>("PModule.PNodeAnimBase<engine.Animator>");
    RegisterPack();
    RegisterMove();
    // Looks up its bases among the bound forms through RegisterQueued, so it can't move above
    // them.
    RegisterTextAndImage();
    RegisterAudio();
    RegisterAmtor();
    RegisterImpulse();
    RegisterEntry();
}

}  // namespace PModule
