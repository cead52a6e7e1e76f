#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Particles.h"
#include "engine/object/Component.h"

namespace PModule {

// A sound played or stopped at a marker event of an animator clip.
class PNodeAnimEvtAudio : public base::Object {
public:
    std::string clipName;
    std::string eventName;
    std::string fileName;
    std::int32_t state = 0;  // 1 plays, anything else stops the effect this row played
    bool unique = false;     // stop the first effect of the same file before playing
    std::string audioKey;
    bool loop = false;
    std::uint32_t audioId = 0;  // the effect this row played last
};

// A sound played or stopped at a skeleton event.
class PNodeSpineEvtAudio : public base::Object {
public:
    std::string eventName;
    std::string fileName;
    std::int32_t state = 0;
    bool unique = false;
    std::string audioKey;
    bool loop = false;
    std::uint32_t audioId = 0;
};

// A particle system played, paused or stopped at a marker event of an animator clip.
class PNodeAnimEvtParticle : public base::Object {
public:
    std::string clipName;
    std::string eventName;
    std::string fileName;    // the node of the system under the binder's node; empty: that node
    std::int32_t state = 0;  // 0 stops, 1 plays, 2 pauses
    engine::Ref<engine::ParticleEmitter> particleSys;
};

// A particle system played, paused or stopped at a skeleton event.
class PNodeSpineEvtParticle : public base::Object {
public:
    std::string eventName;
    std::string fileName;
    std::int32_t state = 0;
    engine::Ref<engine::ParticleEmitter> particleSys;
};

// Binds the sounds and particle systems of its four tables to skeleton events and to marker
// events of animator clips of its node, once, before its first frame; no script is involved.
class PNodeAnimEvtBdl : public engine::Component {
public:
    engine::Ref<engine::Component> skeletonState;
    std::vector<std::shared_ptr<PNodeSpineEvtAudio>> audiosArrSp;
    std::vector<std::shared_ptr<PNodeSpineEvtParticle>> particlesArrSp;
    std::vector<std::shared_ptr<PNodeAnimEvtAudio>> audiosArrAnim;
    std::vector<std::shared_ptr<PNodeAnimEvtParticle>> particlesArrAnim;

    void Start() override;

    using Action = std::function<void()>;
    // What a skeleton event binding gives: the registry id of the callback, or 0 when the
    // skeleton's data has no such event.
    static std::uint32_t AddSkeletonEvent(engine::Component* skeleton, const std::string& eventName,
                                          Action action);

private:
    template <class Row, class Bind>
    void BindAudios(const std::vector<std::shared_ptr<Row>>& rows, const Bind& bind);
    template <class Row, class Bind>
    void BindParticles(const std::vector<std::shared_ptr<Row>>& rows, const Bind& bind);
};

}  // namespace PModule
