/*
 * Keeps the playback state of a sound source, with the position moved on by Update while the
 * source plays and is not paused. The setters bring their input into range, so Update can rely on
 * it.
 */
#include "engine/anim/SoundSource.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Engine.h"

namespace engine {

void SoundSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again leaves playback and position alone.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = paused_ = false;
    time_ = 0;
}

void SoundSource::SetVolume(float v) {
    volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

void SoundSource::SetPitch(float p) {
    pitch_ = std::isnan(p) ? 1.0f : p;
}

void SoundSource::SetTime(float t) {
    const float length = clip_ ? static_cast<float>(clip_->Length()) : 0.0f;
    time_ = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, length);
}

void SoundSource::Play() {
    if (!clip_) return;
    playing_ = true;
    paused_ = false;
}

void SoundSource::Stop() {
    playing_ = paused_ = false;
    time_ = 0;
}

void SoundSource::Pause() {
    if (playing_) paused_ = true;
}

void SoundSource::Resume() {
    paused_ = false;
}

void SoundSource::PlayOnce(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    // Drops the oldest record to make room. Volume and pitch are stored as they are now, so later
    // changes do not reach this play.
    if (oneShots_.size() >= 256) oneShots_.erase(oneShots_.begin());
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    oneShots_.push_back({clip->GetName(), volume_ * scale, pitch_});
}

void SoundSource::Update() {
    if (!IsPlaying() || !clip_) return;
    const double length = clip_->Length();
    // Only the size of the pitch counts: -2 moves forward as fast as 2.
    const double step =
        static_cast<double>(Engine::Current().GetTime().unscaledFrameDelta) * std::fabs(pitch_);
    double t = time_ + step;
    if (t >= length) {
        if (loop && length > 0) {
            // Keeps the overshoot: with a length of 2, a position of 2.3 becomes 0.3.
            t = std::fmod(t, length);
        } else {
            Stop();
            return;
        }
    }
    time_ = static_cast<float>(t);
}

AudioOutput& AudioOutput::Current() {
    return Engine::Current().Service<AudioOutput>();
}

}  // namespace engine
