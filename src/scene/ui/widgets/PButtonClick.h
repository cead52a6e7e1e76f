#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "base/Value.h"
#include "engine/object/Component.h"

namespace PModule {

// The sound a control plays or stops.
class PButtonClickItem : public base::Object {
public:
    std::string fileName;
    bool unique = false;  // stop running effects of the same file before playing
    std::string audioKey;
    bool loop = false;
    float delay = -1;  // seconds; only a delay above 0 waits
};

// Plays a sound when the control on its node is used (opType 0), or plays (1) or stops (2) one
// once when it starts. Delayed plays and stops go through the coroutine controller's scaled
// schedules; every one still pending is cancelled when the component goes.
class PButtonClick : public engine::Component {
public:
    static inline const std::string kDefaultFile = "audio_basic_btnclick1.mp3";

    std::shared_ptr<PButtonClickItem> clickItem = std::make_shared<PButtonClickItem>();
    int opType = 0;

    void ButtonClick();
    void ToggleChanged(bool value);
    void DropdownChanged(int index);
    // The id of the delayed action scheduled last, 0 when none is pending.
    std::uint32_t ScheduleId() const { return scheduleId_; }

    void Start() override;
    void OnDestroy() override;

private:
    void Play();
    void Stop();
    void PlayNow();
    void StopNow();
    std::uint32_t Delay(void (PButtonClick::*action)());

    std::uint32_t scheduleId_ = 0;
    std::set<std::uint32_t> pending_;
    std::uint32_t listenerId_ = 0;
};

void RegisterPButtonClickTypes();

}  // namespace PModule
