/*
 * Finds how long a sound's clip is and makes detached snapshots whose play position is moved ahead
 * by a given time.
 */
#include "scene/anim/PAudioItem.h"

#include <algorithm>
#include <cmath>

namespace PModule {

float PAudioItem::ClipLength() const {
    const engine::SoundSource* src = audioSrc.Raw();
    return src && src->GetClip() ? static_cast<float>(src->GetClip()->Length()) : 0.0f;
}

std::shared_ptr<PAudioItem> PAudioItem::Clone(float durning) const {
    auto c = std::make_shared<PAudioItem>();
    c->audioId = audioId;
    c->audioKey = audioKey;
    c->fileName = fileName;
    c->loop = loop;
    c->volume = volume;
    const engine::SoundSource* src = audioSrc.Raw();
    float t = src ? src->GetTime() : time;
    if (durning > 0 && std::isfinite(durning)) {
        t += durning;
        const float length = ClipLength();
        // With a 10 s clip, t = 8 and durning = 5, t becomes 13: looping gives 3, otherwise 10.
        if (t > length) t = loop && length > 0 ? std::fmod(t, length) : length;
    }
    c->time = t;
    return c;
}

}  // namespace PModule
