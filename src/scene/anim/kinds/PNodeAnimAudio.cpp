/*
 * Plays sound effects as animation steps and lets other steps stop, pause, resume or reset them. A
 * play step takes the next line of its queue and stores the started effect's id in idArr at that
 * line's position, so argsQueue and idArr must keep the same length. Reference steps find those
 * ids through index, step and slot, or address effects by key instead. Reset and SetArgsQueue stop
 * the stored effects before the ids are dropped, as nothing else here remembers them.
 */
#include "scene/anim/kinds/PNodeAnimAudio.h"

#include "core/PSltCtr.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/ui/PMLangCtr.h"

namespace PModule {

namespace {

enum : int { kPlay = 0, kStop = 1, kPause = 2, kResume = 3, kReset = -1 };

std::shared_ptr<PAudioCtr> Audio() {
    return PSltCtr::Slt<PAudioCtr>(true);
}

// Ids are zeroed even when there is no audio controller. Without clear the old ids stay in the
// list, which suits a caller that replaces the list right afterwards.
void StopIds(std::vector<std::uint32_t>& ids, bool clear) {
    auto audio = PSltCtr::Slt<PAudioCtr>(false);
    for (auto& id : ids) {
        if (id != 0 && audio) audio->StopEff(id);
        if (clear) id = 0;
    }
}

}  // namespace

// Gives play steps one empty slot per line. Other step types keep an empty idArr, so RefStep skips
// references that point at them.
void PNodeAnimAudio::Awake() {
    for (const auto& index : configs)
        if (index)
            for (const auto& s : index->items)
                if (s && s->audioType == kPlay) s->idArr.assign(s->argsQueue.size(), 0);
}

PNodeAnimAudioItem2* PNodeAnimAudio::Step(std::int32_t index, std::int32_t step) const {
    return StepOf(configs, index, step);
}

// Wraps to the first line after the last, so a queue of one line yields that line on every play.
const std::string* PNodeAnimAudio::TakeLine(PNodeAnimAudioItem2& s) {
    const auto n = static_cast<std::int32_t>(s.argsQueue.size());
    const std::int32_t i = s.argsQueueIdx;
    if (i < 0 || i >= n) return nullptr;
    s.argsQueueIdx = (i + 1) % n;
    return &s.argsQueue[static_cast<std::size_t>(i)];
}

void PNodeAnimAudio::PlayAnim() {
    if (animIdx < 0 || static_cast<std::size_t>(animIdx) >= configs.size() ||
        !configs[static_cast<std::size_t>(animIdx)])
        return;
    // Copying the pointers keeps the list and its steps alive if the configuration is changed
    // while they run.
    const auto items = configs[static_cast<std::size_t>(animIdx)]->items;
    for (const auto& s : items) {
        if (!s) continue;
        switch (s->audioType) {
            case kPlay:
                PlayStep(*s);
                break;
            case kStop:
            case kPause:
            case kResume:
                RefStep(*s, s->audioType);
                break;
            case kReset:
                ResetStepLines(*s);
                break;
            default:
                break;
        }
    }
}

void PNodeAnimAudio::PlayStep(PNodeAnimAudioItem2& s) {
    // Read before TakeLine moves the position, so that i names the slot of the line taken. A
    // non-null line also proves that i is within the queue.
    const std::int32_t i = s.argsQueueIdx;
    const std::string* line = TakeLine(s);
    if (!line) return;
    // Slots follow the lines even when the queue was edited in place.
    if (s.idArr.size() != s.argsQueue.size()) s.idArr.resize(s.argsQueue.size(), 0);
    auto& slot = s.idArr[static_cast<std::size_t>(i)];
    auto audio = Audio();
    // The line's previous effect is stopped before the text is parsed, so a line that turns out
    // unusable still silences it.
    if (slot != 0 && audio) audio->StopEff(slot);
    Strings f;
    GetConfigStart(*line, f);
    if (f.size() < 3) return;
    std::string name;
    // The first field selects how the name is found: 0 uses the third field as it stands, 1 and 2
    // pass it through GetResName. "0&sfx&click&1" calls PlayEff with sfx and click, looping.
    if (f[0] == "0") {
        name = f[2];
    } else if (f[0] == "1" || f[0] == "2") {
        auto lang = PSltCtr::Slt<PMLangCtr>(true);
        if (!lang) return;
        name = lang->GetResName(f[2], f[0] == "1" ? 1 : 2);
    } else {
        return;
    }
    const bool loop = f.size() > 3 && f[3] == "1";
    slot = audio ? audio->PlayEff(f[1], name, loop, 1, 1, nullptr, 0, 0) : 0;
}

// One line can mix references: "bgm&0@1&0@1@2" acts on the key bgm, then on step 1 of index 0 at
// its latest slot, then on slot 2 of that step.
void PNodeAnimAudio::RefStep(PNodeAnimAudioItem2& s, int action) {
    const std::string* line = TakeLine(s);
    if (!line) return;
    auto audio = Audio();
    if (!audio) return;
    for (const auto& ref : Split(*line, '&')) {
        const Strings parts = Split(ref, '@');
        if (parts.size() == 1) {
            if (action == kStop) audio->StopEffsByAudioKey(ref);
            if (action == kPause) audio->PauseEffsByAudioKey(ref);
            if (action == kResume) audio->UnPauseEffsByAudioKey(ref);
            continue;
        }
        std::int32_t index = 0, step = 0, slot = 0;
        if (!ParseInt(parts[0], index) || !ParseInt(parts[1], step)) continue;
        PNodeAnimAudioItem2* target = Step(index, step);
        if (!target) continue;
        if (parts.size() < 3 || !ParseInt(parts[2], slot)) {
            // Also reached when the third part is no number. With three lines, position 2 gives
            // slot 1, and position 0 gives (-1 % 3 + 3) % 3 = 2; the added n is needed because %
            // keeps the minus sign.
            const auto n = static_cast<std::int32_t>(target->argsQueue.size());
            if (n == 0) continue;
            // The slot of the line played last; after a wrap that is the last line.
            slot = ((target->argsQueueIdx - 1) % n + n) % n;
        }
        if (slot < 0 || static_cast<std::size_t>(slot) >= target->idArr.size()) continue;
        const std::uint32_t id = target->idArr[static_cast<std::size_t>(slot)];
        if (action == kStop) audio->StopEff(id);
        if (action == kPause) audio->PauseEff(id);
        if (action == kResume) audio->UnPauseEff(id);
    }
}

void PNodeAnimAudio::ResetOne(PNodeAnimAudioItem2& s) {
    s.argsQueueIdx = 0;
    if (s.audioType == kPlay) StopIds(s.idArr, true);
}

void PNodeAnimAudio::ResetAllSteps() {
    for (const auto& index : configs)
        if (index)
            for (const auto& s : index->items)
                if (s) ResetOne(*s);
}

// Handles all its lines on every play and never advances its own position. "0@1" resets step 1 of
// index 0, and "-1@-1" resets every step but leaves animIdx alone.
void PNodeAnimAudio::ResetStepLines(PNodeAnimAudioItem2& s) {
    if (s.argsQueue.empty()) {
        // This full reset also sets animIdx to -1, so assigning the same index again plays it
        // again.
        Reset();
        return;
    }
    const Strings lines = s.argsQueue;
    for (const auto& line : lines) {
        const Strings parts = Split(line, '@');
        std::int32_t index = 0, step = 0;
        if (parts.size() != 2 || !ParseInt(parts[0], index) || !ParseInt(parts[1], step)) continue;
        if (index == -1 && step == -1) {
            ResetAllSteps();
        } else if (PNodeAnimAudioItem2* target = Step(index, step)) {
            ResetOne(*target);
        }
    }
}

void PNodeAnimAudio::Reset() {
    ResetAllSteps();
    PNodeAnimBase<>::Reset();
}

std::int32_t PNodeAnimAudio::SetArgsQueue(const Strings& d, std::int32_t idx1, std::int32_t idx2,
                                          std::int32_t queueIdx) {
    PNodeAnimAudioItem2* s = Step(idx1, idx2);
    if (!s) return 0;
    s->argsQueue = d;
    // The position is stored unchecked; outside the new lines TakeLine returns null and the step
    // stays silent until it is reset.
    s->argsQueueIdx = queueIdx;
    if (s->audioType == kPlay) {
        // Effects started by the old lines are stopped while their ids are still known; the next
        // statement discards them.
        StopIds(s->idArr, false);
        s->idArr.assign(d.size(), 0);
    }
    return static_cast<std::int32_t>(d.size());
}

}  // namespace PModule
