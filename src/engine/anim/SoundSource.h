#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Signal.h"

namespace engine {

class Engine;

// Plays a clip on its node. There is no sound device: the play position advances with the
// unscaled frame time × pitch while the source plays, a looping clip wraps and any other stops
// at its end (its position back at 0). Volume, pitch, loop and position are the observable state.
class SoundSource : public Component {
public:
    bool loop = false;

    const AudioClipPtr& GetClip() const { return clip_; }
    // A new clip stops the source and puts its position back at 0.
    void SetClip(AudioClipPtr clip);
    float GetVolume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1; NaN gives 0
    float GetPitch() const { return pitch_; }
    void SetPitch(float p);  // NaN gives 1
    // Seconds into the clip.
    float GetTime() const { return time_; }
    void SetTime(float t);  // clamped to the clip; NaN gives 0

    // Plays from the current position (nothing without a clip).
    void Play();
    void Stop();
    void Pause();
    void Resume();
    // Playing and not paused.
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }

    // A clip played once over whatever the source plays, at volume × `volumeScale`. Such plays
    // cannot be stopped; they are recorded (the latest 256).
    struct OneShot {
        std::string clip;
        float volume = 0;
        float pitch = 1;
    };
    void PlayOnce(const AudioClipPtr& clip, float volumeScale = 1);
    const std::vector<OneShot>& OneShots() const { return oneShots_; }

    void Update() override;

private:
    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    float time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<OneShot> oneShots_;
};

// Where sound is heard from; the camera that carries it.
class SoundListener : public Component {};

// The sound output of the engine. A change of its configuration (a headset plugged in, say)
// reaches the subscribers with whether the device itself changed.
class AudioOutput {
public:
    explicit AudioOutput(Engine&) {}
    static AudioOutput& Current();

    Signal<bool>& ConfigurationChanged() { return changed_; }
    // What the platform does when the output changes.
    void Reset(bool deviceChanged) { changed_.Invoke(deviceChanged); }

private:
    Signal<bool> changed_;
};

}  // namespace engine
