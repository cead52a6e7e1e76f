#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Particles.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SoundSource.h"
#include "engine/anim/Video.h"
#include "engine/object/TypeBinding.h"

namespace engine {

void RegisterAnimTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using base::TypeKind;

    base::ClassBuilder<ClipEvent>("engine.ClipEvent", TypeKind::Record, "engine")
        .Field("time", &ClipEvent::time)
        .Field("call", &ClipEvent::call)
        .Field("textArg", &ClipEvent::textArg)
        .Field("intArg", &ClipEvent::intArg)
        .Field("floatArg", &ClipEvent::floatArg);
    base::ClassBuilder<AnimationClip>("engine.AnimationClip", TypeKind::Asset, "engine")
        .Base<Object>()
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Property("events", &AnimationClip::GetEvents, &AnimationClip::SetEvents)
        .Method("InsertEvent", &AnimationClip::InsertEvent)
        .Params({"evt"});
    base::RegisterEnum<ParameterKind>("engine.ParameterKind",
                                      {{"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9}}, "engine");
    base::ClassBuilder<ControllerParameter>("engine.ControllerParameter", TypeKind::Record, "engine")
        .Field("name", &ControllerParameter::name)
        .Field("type", &ControllerParameter::type)
        .Field("defaultFloat", &ControllerParameter::defaultFloat)
        .Field("defaultInt", &ControllerParameter::defaultInt)
        .Field("defaultBool", &ControllerParameter::defaultBool);
    base::ClassBuilder<AnimatorController>("engine.AnimatorController", TypeKind::Asset, "engine")
        .Base<Object>()
        .Property("animationClips", [](AnimatorController& c) { return c.clips; })
        .Property("parameters", [](AnimatorController& c) { return c.parameters; });
    ComponentClass<Animator>("engine.Animator", "engine")
        .Base<Component>()
        .Field("speed", &Animator::speed)
        .Property(
            "controller", [](Animator& a) { return a.GetController(); },
            [](Animator& a, AnimatorControllerPtr c) { a.SetController(std::move(c)); })
        .Property("parameters", &Animator::Parameters)
        .Property("layerCount", &Animator::LayerCount)
        .Method("RaiseTrigger", [](Animator& a, std::string n) { a.RaiseTrigger(n); })
        .Params({"name"})
        .Method("ClearTrigger", [](Animator& a, std::string n) { a.ClearTrigger(n); })
        .Params({"name"})
        .Method("SetBoolValue", [](Animator& a, std::string n, bool v) { a.SetBoolValue(n, v); })
        .Params({"name", "value"})
        .Method("BoolValue", [](Animator& a, std::string n) { return a.BoolValue(n); })
        .Params({"name"})
        .Method("SetFloatValue", [](Animator& a, std::string n, float v) { a.SetFloatValue(n, v); })
        .Params({"name", "value"})
        .Method("FloatValue", [](Animator& a, std::string n) { return a.FloatValue(n); })
        .Params({"name"})
        .Method("SetIntValue", [](Animator& a, std::string n, int v) { a.SetIntValue(n, v); })
        .Params({"name", "value"})
        .Method("IntValue", [](Animator& a, std::string n) { return a.IntValue(n); })
        .Params({"name"})
        .Method("PlayState",
                [](Animator& a, std::string s, int layer, float t) { return a.PlayState(s, layer, t); },
                {-1, 0.0f})
        .Params({"stateName", "layer", "normalizedTime"})
        .Method("Restart", &Animator::Restart)
        .Method("Evaluate", &Animator::Evaluate)
        .Params({"deltaTime"})
        .Method("CurrentStateName", &Animator::CurrentStateName, {0})
        .Params({"layerIndex"})
        .Method("CurrentNormalizedTime", &Animator::CurrentNormalizedTime, {0})
        .Params({"layerIndex"});

    ComponentClass<SoundSource>("engine.SoundSource", "engine")
        .Base<Component>()
        .Field("loop", &SoundSource::loop)
        .Property("clip", &SoundSource::GetClip, &SoundSource::SetClip)
        .Property("volume", &SoundSource::GetVolume, &SoundSource::SetVolume)
        .Property("pitch", &SoundSource::GetPitch, &SoundSource::SetPitch)
        .Property("time", &SoundSource::GetTime, &SoundSource::SetTime)
        .Property("playing", &SoundSource::IsPlaying)
        .Method("Play", &SoundSource::Play)
        .Method("Stop", &SoundSource::Stop)
        .Method("Pause", &SoundSource::Pause)
        .Method("Resume", &SoundSource::Resume)
        .Method("PlayOnce", &SoundSource::PlayOnce, {1.0f})
        .Params({"clip", "volumeScale"});
    ComponentClass<SoundListener>("engine.SoundListener", "engine").Base<Component>();

    ComponentClass<ParticleEmitter>("engine.ParticleEmitter", "engine")
        .Base<Component>()
        .Field("autoPlay", &ParticleEmitter::autoPlay)
        .Field("unscaledTime", &ParticleEmitter::unscaledTime)
        .Field("speed", &ParticleEmitter::speed)
        .Property(
            "rate", [](ParticleEmitter& p) { return p.counts.rate; },
            [](ParticleEmitter& p, float v) { p.counts.rate = v; })
        .Property(
            "lifetime", [](ParticleEmitter& p) { return p.counts.lifetime; },
            [](ParticleEmitter& p, float v) { p.counts.lifetime = v; })
        .Property(
            "maxParticles", [](ParticleEmitter& p) { return p.counts.maxParticles; },
            [](ParticleEmitter& p, int v) { p.counts.maxParticles = v; })
        .Property(
            "looping", [](ParticleEmitter& p) { return p.counts.looping; },
            [](ParticleEmitter& p, bool v) { p.counts.looping = v; })
        .Property(
            "duration", [](ParticleEmitter& p) { return p.counts.duration; },
            [](ParticleEmitter& p, float v) { p.counts.duration = v; })
        .Property("isPlaying", &ParticleEmitter::IsPlaying)
        .Property("isPaused", &ParticleEmitter::IsPaused)
        .Property("isStopped", &ParticleEmitter::IsStopped)
        .Property("isAlive", &ParticleEmitter::IsAlive)
        .Property("particleCount", &ParticleEmitter::ParticleCount)
        .Method("Play", &ParticleEmitter::Play, {true})
        .Params({"withChildren"})
        .Method("Pause", &ParticleEmitter::Pause, {true})
        .Params({"withChildren"})
        .Method("Resume", &ParticleEmitter::Resume, {true})
        .Params({"withChildren"})
        .Method("Stop", &ParticleEmitter::Stop, {true})
        .Params({"withChildren"})
        .Method("Clear", &ParticleEmitter::Clear, {true})
        .Params({"withChildren"});
    ComponentClass<UiParticle>("engine.UiParticle", "engine")
        .Base<Component>()
        .Property("isPlaying", &UiParticle::IsPlaying)
        .Property("isPaused", &UiParticle::IsPaused)
        .Property("particleCount", &UiParticle::ParticleCount)
        .Method("Play", &UiParticle::Play)
        .Method("Pause", &UiParticle::Pause)
        .Method("Resume", &UiParticle::Resume)
        .Method("Stop", &UiParticle::Stop);
    ComponentClass<Trail>("engine.Trail", "engine")
        .Base<Component>()
        .Field("time", &Trail::time)
        .Field("minVertexDistance", &Trail::minVertexDistance)
        .Field("emitting", &Trail::emitting)
        .Property("pointCount", [](Trail& t) { return static_cast<int>(t.PointCount()); })
        .Method("Clear", &Trail::Clear);
    ComponentClass<Polyline>("engine.Polyline", "engine")
        .Base<Component>()
        .Field("useWorldSpace", &Polyline::useWorldSpace)
        .Field("width", &Polyline::width)
        .Property("positionCount", &Polyline::GetPositionCount, &Polyline::SetPositionCount)
        .Method("SetPosition", &Polyline::SetPosition)
        .Params({"index", "position"})
        .Method("GetPosition", &Polyline::GetPosition)
        .Params({"index"});

    base::RegisterEnum<VideoOutput>("engine.VideoOutput", {{"FarPlane", 0}, {"NearPlane", 1}, {"Texture", 2}},
                                    "engine");
    ComponentClass<VideoSource>("engine.VideoSource", "engine")
        .Base<Component>()
        .Field("looping", &VideoSource::looping)
        .Field("output", &VideoSource::output)
        .Property("clip", &VideoSource::GetClip, &VideoSource::SetClip)
        .Property("targetCamera", &VideoSource::GetTargetCamera, &VideoSource::SetTargetCamera)
        .Property("targetTexture", &VideoSource::GetTargetTexture, &VideoSource::SetTargetTexture)
        .Property("time", &VideoSource::GetTime, &VideoSource::SetTime)
        .Property("frame", &VideoSource::GetFrame)
        .Property("isPlaying", &VideoSource::IsPlaying)
        .Property("isPaused", &VideoSource::IsPaused)
        .Property("endCount", &VideoSource::EndCount)
        .Property("lastError", &VideoSource::LastError)
        .Method("Play", &VideoSource::Play)
        .Method("Pause", &VideoSource::Pause)
        .Method("Stop", &VideoSource::Stop);

    base::ClassBuilder<SkeletonEntry>("engine.SkeletonEntry", TypeKind::Plain, "engine")
        .NoFactory()
        .Property("trackIndex", &SkeletonEntry::TrackIndex)
        .Property("animationName", &SkeletonEntry::AnimationName)
        .Property("played", &SkeletonEntry::Played)
        .Field("loop", &SkeletonEntry::loop)
        .Field("timeScale", &SkeletonEntry::timeScale)
        .Property("animationTime", &SkeletonEntry::AnimationTime)
        .Property("mixTime", &SkeletonEntry::MixTime)
        .Field("mixDuration", &SkeletonEntry::mixDuration);
    base::ClassBuilder<SkeletonState>("engine.SkeletonState", TypeKind::Plain, "engine")
        .NoFactory()
        .Field("timeScale", &SkeletonState::timeScale)
        .Method("PlayAnimation", [](SkeletonState& s, int track, std::string a,
                                    bool loop) { return s.PlayAnimation(track, a, loop); })
        .Params({"trackIndex", "animationName", "loop"})
        .Method("QueueAnimation", [](SkeletonState& s, int track, std::string a, bool loop,
                                     float delay) { return s.QueueAnimation(track, a, loop, delay); })
        .Params({"trackIndex", "animationName", "loop", "delay"})
        .Method("PlayEmpty", &SkeletonState::PlayEmpty)
        .Params({"trackIndex", "mixDuration"})
        .Method("StopTrack", &SkeletonState::StopTrack)
        .Params({"trackIndex"})
        .Method("StopAll", &SkeletonState::StopAll)
        .Method("Current", &SkeletonState::Current)
        .Params({"trackIndex"})
        .Property("tracks", &SkeletonState::Tracks);
    base::ClassBuilder<Skeleton>("engine.Skeleton", TypeKind::Plain, "engine")
        .NoFactory()
        .Field("scaleX", &Skeleton::scaleX)
        .Field("scaleY", &Skeleton::scaleY)
        .Field("color", &Skeleton::color)
        .Property("skinName",
                  [](const Skeleton& s) { return s.Skin() ? s.Skin()->Name() : std::string("default"); })
        .Method("SetSkin", [](Skeleton& s, std::string name) { return s.SetSkin(std::string_view(name)); })
        .Params({"skinName"})
        .Method("SetAttachment", [](Skeleton& s, std::string slot,
                                    std::string attachment) { return s.SetAttachment(slot, attachment); })
        .Params({"slotName", "attachmentName"})
        .Method("SetToSetupPose", &Skeleton::SetToSetupPose)
        .Method("SetBonesToSetupPose", &Skeleton::SetBonesToSetupPose)
        .Method("SetSlotsToSetupPose", &Skeleton::SetSlotsToSetupPose);
    ComponentClass<WorldSkeleton>("engine.WorldSkeleton", "engine")
        .Base<Component>()
        .Property("animationState", [](WorldSkeleton& s) { return s.AnimationState(); })
        .Property("dataAsset", &WorldSkeleton::GetDataAsset, &WorldSkeleton::SetDataAsset)
        .Property("skeleton", &WorldSkeleton::SharedSkeleton)
        .Property("isValid", &WorldSkeleton::IsValid)
        .Field("unitScale", &WorldSkeleton::unitScale)
        .Method("Initialize", &WorldSkeleton::Initialize)
        .Params({"overwrite"});
    ComponentClass<AnimatorSkeleton>("engine.AnimatorSkeleton", "engine")
        .Base<Component>()
        .Property("dataAsset", &AnimatorSkeleton::GetDataAsset, &AnimatorSkeleton::SetDataAsset)
        .Property("skeleton", &AnimatorSkeleton::SharedSkeleton)
        .Property("isValid", &AnimatorSkeleton::IsValid)
        .Field("unitScale", &AnimatorSkeleton::unitScale)
        .Method("Initialize", &AnimatorSkeleton::Initialize)
        .Params({"overwrite"})
        .Method("ClearState", &AnimatorSkeleton::ClearState)
        .Method("UpdateOnce", &AnimatorSkeleton::UpdateOnce);
}

}  // namespace engine
