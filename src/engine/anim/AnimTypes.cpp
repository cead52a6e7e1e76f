#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Particles.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SoundSource.h"
#include "engine/object/TypeBinding.h"

namespace engine {

void RegisterAnimTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using base::TypeKind;

    base::ClassBuilder<AnimationEvent>("engine.AnimationEvent", TypeKind::Record, "engine")
        .Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName)
        .Field("stringParameter", &AnimationEvent::stringParameter)
        .Field("intParameter", &AnimationEvent::intParameter)
        .Field("floatParameter", &AnimationEvent::floatParameter);
    base::ClassBuilder<AnimationClip>("engine.AnimationClip", TypeKind::Asset, "engine")
        .Base<Object>()
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Property("events", &AnimationClip::GetEvents, &AnimationClip::SetEvents)
        .Method("AddEvent", &AnimationClip::AddEvent)
        .Params({"evt"});
    base::RegisterEnum<AnimatorParameterType>(
        "engine.AnimatorParameterType", {{"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9}}, "engine");
    base::ClassBuilder<AnimatorParameter>("engine.AnimatorParameter", TypeKind::Record, "engine")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
    base::ClassBuilder<AnimatorController>("engine.AnimatorController", TypeKind::Asset, "engine")
        .Base<Object>()
        .Property("animationClips", [](AnimatorController& c) { return c.clips; })
        .Property("parameters", [](AnimatorController& c) { return c.parameters; });
    ComponentClass<Animator>("engine.Animator", "engine")
        .Base<Component>()
        .Field("speed", &Animator::speed)
        .Property(
            "runtimeAnimatorController", [](Animator& a) { return a.GetController(); },
            [](Animator& a, AnimatorControllerPtr c) { a.SetController(std::move(c)); })
        .Property("parameters", &Animator::GetParameters)
        .Property("layerCount", &Animator::LayerCount)
        .Method("SetTrigger", [](Animator& a, std::string n) { a.SetTrigger(n); })
        .Params({"name"})
        .Method("ResetTrigger", [](Animator& a, std::string n) { a.ResetTrigger(n); })
        .Params({"name"})
        .Method("SetBool", [](Animator& a, std::string n, bool v) { a.SetBool(n, v); })
        .Params({"name", "value"})
        .Method("GetBool", [](Animator& a, std::string n) { return a.GetBool(n); })
        .Params({"name"})
        .Method("SetFloat", [](Animator& a, std::string n, float v) { a.SetFloat(n, v); })
        .Params({"name", "value"})
        .Method("GetFloat", [](Animator& a, std::string n) { return a.GetFloat(n); })
        .Params({"name"})
        .Method("SetInteger", [](Animator& a, std::string n, int v) { a.SetInteger(n, v); })
        .Params({"name", "value"})
        .Method("GetInteger", [](Animator& a, std::string n) { return a.GetInteger(n); })
        .Params({"name"})
        .Method("Play", [](Animator& a, std::string s, int layer, float t) { return a.Play(s, layer, t); },
                {-1, 0.0f})
        .Params({"stateName", "layer", "normalizedTime"})
        .Method("Rebind", &Animator::Rebind)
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
        .Property("isPlaying", &SoundSource::IsPlaying)
        .Method("Play", &SoundSource::Play)
        .Method("Stop", &SoundSource::Stop)
        .Method("Pause", &SoundSource::Pause)
        .Method("UnPause", &SoundSource::UnPause)
        .Method("PlayOneShot", &SoundSource::PlayOneShot, {1.0f})
        .Params({"clip", "volumeScale"});
    ComponentClass<AudioListener>("engine.AudioListener", "engine").Base<Component>();

    ComponentClass<ParticleSystem>("engine.ParticleSystem", "engine")
        .Base<Component>()
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Property("isPlaying", &ParticleSystem::IsPlaying)
        .Property("isPaused", &ParticleSystem::IsPaused)
        .Property("isStopped", &ParticleSystem::IsStopped)
        .Method("Play", &ParticleSystem::Play, {true})
        .Params({"withChildren"})
        .Method("Pause", &ParticleSystem::Pause, {true})
        .Params({"withChildren"})
        .Method("Stop", &ParticleSystem::Stop, {true})
        .Params({"withChildren"})
        .Method("Clear", &ParticleSystem::Clear, {true})
        .Params({"withChildren"});
    ComponentClass<UiParticle>("engine.UiParticle", "engine")
        .Base<Component>()
        .Property("isPlaying", &UiParticle::IsPlaying)
        .Property("isPaused", &UiParticle::IsPaused)
        .Method("Play", &UiParticle::Play)
        .Method("Pause", &UiParticle::Pause)
        .Method("Stop", &UiParticle::Stop);

    base::ClassBuilder<SkeletonEntry>("engine.SkeletonEntry", TypeKind::Plain, "engine")
        .NoFactory()
        .Property("trackIndex", &SkeletonEntry::TrackIndex)
        .Property("animationName", &SkeletonEntry::AnimationName)
        .Property("trackTime", &SkeletonEntry::TrackTime)
        .Field("loop", &SkeletonEntry::loop)
        .Field("timeScale", &SkeletonEntry::timeScale)
        .Field("mixDuration", &SkeletonEntry::mixDuration);
    base::ClassBuilder<SkeletonState>("engine.SkeletonState", TypeKind::Plain, "engine")
        .NoFactory()
        .Field("timeScale", &SkeletonState::timeScale)
        .Method("SetAnimation", [](SkeletonState& s, int track, std::string a,
                                   bool loop) { return s.SetAnimation(track, a, loop); })
        .Params({"trackIndex", "animationName", "loop"})
        .Method("AddAnimation", [](SkeletonState& s, int track, std::string a, bool loop,
                                   float delay) { return s.AddAnimation(track, a, loop, delay); })
        .Params({"trackIndex", "animationName", "loop", "delay"})
        .Method("SetEmptyAnimation", &SkeletonState::SetEmptyAnimation)
        .Params({"trackIndex", "mixDuration"})
        .Method("ClearTrack", &SkeletonState::ClearTrack)
        .Params({"trackIndex"})
        .Method("ClearTracks", &SkeletonState::ClearTracks)
        .Method("GetCurrent", &SkeletonState::GetCurrent)
        .Params({"trackIndex"})
        .Property("tracks", &SkeletonState::Tracks);
    ComponentClass<WorldSkeleton>("engine.WorldSkeleton", "engine")
        .Base<Component>()
        .Property("animationState", [](WorldSkeleton& s) { return s.AnimationState(); });
}

}  // namespace engine
