#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/anim/kinds/PNodeAnimBase.h"

namespace PModule {

// One step of an animation index: play, stop, pause, resume or reset.
class PNodeAnimAudioItem2 : public PNodeAnimItem2 {
public:
    std::vector<std::string> argsQueue;
    std::int32_t argsQueueIdx = 0;
    // Play steps: per line, the effect that line started last (0 = none).
    std::vector<std::uint32_t> idArr;
    std::int32_t audioType = 0;
};

// The steps of one animation index.
class PNodeAnimAudioItem1 : public base::Object {
public:
    std::vector<std::shared_ptr<PNodeAnimAudioItem2>> items;
};

// Plays, stops, pauses and resumes sound effects as steps of an animation; each play line
// keeps the id of the effect it started, so other steps can name it by index, step and slot.
class PNodeAnimAudio : public PNodeAnimBase<> {
public:
    std::vector<std::shared_ptr<PNodeAnimAudioItem1>> configs;

    void Awake() override;
    void PlayAnim() override;
    std::int32_t SetArgsQueue(const std::string& d, std::int32_t idx1, std::int32_t idx2,
                              std::int32_t queueIdx = 0) override {
        return SetArgsQueue(Split(d, ';'), idx1, idx2, queueIdx);
    }
    std::int32_t SetArgsQueue(const Strings& d, std::int32_t idx1, std::int32_t idx2,
                              std::int32_t queueIdx = 0);
    void Reset() override;

private:
    PNodeAnimAudioItem2* Step(std::int32_t index, std::int32_t step) const;
    // The line to use now, the position advanced; null when the queue is used up.
    static const std::string* TakeLine(PNodeAnimAudioItem2& s);
    void PlayStep(PNodeAnimAudioItem2& s);
    void RefStep(PNodeAnimAudioItem2& s, int action);
    void ResetStepLines(PNodeAnimAudioItem2& s);
    static void ResetOne(PNodeAnimAudioItem2& s);
    void ResetAllSteps();
};

}  // namespace PModule
