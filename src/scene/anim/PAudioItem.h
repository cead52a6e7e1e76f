#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Value.h"
#include "engine/anim/SoundSource.h"

namespace PModule {

// One sound of the audio controller: the music item or a pooled effect, with its own sound
// source, its fade and its end watch.
class PAudioItem : public base::Object {
public:
    std::uint32_t audioId = 0;  // 0 for the music item
    std::string audioKey;
    engine::Ref<engine::SoundSource> audioSrc;  // none in a snapshot
    std::uint32_t state = 0;                    // 0 stopped, 1 playing, 2 paused
    std::string fileName;
    float fadeDt = 0;
    float fadeTo = 0;
    std::uint32_t fadeId = 0;
    float exitTo = 0;
    float exitFrom = 0;
    std::uint32_t exitId = 0;
    float volume = 0;
    bool loop = false;
    float time = 0;

    // A detached copy (a snapshot) of where the sound will be `durning` seconds from now:
    // beyond the clip's end it wraps when looping, else stays at the end.
    std::shared_ptr<PAudioItem> Clone(float durning) const;
    // The clip's length, 0 without one.
    float ClipLength() const;
};

using PAudioItemPtr = std::shared_ptr<PAudioItem>;

}  // namespace PModule
