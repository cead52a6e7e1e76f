/*
 * Registers the frame animation types under string names, with their fields, methods, parameter
 * names and default arguments. RegisterFrameAnimTypes is the entry point and runs once: first the
 * records and the asset with its reader, then the player components, then the static helper
 * functions, and last the pack media commands. Templates and C++ overloads have no single address
 * to register, so lambdas with fixed signatures stand in front of them. A change to a signature
 * here must be matched in its parameter names and defaults.
 */
#include "engine/assets/AssetKinds.h"
#include "engine/object/TypeBinding.h"
#include "scene/anim/PAnimFrame.h"
#include "scene/anim/PAnimFrameCtr.h"
#include "scene/anim/kinds/PNodeAnimPackMedia.h"

namespace PModule {

namespace {

// Registers the value records and the animation asset. The strings given to Field, Method and
// Params are separate from the C++ names, so renaming a member in C++ doesn't change the name it
// is registered under.
void RegisterRecords() {
    using I = PAnimFrameItem;
    // Serves as the default for callback parameters. Defaults fill the last parameters: Play takes
    // spr, callback and startTime and lists two defaults, so only spr has to be given.
    const base::Value null;
    base::ClassBuilder<I>("PModule.PAnimFrameItem", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("anim", &I::anim)
        .Field("sprites", &I::sprites)
        .Field("time", &I::time)
        .Field("loop", &I::loop)
        .Field("dtCur", &I::dtCur)
        .Field("dt", &I::dt)
        .Field("idx", &I::idx)
        .Field("idxMax", &I::idxMax)
        .Field("cb", &I::cb)
        .Method("IsValid", &I::IsValid)
        .Method("GetFrameCount", &I::GetFrameCount)
        .Method("GetSprite", &I::GetSprite)
        .Params({"index"})
        .Method("GetAnim", &I::GetAnim)
        .Method("GetTime", &I::GetTime)
        .Method("Equals", [](I& i, std::string a) { return i.Equals(a); })
        .Params({"a"})
        .Method("SetToResetPos", &I::SetToResetPos, {-1.0f})
        .Params({"startTime"})
        .Method("Play", &I::Play, {null, -1.0f})
        .Params({"spr", "callback", "startTime"})
        .Method("CheckPlayNext", &I::CheckPlayNext)
        .Params({"delta", "spr"})
        .Method("RunCallback", &I::RunCallback, {0})
        .Params({"isNormal"});
    using Q = PAnimQueueItem;
    // The element type of the list that the playQueue property returns.
    base::ClassBuilder<Q>("PModule.PAnimQueueItem", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("anim", &Q::anim)
        .Field("callback", &Q::callback)
        .Field("loopTime", &Q::loopTime)
        .Field("startTime", &Q::startTime);
    // Must come before the asset kind is added, because that step looks this type up by its
    // typeid.
    base::ClassBuilder<PAnimFrameAsset>("PModule.PAnimFrameAsset", base::TypeKind::Asset)
        .Base<engine::Object>()
        .Field("items", &PAnimFrameAsset::items);
    engine::AssetKinds::Add(
        {base::TypeRegistry::Instance().Find(typeid(PAnimFrameAsset)),
         {"asset"},
         {},
         [](const engine::AssetSource& s, std::vector<base::ObjectPtr>& out, std::string& error) {
             // Read gives null when it can't build the asset and gets error by reference to report
             // why. The reader then returns false and leaves out as it was.
             auto a = PAnimFrameAsset::Read(s.bytes, s.name, error);
             if (!a) return false;
             out.push_back(std::move(a));
             return true;
         }});
}

// Adds the members common to the players to a builder that the caller keeps. It is called for
// PAnimFrame alone; the image and sprite kinds name that class as their base instead of repeating
// the list.
template <class T>
base::ClassBuilder<T>& PlayerMembers(base::ClassBuilder<T>& b) {
    const base::Value null;
    b.Field("config", &T::config)
        .Field("current", &T::current)
        .Field("defaultAnim", &T::defaultAnim)
        .Field("awakeAutoPlaying", &T::awakeAutoPlaying)
        .Field("isPlaying", &T::isPlaying)
        .Field("pause", &T::pause)
        .Field("loopTimeLeft", &T::loopTimeLeft)
        .Property("playQueue",
                  [](T& f) {
                      // Builds a new vector on each read, so adding to or removing from the result
                      // doesn't change the player's own queue. A player without a queue gives an
                      // empty list, not null.
                      std::vector<PAnimQueueItem> q;
                      if (f.playQueue) q.assign(f.playQueue->begin(), f.playQueue->end());
                      return q;
                  })
        .Method("PlayAnim",
                [](T& f, std::string anim, PAnimFrame::Cb cb, float loopTime, float startTime) {
                    // A call with just a name, such as "walk", arrives with a null callback and -1
                    // for both loopTime and startTime.
                    return f.PlayAnim(anim, std::move(cb), loopTime, startTime);
                },
                {null, -1.0f, -1.0f})
        .Params({"anim", "callback", "loopTime", "startTime"})
        .Method("AddAnim", &T::AddAnim, {null, -1.0f, -1.0f})
        .Params({"anim", "callback", "loopTime", "startTime"})
        .Method("StopAnim", &T::StopAnim, {std::string(), 0})
        .Params({"anim", "isNormal"})
        .Method("Pause", &T::Pause)
        .Method("Resume", &T::Resume)
        .Method("PauseAtTime", &T::PauseAtTime, {std::string()})
        .Params({"time", "anim"})
        .Method("ResumeAtTime", &T::ResumeAtTime, {std::string()})
        .Params({"time", "anim"})
        .Method("StopAnimAtTime", &T::StopAnimAtTime, {std::string()})
        .Params({"time", "anim"})
        .Method("CheckAnimPlaying", &T::CheckAnimPlaying)
        .Params({"anim"})
        .Method("CheckAnimExist", &T::CheckAnimExist)
        .Params({"anim", "item"})
        .Method("InitSpriteContainer", [](T& f) { f.InitSpriteContainer(); })
        .Method("ChangeSprite", [](T& f, engine::SpritePtr s) { f.ChangeSprite(s); })
        .Params({"spr"})
        .Method("DebugRefresh", &T::DebugRefresh);
    return b;
}

void RegisterPlayers() {
    // The builder is kept in a variable, since PlayerMembers needs an lvalue to add to.
    auto frame = engine::ComponentClass<PAnimFrame>("PModule.PAnimFrame");
    frame.Base<engine::Component>();
    PlayerMembers(frame);
    auto image = engine::ComponentClass<PAnimFrameImage>("PModule.PAnimFrameImage");
    // Only what the image kind adds. Its container is a field of its own, registered apart from
    // the sprite kind's field of the same name.
    image.Base<PAnimFrame>()
        .Field("container", &PAnimFrameImage::container)
        .Field("disableOnCulled", &PAnimFrameImage::disableOnCulled)
        .Method("OnCullChanged", &PAnimFrameImage::OnCullChanged)
        .Params({"culled"});
    auto sprite = engine::ComponentClass<PAnimFrameSpriteRender>("PModule.PAnimFrameSpriteRender");
    sprite.Base<PAnimFrame>().Field("container", &PAnimFrameSpriteRender::container);
}

// Registers the static helpers. The component kind is part of each name, Image or SpriteRender,
// and entries that share a name differ in their parameters: a component, a node with a node name,
// or a node with a node name and an asset name. The last form exists for playing only, not for
// adding.
void RegisterCtr() {
    using C = PAnimFrameCtr;
    using Cb = C::Cb;
    using NodeRef = engine::Ref<engine::Node>;
    using ImageRef = engine::Ref<PAnimFrameImage>;
    using SpriteRef = engine::Ref<PAnimFrameSpriteRender>;
    using Img = PAnimFrameImage;
    using Spr = PAnimFrameSpriteRender;
    const base::Value null;
    // A static kind without a factory: it has only functions and no instances to create.
    base::ClassBuilder<C>("PModule.PAnimFrameCtr", base::TypeKind::Static)
        .NoFactory()
        .Static("PlayAnimImage",
                [](ImageRef c, std::string anim, Cb cb, float lt, float st) {
                    // The component's type picks the C++ version here, so no template argument is
                    // written.
                    return C::PlayAnim(c.Get(), anim, std::move(cb), lt, st);
                },
                {null, -1.0f, -1.0f})
        .Params({"c", "anim", "callback", "loopTime", "startTime"})
        .Static("PlayAnimSpriteRender",
                [](SpriteRef c, std::string anim, Cb cb, float lt, float st) {
                    return C::PlayAnim(c.Get(), anim, std::move(cb), lt, st);
                },
                {null, -1.0f, -1.0f})
        .Params({"c", "anim", "callback", "loopTime", "startTime"})
        .Static("AddAnimImage",
                [](ImageRef c, std::string anim, Cb cb, float lt, float st) {
                    // Same parameters and defaults as the play entry, but it forwards to AddAnim.
                    return C::AddAnim(c.Get(), anim, std::move(cb), lt, st);
                },
                {null, -1.0f, -1.0f})
        .Params({"c", "anim", "callback", "loopTime", "startTime"})
        .Static("AddAnimSpriteRender",
                [](SpriteRef c, std::string anim, Cb cb, float lt, float st) {
                    return C::AddAnim(c.Get(), anim, std::move(cb), lt, st);
                },
                {null, -1.0f, -1.0f})
        .Params({"c", "anim", "callback", "loopTime", "startTime"})
        .Static("PlayAnimImage",
                [](NodeRef tr, std::string nodeName, std::string anim, Cb cb, float lt, float st) {
                    // A node doesn't tell which component is meant, so the template argument must
                    // name it. The SpriteRender twin below differs in just that argument.
                    return C::PlayAnim<Img>(tr.Get(), nodeName, anim, std::move(cb), lt, st);
                },
                {null, -1.0f, -1.0f})
        .Params({"tr", "nodeName", "anim", "callback", "loopTime", "startTime"})
        .Static("PlayAnimSpriteRender",
                [](NodeRef tr, std::string nodeName, std::string anim, Cb cb, float lt, float st) {
                    return C::PlayAnim<Spr>(tr.Get(), nodeName, anim, std::move(cb), lt, st);
                },
                {null, -1.0f, -1.0f})
        .Params({"tr", "nodeName", "anim", "callback", "loopTime", "startTime"})
        .Static("AddAnimImage",
                [](NodeRef tr, std::string nodeName, std::string anim, Cb cb, float lt, float st) {
                    return C::AddAnim<Img>(tr.Get(), nodeName, anim, std::move(cb), lt, st);
                },
                {null, -1.0f, -1.0f})
        .Params({"tr", "nodeName", "anim", "callback", "loopTime", "startTime"})
        .Static("AddAnimSpriteRender",
                [](NodeRef tr, std::string nodeName, std::string anim, Cb cb, float lt, float st) {
                    return C::AddAnim<Spr>(tr.Get(), nodeName, anim, std::move(cb), lt, st);
                },
                {null, -1.0f, -1.0f})
        .Params({"tr", "nodeName", "anim", "callback", "loopTime", "startTime"})
        .Static("PlayAnimImage",
                [](NodeRef tr, std::string nodeName, std::string assetName, std::string anim, Cb cb, float lt,
                   float st) {
                    // The number of strings tells this entry from the one before: "body", "walk"
                    // means node and animation, while "body", "hero", "walk" puts the asset name
                    // in between. All three are plain strings, so a swapped pair would still
                    // compile; keep the order node, asset, animation.
                    return C::PlayAnim<Img>(tr.Get(), nodeName, assetName, anim, std::move(cb), lt, st);
                },
                {null, -1.0f, -1.0f})
        .Params({"tr", "nodeName", "assetName", "anim", "callback", "loopTime", "startTime"})
        .Static("PlayAnimSpriteRender",
                [](NodeRef tr, std::string nodeName, std::string assetName, std::string anim, Cb cb, float lt,
                   float st) {
                    return C::PlayAnim<Spr>(tr.Get(), nodeName, assetName, anim, std::move(cb), lt, st);
                },
                {null, -1.0f, -1.0f})
        .Params({"tr", "nodeName", "assetName", "anim", "callback", "loopTime", "startTime"})
        .Static("GetAnimImage",
                [](NodeRef tr, std::string nodeName) { return C::Find<Img>(tr.Get(), nodeName); })
        .Params({"tr", "nodeName"})
        .Static("GetAnimSpriteRender",
                [](NodeRef tr, std::string nodeName) { return C::Find<Spr>(tr.Get(), nodeName); })
        .Params({"tr", "nodeName"});
}

}  // namespace

void RegisterFrameAnimTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made during registration returns at once instead of
    // registering everything twice.
    done = true;
    RegisterRecords();
    RegisterPlayers();
    RegisterCtr();
    // Under the same guard as the types, so repeated calls don't install the commands again.
    InstallPackMediaCommands();
}

}  // namespace PModule
