/*
 * Publishes the audio, animator, particle, video and event-binder classes to the scripts under
 * names such as PModule.PAudioCtr. One public function runs a registration helper per group. The
 * helpers build chains that tie a script-visible name to a member pointer or a small lambda,
 * followed by parameter names and, where a call may be shortened, default values. A script call
 * thus reaches the C++ member directly or through the lambda, which picks the overload and unwraps
 * handles. A flag lets the work run once, and its last step connects the resource manager's memory
 * clearing to the audio controller.
 */
#include "scene/anim/SceneAnimTypes.h"

#include "core/PSltCtr.h"
#include "engine/object/TypeBinding.h"
#include "res/manager/PResHooks.h"
#include "scene/anim/PAnimCtr.h"
#include "scene/anim/PAnimFrameEvtBdl.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/anim/PAudioItem.h"
#include "scene/anim/PEffectAlignment.h"
#include "scene/anim/PNodeAnimEvtBdl.h"
#include "scene/anim/PVideo.h"
#include "scene/anim/ParticleCtr.h"
#include "scene/anim/kinds/AnimKindTypes.h"

namespace PModule {

namespace {

// Registers the sound item and then the controller that plays such items. In each entry the string
// and the member pointer are independent: renaming a C++ member means updating the pointer, while
// leaving the string alone keeps existing scripts working. The Params lists have to follow the
// order of the C++ parameters by hand, because the compiler cannot compare these names with the
// positions they describe.
void RegisterAudio() {
    using base::Value;
    using A = PAudioCtr;
    using I = PAudioItem;
    // Fills the default lists wherever a callback, label or name may be left out. A default list
    // is shorter than its parameter list and fits the last parameters: PlayBg has six parameters
    // and five defaults, so fileName is required and loop starts the list with true. FadeBg has
    // three parameters and one default, which belongs to endCb. Adding a parameter to a method
    // therefore means checking that its defaults still line up from the end.
    const Value null;
    // The fields are bound straight to the item's members, so a script that writes volume or state
    // changes the number only; applying it to a sound is the work of controller methods such as
    // SetVolumeItem.
    base::ClassBuilder<I>("PModule.PAudioItem", base::TypeKind::Plain)
        .Field("audioId", &I::audioId)
        .Field("audioKey", &I::audioKey)
        .Field("audioSrc", &I::audioSrc)
        .Field("state", &I::state)
        .Field("fileName", &I::fileName)
        .Field("fadeDt", &I::fadeDt)
        .Field("fadeTo", &I::fadeTo)
        .Field("fadeId", &I::fadeId)
        .Field("exitTo", &I::exitTo)
        .Field("exitFrom", &I::exitFrom)
        .Field("exitId", &I::exitId)
        .Field("volume", &I::volume)
        .Field("loop", &I::loop)
        .Field("time", &I::time)
        .Method("Clone", &I::Clone)
        .Params({"durning"});
    // Lambdas settle overloads by parameter type: IsEffPlaying asks by file name when given a
    // string and by audio id when given an unsigned integer. PlayEffStatic is entered twice, since
    // the short form leaves pitch and volume to the C++ side and the long form passes both. The
    // Async variants insert cb and label right after loop, so positions differ from the plain
    // methods: the third argument is pitch in PlayBg but cb in PlayBgAsync. When volumeTo is
    // omitted, PauseBgFade uses 0 and UnPauseBgFade uses 1.
    engine::ComponentClass<A>("PModule.PAudioCtr", "PModule", base::TypeKind::NodeSingleton)
        .Base<PSltMono>()
        .StaticField("activeEffects", &A::activeEffects, false)
        .StaticField("effectPool", &A::effectPool, false)
        .StaticField("oneShotSource", &A::oneShotSource, false)
        .StaticProperty("FADE_STEP", [] { return A::FADE_STEP; })
        .Field("resCtr", &A::resCtr, false)
        .Field("crtCtr", &A::crtCtr, false)
        .Field("bgItem", &A::bgItem, false)
        .Field("bgNames", &A::bgNames, false)
        .Field("openEffs", &A::openEffs, false)
        .Field("openMusic", &A::openMusic, false)
        .Field("volumeGlobalBg", &A::volumeGlobalBg, false)
        .Field("volumeGlobalEffs", &A::volumeGlobalEffs, false)
        // Music.
        .Method("PlayBg", &A::PlayBg, {true, 1.0f, 1.0f, null, 0.0f})
        .Params({"fileName", "loop", "pitch", "volume", "endCb", "lastTime"})
        .Method("PlayBgAsync", &A::PlayBgAsync, {true, null, null, 1.0f, 1.0f, null, 0.0f})
        .Params({"fileName", "loop", "cb", "label", "pitch", "volume", "endCb", "lastTime"})
        .Method("PlayBgLast", &A::PlayBgLast, {true, 1.0f, 1.0f, null, 0.0f})
        .Params({"loop", "pitch", "volume", "endCb", "lastTime"})
        .Method("PlayBgLastAsync", &A::PlayBgLastAsync, {true, null, null, 1.0f, 1.0f, null, 0.0f})
        .Params({"loop", "cb", "label", "pitch", "volume", "endCb", "lastTime"})
        .Method("FadeSwitchBg", &A::FadeSwitchBg, {true, null, 0.0f})
        .Params({"fileName", "duration", "loop", "endCb", "lastTime"})
        .Method("FadeSwitchBgAsync", &A::FadeSwitchBgAsync, {true, null, null, null, 0.0f})
        .Params({"fileName", "duration", "loop", "cb", "label", "endCb", "lastTime"})
        .Method("FadeBg", &A::FadeBg, {null})
        .Params({"duration", "volumeTo", "endCb"})
        .Method("StopBg", &A::StopBg, {null})
        .Params({"bgName"})
        .Method("StopBg_Ret", &A::StopBg_Ret, {null})
        .Params({"bgName"})
        .Method("StopBgFade", &A::StopBgFade, {0.0f, null})
        .Params({"duration", "volumeTo", "endCb"})
        .Method("PauseBg", &A::PauseBg)
        .Method("UnPauseBg", &A::UnPauseBg)
        .Method("PauseBgFade", &A::PauseBgFade, {0.0f, null})
        .Params({"duration", "volumeTo", "endCb"})
        .Method("UnPauseBgFade", &A::UnPauseBgFade, {1.0f, null})
        .Params({"duration", "volumeTo", "endCb"})
        .Method("SetVolumeBg", &A::SetVolumeBg)
        .Params({"volume"})
        .Method("IsBgPlaying", &A::IsBgPlaying)
        .Method("GetBgItem", &A::GetBgItem)
        .Method("GetBgNameCurrent", &A::GetBgNameCurrent)
        .Method("GetBgNameLast", &A::GetBgNameLast)
        // Effects.
        .Method("PlayEff", &A::PlayEff, {true, 1.0f, 1.0f, null, 0.0f, 0})
        .Params({"audioKey", "fileName", "loop", "pitch", "volume", "endCb", "lastTime", "playTp"})
        .Method("PlayEffAsync", &A::PlayEffAsync, {true, null, null, 1.0f, 1.0f, null, 0.0f, 0})
        .Params(
            {"audioKey", "fileName", "loop", "cb", "label", "pitch", "volume", "endCb", "lastTime", "playTp"})
        .Method("PlayEffStatic", [](A& a, std::string fileName) { a.PlayEffStatic(fileName); })
        .Params({"fileName"})
        .Method("PlayEffStatic", [](A& a, std::string fileName, float pitch,
                                    float volume) { a.PlayEffStatic(fileName, pitch, volume); })
        .Params({"fileName", "pitch", "volume"})
        .Method("StopEff", &A::StopEff)
        .Params({"audioId"})
        .Method("StopEff_Ret", &A::StopEff_Ret)
        .Params({"audioId"})
        .Method("StopEffByFileName", &A::StopEffByFileName)
        .Params({"fileName"})
        .Method("StopEffByFileName_Ret", &A::StopEffByFileName_Ret)
        .Params({"fileName"})
        .Method("StopEffsByFileName", &A::StopEffsByFileName)
        .Params({"fileName"})
        .Method("StopEffsByAudioKey", &A::StopEffsByAudioKey)
        .Params({"audioKey"})
        .Method("StopEffsAll", &A::StopEffsAll)
        .Method("PauseEff", &A::PauseEff)
        .Params({"audioId"})
        .Method("UnPauseEff", &A::UnPauseEff)
        .Params({"audioId"})
        .Method("PauseEffsByAudioKey", &A::PauseEffsByAudioKey)
        .Params({"audioKey"})
        .Method("UnPauseEffsByAudioKey", &A::UnPauseEffsByAudioKey)
        .Params({"audioKey"})
        .Method("PauseEffsAll", &A::PauseEffsAll)
        .Method("UnPauseEffsAll", &A::UnPauseEffsAll)
        .Method("SetVolumeEff", &A::SetVolumeEff)
        .Params({"audioId", "volume"})
        .Method("SetVolumeEffsByAudioKey", &A::SetVolumeEffsByAudioKey)
        .Params({"audioKey", "volume"})
        .Method("FadeEff", &A::FadeEff, {null})
        .Params({"audioId", "duration", "volumeTo", "endCb"})
        .Method("IsEffPlaying", [](A& a, std::string fileName) { return a.IsEffPlaying(fileName); })
        .Params({"fileName"})
        .Method("IsEffPlaying", [](A& a, std::uint32_t audioId) { return a.IsEffPlaying(audioId); })
        .Params({"audioId"})
        .Method("GetEffItem", &A::GetEffItem)
        .Params({"audioId"})
        // Items.
        .Method("PlayItem", &A::PlayItem, {true, 1.0f, 1.0f, 1.0f, 0.0f})
        .Params({"item", "fileName", "loop", "pitch", "volume", "volumeRt", "lastTime"})
        .Method("StopItem", &A::StopItem)
        .Params({"item"})
        .Method("StopItem_Ret", &A::StopItem_Ret)
        .Params({"item"})
        .Method("PauseItem", &A::PauseItem)
        .Params({"item"})
        .Method("UnPauseItem", &A::UnPauseItem)
        .Params({"item"})
        .Method("SetVolumeItem", &A::SetVolumeItem, {1.0f})
        .Params({"item", "volume", "volumeRt"})
        .Method("FadeItemBg", &A::FadeItemBg, {null})
        .Params({"item", "duration", "fadeTo", "endCb"})
        .Method("FadeItemEffs", &A::FadeItemEffs, {null})
        .Params({"item", "duration", "fadeTo", "endCb"})
        .Method("Add2Cache", &A::Add2Cache)
        .Params({"item"})
        // Settings and upkeep.
        .Method("SetOpenMusic", &A::SetOpenMusic)
        .Params({"open"})
        .Method("SetOpenEffs", &A::SetOpenEffs)
        .Params({"open"})
        .Method("GetOpenMusic", &A::GetOpenMusic)
        .Method("GetOpenEffs", &A::GetOpenEffs)
        .Method("SetVolumeGlobalBg", &A::SetVolumeGlobalBg)
        .Params({"v"})
        .Method("SetVolumeGlobalEffs", &A::SetVolumeGlobalEffs)
        .Params({"v"})
        .Method("GetVolumeGlobalBg", &A::GetVolumeGlobalBg)
        .Method("GetVolumeGlobalEffs", &A::GetVolumeGlobalEffs)
        .Method("RefreshVolumeBg", &A::RefreshVolumeBg)
        .Method("RefreshVolumeEffs", &A::RefreshVolumeEffs)
        .Method("ClearCache", &A::ClearCache)
        .Method("OnInitSlt", &A::OnInitSlt)
        .Method("OnDestroySlt", &A::OnDestroySlt);
}

// Registers the animator helper, the frame-event record and the component that holds frame-event
// bindings. Several PAnimCtr operations exist both for an animator and for a node plus nodeName;
// the lambdas tell the two apart by handle type, AnimRef or NodeRef. Each lambda unwraps its
// handle with Get() and passes the resulting pointer on as it is, null included.
void RegisterAnimator() {
    using base::Value;
    using P = PAnimCtr;
    using F = PAnimFrameEvtBdl;
    using NodeRef = engine::Ref<engine::Node>;
    using AnimRef = engine::Ref<engine::Animator>;
    // In PlayAtTime and ResetAnim this default meets an optional string, so an omitted name
    // arrives as an absent value, which PAnimCtr can tell from an empty string.
    const Value null;
    // Static and without a factory: scripts call the functions on the class and create no
    // instance. Defaults again belong to the last parameters, so SetTrigger with an animator and
    // "run" arrives with transition 0 and startTime 0, and PlayAtTime with the same two arguments
    // gets time -1 and no clipName. The lambdas return whatever PAnimCtr returns, except those of
    // ResetAnim and ClearFrameEvtCallback, which return nothing.
    base::ClassBuilder<P>("PModule.PAnimCtr", base::TypeKind::Static)
        .NoFactory()
        .Static("SetTrigger",
                [](AnimRef a, std::string anim, int transition, float startTime) {
                    return P::SetTrigger(a.Get(), anim, transition, startTime);
                },
                {0, 0.0f})
        .Params({"animator", "anim", "transition", "startTime"})
        .Static("SetTrigger",
                [](NodeRef t, std::string nodeName, std::string anim, int transition, float startTime) {
                    // In the node form nodeName comes second and moves the rest along by one: a
                    // node, "body", "run" and 1 give anim "run" with transition 1, while startTime
                    // stays 0.
                    return P::SetTrigger(t.Get(), nodeName, anim, transition, startTime);
                },
                {0, 0.0f})
        .Params({"t", "nodeName", "anim", "transition", "startTime"})
        .Static("PlayAtTime",
                [](AnimRef a, std::string animName, float time, std::optional<std::string> clipName) {
                    return P::PlayAtTime(a.Get(), animName, time, clipName);
                },
                {-1.0f, null})
        .Params({"animator", "animName", "time", "clipName"})
        .Static("PlayAtTime",
                [](NodeRef tr, std::string nodeName, std::string name, float time,
                   std::optional<std::string> clip) {
                    // The defaults of this form repeat those of the animator form, -1 and null.
                    // Change both together, or the same shortened call would behave differently
                    // depending on the handle passed.
                    return P::PlayAtTime(tr.Get(), nodeName, name, time, clip);
                },
                {-1.0f, null})
        .Params({"tr", "nodeName", "name", "time", "clipName"})
        .Static("GetAnimTime", [](AnimRef a, std::string name) { return P::GetAnimTime(a.Get(), name); })
        .Params({"animator", "name"})
        .Static("GetAnimTime", [](NodeRef tr, std::string nodeName,
                                  std::string name) { return P::GetAnimTime(tr.Get(), nodeName, name); })
        .Params({"tr", "nodeName", "name"})
        .Static("FindAnimClipByName",
                [](AnimRef a, std::string name) { return P::FindAnimClipByName(a.Get(), name); })
        .Params({"animator", "name"})
        .Static("CheckAnimDurning",
                [](AnimRef a, std::string animName, int layer) {
                    return P::CheckAnimDurning(a.Get(), animName, layer);
                },
                {0})
        .Params({"animator", "animName", "layerIndex"})
        .Static("GetCurAnimName", [](AnimRef a, int layer) { return P::GetCurAnimName(a.Get(), layer); }, {0})
        .Params({"animator", "layerIndex"})
        .Static("ResetAnim", [](AnimRef a, std::optional<std::string> anim) { P::ResetAnim(a.Get(), anim); },
                {null})
        .Params({"animator", "anim"})
        .Static("BindFrameEvtCallback",
                [](NodeRef t, std::string clip, std::string evt, F::Cb cb) {
                    // The callback is a by-value parameter, so the lambda owns it and can move it
                    // onwards without another copy.
                    return P::BindFrameEvtCallback(t.Get(), clip, evt, std::move(cb));
                })
        .Params({"t", "clipName", "evtName", "callback"})
        .Static("BindFrameEvtStart",
                [](NodeRef t, std::string clip, std::string evt, F::Cb cb) {
                    // The callback, start and end binders share one signature, so forwarding to
                    // the wrong one would still compile; keep the registered name and the called
                    // function matched.
                    return P::BindFrameEvtStart(t.Get(), clip, evt, std::move(cb));
                })
        .Params({"t", "clipName", "evtName", "callback"})
        .Static("BindFrameEvtEnd",
                [](NodeRef t, std::string clip, std::string evt, F::Cb cb) {
                    return P::BindFrameEvtEnd(t.Get(), clip, evt, std::move(cb));
                })
        .Params({"t", "clipName", "evtName", "callback"})
        .Static("UnBindFrameEvt", [](NodeRef t, std::int32_t id) { return P::UnBindFrameEvt(t.Get(), id); })
        .Params({"t", "id"})
        .Static("UnBindFrameEvtByEvtName",
                [](NodeRef t, std::string name) { return P::UnBindFrameEvtByEvtName(t.Get(), name); })
        .Params({"t", "name"})
        .Static("ClearFrameEvtCallback", [](NodeRef t) { P::ClearFrameEvtCallback(t.Get()); })
        .Params({"t"});

    using It = PAnimFrameEvtBdlItem;
    // The item carries its own eid, which scripts need because the triggers list below does not
    // expose the container's keys.
    base::ClassBuilder<It>("PModule.PAnimFrameEvtBdlItem", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("eid", &It::eid)
        .Field("clipName", &It::clipName)
        .Field("evtName", &It::evtName)
        .Field("cb", &It::cb)
        .Field("evt", &It::evt)
        .Field("clip", &It::clip);
    // Offers the same three binding methods as PAnimCtr but without the node argument, since a
    // component already belongs to a node. UnBindTriggerByEvtName can be called with the event
    // name alone, leaving clipName null, and FindClipByName with the clip name alone, leaving
    // clipNullType 0. The `triggers` entry is a getter with no setter, so bindings are added and
    // removed through the methods.
    engine::ComponentClass<F>("PModule.PAnimFrameEvtBdl")
        .Base<PNodeBdlBase>()
        .Field("lastEid", &F::lastEid, false)
        .Property("triggers",
                  [](F& f) {
                      // Builds a new list on every read, so adding to or removing from it in a
                      // script does not alter the component's bindings. With no bindings the list
                      // is empty.
                      std::vector<PAnimFrameEvtBdlItem> items;
                      // The key is dropped and only the item copied: bindings under ids 3 and 5
                      // land at positions 0 and 1. Use an item's eid, not its position, when
                      // unbinding.
                      for (const auto& [eid, item] : f.triggers) items.push_back(item);
                      return items;
                  })
        .Field("animator", &F::animator, false)
        .Method("BindFrameEvtCallback", &F::BindFrameEvtCallback)
        .Params({"clipName", "evtName", "callback"})
        .Method("BindFrameEvtStart", &F::BindFrameEvtStart)
        .Params({"clipName", "evtName", "callback"})
        .Method("BindFrameEvtEnd", &F::BindFrameEvtEnd)
        .Params({"clipName", "evtName", "callback"})
        .Method("UnBindTrigger", &F::UnBindTrigger)
        .Params({"id"})
        .Method("UnBindTriggerByEvtName", &F::UnBindTriggerByEvtName, {null})
        .Params({"evtName", "clipName"})
        .Method("ClearTriggers", &F::ClearTriggers)
        .Method("Trigger", &F::Trigger)
        .Params({"id"})
        .Method("FindClipByName", &F::FindClipByName, {0})
        .Params({"clipName", "clipNullType"})
        .Method("OnTriggerFrameEvt", &F::OnTriggerFrameEvt)
        .Params({"evtName"})
        .Method("OnTriggerFrameEid", &F::OnTriggerFrameEid)
        .Params({"id"});
}

// Registers four record types and the component that holds arrays of event settings. The records
// vary in two ways: animator or spine, and audio or particle. A field added to one of them usually
// needs the same thought for its counterpart, as the four chains are written out separately and
// share nothing.
void RegisterEventBinder() {
    using AA = PNodeAnimEvtAudio;
    using SA = PNodeSpineEvtAudio;
    using AP = PNodeAnimEvtParticle;
    using SP = PNodeSpineEvtParticle;
    using E = PNodeAnimEvtBdl;
    base::ClassBuilder<AA>("PModule.PNodeAnimEvtAudio", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("clipName", &AA::clipName)
        .Field("eventName", &AA::eventName)
        .Field("fileName", &AA::fileName)
        .Field("state", &AA::state)
        .Field("unique", &AA::unique)
        .Field("audioKey", &AA::audioKey)
        .Field("loop", &AA::loop)
        .Field("audioId", &AA::audioId);
    // Has the fields of the animator audio record except clipName, so a spine entry is described
    // by its event name without a clip.
    base::ClassBuilder<SA>("PModule.PNodeSpineEvtAudio", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("eventName", &SA::eventName)
        .Field("fileName", &SA::fileName)
        .Field("state", &SA::state)
        .Field("unique", &SA::unique)
        .Field("audioKey", &SA::audioKey)
        .Field("loop", &SA::loop)
        .Field("audioId", &SA::audioId);
    // Shares clipName, eventName, fileName and state with the animator audio record, then has
    // particleSys in place of the unique, audioKey, loop and audioId fields.
    base::ClassBuilder<AP>("PModule.PNodeAnimEvtParticle", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("clipName", &AP::clipName)
        .Field("eventName", &AP::eventName)
        .Field("fileName", &AP::fileName)
        .Field("state", &AP::state)
        .Field("particleSys", &AP::particleSys);
    // The spine counterpart again leaves out clipName and otherwise matches the animator particle
    // record.
    base::ClassBuilder<SP>("PModule.PNodeSpineEvtParticle", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("eventName", &SP::eventName)
        .Field("fileName", &SP::fileName)
        .Field("state", &SP::state)
        .Field("particleSys", &SP::particleSys);
    // Exposes data only: one skeletonState and four arrays, split by spine or animator and by
    // audio or particle. No method is registered here, so scripts can read and fill the settings
    // but not call the component's own functions through this entry.
    engine::ComponentClass<E>("PModule.PNodeAnimEvtBdl")
        .Base<engine::Component>()
        .Field("skeletonState", &E::skeletonState)
        .Field("audiosArrSp", &E::audiosArrSp)
        .Field("particlesArrSp", &E::particlesArrSp)
        .Field("audiosArrAnim", &E::audiosArrAnim)
        .Field("particlesArrAnim", &E::particlesArrAnim);
}

// Registers the particle helper and two effect components. The lambdas here take bare Node and
// ParticleEmitter pointers, unlike the animator group with its handles. Passing null through is
// fine, since ParticleCtr checks for null and for dead objects itself and then returns null or
// does nothing.
void RegisterEffects() {
    using P = ParticleCtr;
    using engine::Node;
    using engine::ParticleEmitter;
    // RunParticle has three forms, chosen by the first argument's type and the argument count. A
    // node, "smoke" and 2 look up the emitter on the node named "smoke" and pause it; an emitter
    // and 2 pause that emitter directly. No defaults are given, so the state has to be passed each
    // time.
    engine::ComponentClass<P>("PModule.ParticleCtr", "PModule", base::TypeKind::NodeSingleton)
        .Base<PSltMono>()
        .Static("GetParticle", [](Node* t) { return P::GetParticle(t); })
        .Params({"t"})
        .Static("GetParticle", [](Node* t, std::string objName) { return P::GetParticle(t, objName); })
        .Params({"t", "objName"})
        .Static("RunParticle", [](ParticleEmitter* p, int state) { P::RunParticle(p, state); })
        .Params({"p", "state"})
        .Static("RunParticle", [](Node* t, int state) { P::RunParticle(t, state); })
        .Params({"t", "state"})
        .Static("RunParticle",
                [](Node* t, std::string objName, int state) { P::RunParticle(t, objName, state); })
        .Params({"t", "objName", "state"})
        .Static("UseUnscaledTime", [](Node* t, bool on) { P::UseUnscaledTime(t, on); })
        .Params({"t", "useUnscaledTime"})
        .Static("SimulationSpeed", [](Node* t, float speed) { P::SimulationSpeed(t, speed); })
        .Params({"t", "simulationSpeed"})
        .Static("ClearTrailRender", [](Node* tr) { P::ClearTrailRender(tr); })
        .Params({"tr"});
    // Nothing but the base is listed, because PVideo does its whole job in Awake and has no
    // settings to expose.
    engine::ComponentClass<PVideo>("PModule.PVideo").Base<engine::Component>();
    engine::ComponentClass<PEffectAlignment>("PModule.PEffectAlignment")
        .Base<engine::Component>()
        .Field("designSize", &PEffectAlignment::designSize, false);
}

}  // namespace

// Entry point for the whole group; calling it again is harmless because the flag ends later calls
// before they register a class twice.
void RegisterSceneAnimTypes() {
    // A plain flag with no lock, so calls have to come from one thread.
    static bool done = false;
    if (done) return;
    // Set before the helpers run, so a call made from inside one of them returns at once. It also
    // means that a registration ended by an exception is not tried again.
    done = true;
    RegisterAudio();
    RegisterAnimator();
    RegisterAnimKindTypes();
    RegisterEffects();
    RegisterEventBinder();
    // The resource manager empties the pool of idle sounds when it clears memory.
    PResHooks::clearAudioCache = [] {
        // Looks the controller up at each clearing instead of capturing it, so the hook never
        // holds on to an old instance. The lookup may yield null, in which case there is no pool
        // to empty and nothing happens.
        if (auto audio = PSltCtr::Slt<PAudioCtr>(false)) audio->ClearCache();
    };
}

}  // namespace PModule
