/*
 * Plays the music and the sound effects and keeps each sound's volume, fade and end in step with
 * its item. PlayBg and PlayEff both go through PlayItem, then hand a non-looping sound to
 * WatchEnd, which counts its play time in scheduler ticks. An effect joins activeEffects when it
 * starts and moves to effectPool when it is stopped or ends. Fade and end callbacks hold weak
 * pointers and compare their own id with the item's, so a stale one does nothing. OnInitSlt has to
 * run first, since it creates the sources and fetches the controllers.
 */
#include "scene/anim/PAudioCtr.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/Text.h"
#include "core/MPlayerPrefs.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "engine/device/Console.h"
#include "engine/math/Math.h"
#include "engine/object/Engine.h"

namespace PModule {

// Ids are drawn from 1 upward, which leaves 0 free to mean that no effect was started or found.
PAutoId PAudioCtr::effectIds{1, 0xFFFFFFFEu};
std::vector<PAudioItemPtr> PAudioCtr::activeEffects;
std::vector<PAudioItemPtr> PAudioCtr::effectPool;
engine::Ref<engine::SoundSource> PAudioCtr::oneShotSource;

namespace {

// A volume that is not a number plays as silence.
float Vol(float v) {
    // Negative values and values above 1 pass through unchanged, unlike in Unit.
    return std::isnan(v) ? 0.0f : v;
}

// NaN is tested first because std::clamp would hand it back: both of its comparisons are false.
float Unit(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// Matches by pointer identity and does nothing when the item is absent. `item` must not refer to
// an element of `list`, because erasing shifts the elements and the reference would then name a
// different one.
void Erase(std::vector<PAudioItemPtr>& list, const PAudioItemPtr& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Calling an empty std::function throws, so optional callbacks go through here.
void Call(const PAudioCtr::EndCb& cb) {
    if (cb) cb();
}

}  // namespace

// Callbacks that may outlive the controller capture this weak pointer, so a pending fade or load
// doesn't keep it alive. The object must already be owned by a shared_ptr, which rules out calls
// from a constructor.
std::weak_ptr<PAudioCtr> PAudioCtr::Weak() {
    return std::dynamic_pointer_cast<PAudioCtr>(shared_from_this());
}

// ---- items ----

std::shared_ptr<engine::SoundSource> PAudioCtr::NewSource() {
    // Without a live node the item is left without a source, and PlayItem then returns false.
    engine::Node* n = GetNode();
    return n && n->IsLive() ? n->AddComponent<engine::SoundSource>() : nullptr;
}

engine::AudioClipPtr PAudioCtr::LoadClip(const std::string& fileName) {
    return resCtr ? resCtr->LoadRes<engine::AudioClip>(fileName, 3) : nullptr;
}

// Cancels the scheduled fade and leaves the volume where the last step put it. Zero in fadeId
// means no fade is running, so a second call does nothing.
void PAudioCtr::ClearFade(PAudioItem& item) {
    if (item.fadeId == 0) return;
    if (crtCtr) crtCtr->Unschedule(item.fadeId, true);
    item.fadeId = 0;
}

void PAudioCtr::ClearExitWatch(PAudioItem& item) {
    if (item.exitId == 0) return;
    if (crtCtr) crtCtr->Unschedule(item.exitId, true);
    item.exitId = 0;
}

// Loads the clip unless the item already holds it. A missing source or clip returns false before
// this method has changed the item or its source. volumeRt is the channel factor: it goes into the
// source's volume but not into item->volume, so ApplyVolume can multiply afresh when a setting
// changes.
bool PAudioCtr::PlayItem(const PAudioItemPtr& item, const std::string& fileName, bool loop, float pitch,
                         float volume, float volumeRt, float lastTime) {
    if (!item) return false;
    engine::SoundSource* src = item->audioSrc.Get();
    if (!src) return false;
    volume = Vol(volume);
    if (item->fileName == fileName && src->GetClip()) {
        ClearFade(*item);
    } else {
        engine::AudioClipPtr clip = LoadClip(fileName);
        if (!clip) return false;
        ClearFade(*item);
        src->SetClip(std::move(clip));
        item->fileName = fileName;
    }
    src->SetVolume(volume * volumeRt);
    src->loop = loop;
    src->SetPitch(pitch);
    const float length = item->ClipLength();
    // A start past the end wraps round: 65 s into a 30 s clip starts at 5 s. Negative, infinite
    // and NaN times start at 0, and with a length of 0 a positive time is passed on as given.
    float start = 0;
    if (std::isfinite(lastTime) && lastTime > 0)
        start = lastTime > length && length > 0 ? std::fmod(lastTime, length) : lastTime;
    src->SetTime(start);
    src->Play();
    item->state = 1;
    // Forgets an old watch without unscheduling it, so it has to be cancelled beforehand: PlayBg
    // does so itself, and effects lose theirs on the way into the pool.
    item->exitId = 0;
    item->volume = volume;
    item->loop = loop;
    return true;
}

// State 0 is stopped, 1 playing and 2 paused. An effect stopped here stays in activeEffects, which
// is why the effect methods use StopOne instead.
bool PAudioCtr::StopItem(const PAudioItemPtr& item) {
    if (!item || item->state == 0) return false;
    if (auto* src = item->audioSrc.Get()) src->Stop();
    item->state = 0;
    ClearExitWatch(*item);
    ClearFade(*item);
    return true;
}

PAudioItemPtr PAudioCtr::StopItem_Ret(const PAudioItemPtr& item) {
    return StopItem(item) ? item->Clone(0) : nullptr;
}

// The fade and the end watch stay scheduled, but their callbacks return early unless the state is
// 1, so both stand still until UnPauseItem.
bool PAudioCtr::PauseItem(const PAudioItemPtr& item) {
    if (!item || item->state != 1) return false;
    if (auto* src = item->audioSrc.Get()) src->Pause();
    item->state = 2;
    return true;
}

bool PAudioCtr::UnPauseItem(const PAudioItemPtr& item) {
    if (!item || item->state != 2) return false;
    if (auto* src = item->audioSrc.Get()) src->Resume();
    item->state = 1;
    return true;
}

// A running fade is cancelled first, since its next step would move the volume away from the new
// value.
void PAudioCtr::SetVolumeItem(const PAudioItemPtr& item, float volume, float volumeRt) {
    if (!item) return;
    ClearFade(*item);
    item->volume = Vol(volume);
    if (auto* src = item->audioSrc.Get()) src->SetVolume(item->volume * volumeRt);
}

// An item at 0.5 with a global volume of 0.8 plays at 0.4 when its channel is on, and at 0 when it
// is off.
void PAudioCtr::ApplyVolume(PAudioItem& item, bool music) {
    if (auto* src = item.audioSrc.Get())
        src->SetVolume(item.volume * (music ? MusicFactor() : EffectFactor()));
}

// Moves item->volume to fadeTo in even steps and then calls endCb. When the source isn't playing
// or there is no scheduler, endCb runs at once, before the false return, so chains such as
// FadeSwitchBg still go on.
bool PAudioCtr::Fade(const PAudioItemPtr& item, float duration, float fadeTo, EndCb endCb, bool music) {
    engine::SoundSource* src = item ? item->audioSrc.Get() : nullptr;
    if (!src || !src->IsPlaying() || !crtCtr) {
        Call(endCb);
        return false;
    }
    fadeTo = Unit(fadeTo);
    // Durations up to one step, and infinite or NaN ones, become a single step.
    const float d = std::isfinite(duration) && duration > FADE_STEP ? duration : FADE_STEP;
    // A fade of 0.05 s takes ceil(2.5) = 3 steps; from volume 1 to 0.25 each step is then -0.25
    // and the volume goes 0.75, 0.5, 0.25.
    const float steps = std::ceil(d / FADE_STEP);
    item->fadeDt = (fadeTo - item->volume) / steps;
    item->fadeTo = fadeTo;
    // The step was worked out from the volume the previous fade had reached, so the new fade
    // carries on from there without a jump.
    ClearFade(*item);
    std::weak_ptr<PAudioCtr> w = Weak();
    std::weak_ptr<PAudioItem> wi = item;
    item->fadeId = crtCtr->Schedule(
        FADE_STEP,
        [w, wi, music, endCb](int, int, std::uint32_t id) {
            auto self = w.lock();
            auto it = wi.lock();
            // The id differs once this fade was cancelled or replaced. A paused item keeps its
            // fade but takes no step.
            if (!self || !it || it->fadeId != id || it->state != 1) return;
            const float v = it->volume + it->fadeDt;
            // True while the next value still falls short of the target. With a step of zero it is
            // false, so such a fade ends on its first tick.
            if (it->fadeDt > 0 ? it->fadeTo > v : it->fadeTo < v) {
                it->volume = v;
                self->ApplyVolume(*it, music);
                return;
            }
            // Lands exactly on the target, whatever rounding the steps have gathered.
            it->volume = it->fadeTo;
            self->ApplyVolume(*it, music);
            // Cleared before endCb, which may start a new fade on this item, as FadeSwitchBg does;
            // clearing afterwards would cancel that one.
            self->ClearFade(*it);
            Call(endCb);
        },
        0, nullptr, false);
    return true;
}

// The clone is taken once the fade is set up, not when it ends. Null means no fade was started and
// endCb has already run.
PAudioItemPtr PAudioCtr::FadeItemBg(const PAudioItemPtr& item, float duration, float fadeTo, EndCb endCb) {
    return Fade(item, duration, fadeTo, std::move(endCb), true) ? item->Clone(duration) : nullptr;
}

bool PAudioCtr::FadeItemEffs(const PAudioItemPtr& item, float duration, float fadeTo, EndCb endCb) {
    return Fade(item, duration, fadeTo, std::move(endCb), false);
}

// Finds the end by counting ticks: a 1 s clip started at 0.5 s counts 0.7, 0.9, 1.1 and ends on
// the third tick. Pausing stops the count. Without a scheduler no watch is set.
void PAudioCtr::WatchEnd(const PAudioItemPtr& item, float from, bool music, EndCb endCb) {
    if (!crtCtr) return;
    item->exitTo = item->ClipLength();
    // Counted from where the sound began, so one started part way ends on time.
    item->exitFrom = from;
    std::weak_ptr<PAudioCtr> w = Weak();
    std::weak_ptr<PAudioItem> wi = item;
    item->exitId = crtCtr->Schedule(
        EXIT_STEP,
        [w, wi, music, endCb](int, int, std::uint32_t id) {
            auto self = w.lock();
            auto it = wi.lock();
            if (!self || !it || it->exitId != id || it->state != 1) return;
            // ResetItem uses this time to restart a non-looping sound after the audio output was
            // reset.
            if (auto* src = it->audioSrc.Get()) it->time = src->GetTime();
            it->exitFrom += EXIT_STEP;
            if (it->exitTo > it->exitFrom) return;
            // Music keeps its one item, so just the watch is dropped, while an effect's item goes
            // back to the pool. Both happen before endCb, so the callback can start the next
            // sound, even on the same item.
            if (music)
                self->ClearExitWatch(*it);
            else
                self->Add2Cache(it);
            Call(endCb);
        },
        0, nullptr, false);
}

// Retires an effect that has run out, without stopping its source. The item must not be in the
// pool already, as it is appended without a check, and `item` must not be a reference into
// activeEffects, because Erase shifts that list before push_back reads it.
void PAudioCtr::Add2Cache(const PAudioItemPtr& item) {
    if (!item) return;
    item->state = 0;
    ClearFade(*item);
    ClearExitWatch(*item);
    Erase(activeEffects, item);
    effectPool.push_back(item);
}

// ---- music ----

void PAudioCtr::PushBgName(const std::string& name) {
    // At 20 names the oldest 10 go, which leaves 11 after the push.
    if (bgNames.size() >= 20) bgNames.erase(bgNames.begin(), bgNames.begin() + 10);
    bgNames.push_back(name);
}

// Takes out the current name and the one before it. From A, B, C it returns B and leaves A; PlayBg
// then pushes B again, giving A, B. A single name is returned and removed.
std::optional<std::string> PAudioCtr::PopBgNameLast() {
    if (bgNames.size() > 1) {
        std::string name = bgNames[bgNames.size() - 2];
        bgNames.resize(bgNames.size() - 2);
        return name;
    }
    if (bgNames.size() == 1) {
        std::string name = bgNames.front();
        bgNames.clear();
        return name;
    }
    return std::nullopt;
}

std::optional<std::string> PAudioCtr::GetBgNameCurrent() const {
    if (bgNames.empty()) return std::nullopt;
    return bgNames.back();
}

// Gives the name PopBgNameLast would return, without changing the history.
std::optional<std::string> PAudioCtr::GetBgNameLast() const {
    if (bgNames.empty()) return std::nullopt;
    return bgNames.size() > 1 ? bgNames[bgNames.size() - 2] : bgNames.front();
}

// Returns false for an empty name, a missing item, a clip that can't be loaded or an exception,
// which is logged. endCb belongs to the end watch, so a looping track doesn't call it.
bool PAudioCtr::PlayBg(const std::string& fileName, bool loop, float pitch, float volume, EndCb endCb,
                       float lastTime) {
    if (fileName.empty() || !bgItem) return false;
    try {
        ClearFade(*bgItem);
        ClearExitWatch(*bgItem);
        if (!PlayItem(bgItem, fileName, loop, pitch, volume, MusicFactor(), lastTime)) return false;
        PushBgName(fileName);
        // The source's own time is passed because PlayItem may have wrapped or dropped lastTime.
        if (!loop) WatchEnd(bgItem, bgItem->audioSrc->GetTime(), true, std::move(endCb));
        return true;
    } catch (const std::exception& e) {
        engine::Console::Write(std::string("PAudioCtr.PlayBg: ") + e.what());
        return false;
    }
}

bool PAudioCtr::PlayBgLast(bool loop, float pitch, float volume, EndCb endCb, float lastTime) {
    std::optional<std::string> name = PopBgNameLast();
    if (!name) return false;
    return PlayBg(*name, loop, pitch, volume, std::move(endCb), lastTime);
}

// Fades the current track to 0, starts the new one at volume 0 and fades it to 1, so a duration of
// 1 s takes about 2 s in all. If nothing is playing, the switch happens inside this call and the
// result is null; otherwise it is a clone of the outgoing track.
PAudioItemPtr PAudioCtr::FadeSwitchBg(const std::string& fileName, float duration, bool loop, EndCb endCb,
                                      float lastTime) {
    std::weak_ptr<PAudioCtr> w = Weak();
    auto switchTo = [w, fileName, duration, loop, endCb, lastTime] {
        auto self = w.lock();
        if (!self) return;
        // PlayBg gets no callback, so endCb runs after the fade-in and not again when the track
        // ends.
        if (self->PlayBg(fileName, loop, 1, 0, nullptr, lastTime))
            self->FadeItemBg(self->bgItem, duration, 1, endCb);
        else
            Call(endCb);
    };
    return FadeItemBg(bgItem, duration, 0, switchTo);
}

void PAudioCtr::FadeBg(float duration, float volumeTo, EndCb endCb) {
    FadeItemBg(bgItem, duration, volumeTo, std::move(endCb));
}

// A missing or empty name fits whatever is playing; another name must equal the item's file.
bool PAudioCtr::StopBg(const std::optional<std::string>& bgName) {
    if (!bgItem || (bgName && !bgName->empty() && bgItem->fileName != *bgName)) return false;
    return StopItem(bgItem);
}

PAudioItemPtr PAudioCtr::StopBg_Ret(const std::optional<std::string>& bgName) {
    if (!bgItem || (bgName && !bgName->empty() && bgItem->fileName != *bgName)) return nullptr;
    return StopItem_Ret(bgItem);
}

// With nothing playing, Fade calls the lambda at once, so StopBg and endCb still run.
void PAudioCtr::StopBgFade(float duration, float volumeTo, EndCb endCb) {
    std::weak_ptr<PAudioCtr> w = Weak();
    FadeItemBg(bgItem, duration, volumeTo, [w, endCb] {
        if (auto self = w.lock()) self->StopBg();
        Call(endCb);
    });
}

bool PAudioCtr::PauseBg() {
    return PauseItem(bgItem);
}

bool PAudioCtr::UnPauseBg() {
    return UnPauseItem(bgItem);
}

void PAudioCtr::PauseBgFade(float duration, float volumeTo, EndCb endCb) {
    std::weak_ptr<PAudioCtr> w = Weak();
    FadeItemBg(bgItem, duration, volumeTo, [w, endCb] {
        if (auto self = w.lock()) self->PauseItem(self->bgItem);
        Call(endCb);
    });
}

void PAudioCtr::UnPauseBgFade(float duration, float volumeTo, EndCb endCb) {
    // The volume goes to 0 so the fade climbs from silence, and the source must be running again
    // before the fade, because Fade refuses one that isn't playing.
    SetVolumeItem(bgItem, 0, MusicFactor());
    UnPauseItem(bgItem);
    FadeItemBg(bgItem, duration, volumeTo, std::move(endCb));
}

void PAudioCtr::SetVolumeBg(float volume) {
    SetVolumeItem(bgItem, volume, MusicFactor());
}

bool PAudioCtr::IsBgPlaying() const {
    const engine::SoundSource* src = bgItem ? bgItem->audioSrc.Get() : nullptr;
    return src && src->IsPlaying();
}

// ---- effects ----

PAudioItemPtr PAudioCtr::Find(std::uint32_t id) const {
    // Pooled items keep their last id but are not searched, so an id stops matching when its
    // effect ends.
    if (id == 0) return nullptr;
    for (const auto& e : activeEffects)
        if (e->audioId == id) return e;
    return nullptr;
}

// Paused effects count too. Of several with the same file, the one started first is returned.
PAudioItemPtr PAudioCtr::FindFile(const std::string& fileName) const {
    for (const auto& e : activeEffects)
        if (e->fileName == fileName) return e;
    return nullptr;
}

// playTp decides what happens when the file is already active: 2 returns the existing id and
// starts nothing, 1 stops its effects first, and other values let them overlap. The result is 0 on
// an empty name, a failed load or an exception.
std::uint32_t PAudioCtr::PlayEff(const std::string& audioKey, const std::string& fileName, bool loop,
                                 float pitch, float volume, EndCb endCb, float lastTime, int playTp) {
    if (fileName.empty()) return 0;
    try {
        if (playTp == 2) {
            if (auto playing = FindFile(fileName)) return playing->audioId;
        } else if (playTp == 1) {
            StopEffsByFileName(fileName);
        }
        // An id still in use after the counter wrapped is skipped.
        std::uint32_t id = effectIds.AutoId();
        // With n active effects at most n ids are taken, so the limit on tries still leaves enough
        // draws to reach a free one.
        for (std::size_t tries = 0; Find(id) && tries <= activeEffects.size(); ++tries)
            id = effectIds.AutoId();
        PAudioItemPtr item;
        if (!effectPool.empty()) {
            item = effectPool.back();
            effectPool.pop_back();
        } else {
            item = std::make_shared<PAudioItem>();
        }
        item->audioId = id;
        item->audioKey = audioKey;
        // A destroyed source is replaced, and the file name is cleared with it because it
        // described the clip of the old one.
        if (!item->audioSrc.IsLive()) {
            item->audioSrc = NewSource();
            item->fileName.clear();
        }
        // The item joins activeEffects after it plays, so on failure it just goes back to the
        // pool.
        if (!PlayItem(item, fileName, loop, pitch, volume, EffectFactor(), lastTime)) {
            effectPool.push_back(item);
            return 0;
        }
        activeEffects.push_back(item);
        if (!loop) WatchEnd(item, item->audioSrc->GetTime(), false, std::move(endCb));
        return item->audioId;
    } catch (const std::exception& e) {
        engine::Console::Write(std::string("PAudioCtr.PlayEff: ") + e.what());
        return 0;
    }
}

// Sounds on the shared one-shot source have no item or id, so the effect methods can't stop, pause
// or fade them, and RefreshVolumeEffs doesn't reach them.
void PAudioCtr::PlayEffStatic(const std::string& fileName) {
    engine::SoundSource* src = oneShotSource.Get();
    if (!src) return;
    if (auto clip = LoadClip(fileName)) src->PlayOnce(clip, EffectFactor());
}

void PAudioCtr::PlayEffStatic(const std::string& fileName, float pitch, float volume) {
    engine::SoundSource* src = oneShotSource.Get();
    if (!src) return;
    src->SetPitch(pitch);
    if (auto clip = LoadClip(fileName)) src->PlayOnce(clip, EffectFactor() * Vol(volume));
}

// Moves the item to the pool without calling endCb. Callers pass a pointer of their own, not a
// reference into activeEffects, for the reason given at Erase. The audioId stays as it was, so
// they can still return it.
void PAudioCtr::StopOne(const PAudioItemPtr& item) {
    if (auto* src = item->audioSrc.Get()) src->Stop();
    item->state = 0;
    ClearExitWatch(*item);
    ClearFade(*item);
    Erase(activeEffects, item);
    effectPool.push_back(item);
}

std::uint32_t PAudioCtr::StopEff(std::uint32_t audioId) {
    auto item = Find(audioId);
    if (!item) return 0;
    StopOne(item);
    return item->audioId;
}

// A clone is handed out because the item itself is already back in the pool for the next effect.
PAudioItemPtr PAudioCtr::StopEff_Ret(std::uint32_t audioId) {
    auto item = Find(audioId);
    if (!item) return nullptr;
    StopOne(item);
    return item->Clone(0);
}

std::uint32_t PAudioCtr::StopEffByFileName(const std::string& fileName) {
    auto item = FindFile(fileName);
    if (!item) return 0;
    StopOne(item);
    return item->audioId;
}

PAudioItemPtr PAudioCtr::StopEffByFileName_Ret(const std::string& fileName) {
    auto item = FindFile(fileName);
    if (!item) return nullptr;
    StopOne(item);
    return item->Clone(0);
}

void PAudioCtr::StopEffsByFileName(const std::string& fileName) {
    // StopEff erases from activeEffects, so the loop runs over a copy.
    const auto copy = activeEffects;
    for (const auto& e : copy)
        if (e->fileName == fileName) StopEff(e->audioId);
}

void PAudioCtr::StopEffsByAudioKey(const std::string& audioKey) {
    const auto copy = activeEffects;
    for (const auto& e : copy)
        if (e->audioKey == audioKey) StopEff(e->audioId);
}

void PAudioCtr::StopEffsAll() {
    const auto copy = activeEffects;
    for (const auto& e : copy) StopEff(e->audioId);
}

// The id says that the effect was found, not that its state changed: pausing a paused effect
// returns it as well.
std::uint32_t PAudioCtr::PauseEff(std::uint32_t audioId) {
    auto item = Find(audioId);
    if (!item) return 0;
    PauseItem(item);
    return audioId;
}

std::uint32_t PAudioCtr::UnPauseEff(std::uint32_t audioId) {
    auto item = Find(audioId);
    if (!item) return 0;
    UnPauseItem(item);
    return audioId;
}

void PAudioCtr::PauseEffsByAudioKey(const std::string& audioKey) {
    const auto copy = activeEffects;
    for (const auto& e : copy)
        if (e->audioKey == audioKey) PauseEff(e->audioId);
}

void PAudioCtr::UnPauseEffsByAudioKey(const std::string& audioKey) {
    const auto copy = activeEffects;
    for (const auto& e : copy)
        if (e->audioKey == audioKey) UnPauseEff(e->audioId);
}

void PAudioCtr::PauseEffsAll() {
    const auto copy = activeEffects;
    for (const auto& e : copy) PauseItem(e);
}

void PAudioCtr::UnPauseEffsAll() {
    const auto copy = activeEffects;
    for (const auto& e : copy) UnPauseItem(e);
}

std::uint32_t PAudioCtr::SetVolumeEff(std::uint32_t audioId, float volume) {
    auto item = Find(audioId);
    if (!item) return 0;
    SetVolumeItem(item, volume, EffectFactor());
    return audioId;
}

void PAudioCtr::SetVolumeEffsByAudioKey(const std::string& audioKey, float volume) {
    const auto copy = activeEffects;
    for (const auto& e : copy)
        if (e->audioKey == audioKey) SetVolumeItem(e, volume, EffectFactor());
}

// For an unknown id endCb runs at once, so a caller waiting on it still goes on.
bool PAudioCtr::FadeEff(std::uint32_t audioId, float duration, float volumeTo, EndCb endCb) {
    auto item = Find(audioId);
    if (!item) {
        Call(endCb);
        return false;
    }
    return FadeItemEffs(item, duration, volumeTo, std::move(endCb));
}

// Looks past matches that aren't playing, where FindFile would stop at the first one.
bool PAudioCtr::IsEffPlaying(const std::string& fileName) const {
    for (const auto& e : activeEffects)
        if (e->fileName == fileName)
            if (const auto* src = e->audioSrc.Get(); src && src->IsPlaying()) return true;
    return false;
}

bool PAudioCtr::IsEffPlaying(std::uint32_t audioId) const {
    auto item = Find(audioId);
    const engine::SoundSource* src = item ? item->audioSrc.Get() : nullptr;
    return src && src->IsPlaying();
}

PAudioItemPtr PAudioCtr::GetEffItem(std::uint32_t audioId) const {
    return Find(audioId);
}

// ---- asynchronous plays ----

void PAudioCtr::Preload(const std::optional<std::string>& label, const std::string& fileName,
                        std::function<void()> then) {
    // Without a manager `then` runs inside this call, so the caller's callback still comes.
    if (!resCtr) {
        then();
        return;
    }
    // The loaded object is ignored; the play that follows asks for the clip by name through
    // LoadClip.
    resCtr->PreloadResByName(label.value_or(""), fileName,
                             [then = std::move(then)](base::ObjectPtr) { then(); });
}

void PAudioCtr::PlayEffAsync(const std::string& audioKey, const std::string& fileName, bool loop, IdCb cb,
                             const std::optional<std::string>& label, float pitch, float volume, EndCb endCb,
                             float lastTime, int playTp) {
    std::weak_ptr<PAudioCtr> w = Weak();
    // The arguments are copied, since the load may outlast them. Calls go through `self`: naming a
    // member directly would capture `this`, which may be gone by then.
    Preload(label, fileName, [=] {
        auto self = w.lock();
        const std::uint32_t id =
            self ? self->PlayEff(audioKey, fileName, loop, pitch, volume, endCb, lastTime, playTp) : 0;
        if (cb) cb(static_cast<int>(id));
    });
}

void PAudioCtr::PlayBgAsync(const std::string& fileName, bool loop, BoolCb cb,
                            const std::optional<std::string>& label, float pitch, float volume, EndCb endCb,
                            float lastTime) {
    std::weak_ptr<PAudioCtr> w = Weak();
    Preload(label, fileName, [=] {
        auto self = w.lock();
        const bool ok = self && self->PlayBg(fileName, loop, pitch, volume, endCb, lastTime);
        if (cb) cb(ok);
    });
}

void PAudioCtr::PlayBgLastAsync(bool loop, BoolCb cb, const std::optional<std::string>& label, float pitch,
                                float volume, EndCb endCb, float lastTime) {
    // The name is read without popping, so the history stays whole during the load; PlayBgLast
    // pops it afterwards.
    std::optional<std::string> name = GetBgNameLast();
    if (!name || name->empty()) {
        if (cb) cb(false);
        return;
    }
    std::weak_ptr<PAudioCtr> w = Weak();
    Preload(label, *name, [=] {
        auto self = w.lock();
        const bool ok = self && self->PlayBgLast(loop, pitch, volume, endCb, lastTime);
        if (cb) cb(ok);
    });
}

void PAudioCtr::FadeSwitchBgAsync(const std::string& fileName, float duration, bool loop, ItemCb cb,
                                  const std::optional<std::string>& label, EndCb endCb, float lastTime) {
    std::weak_ptr<PAudioCtr> w = Weak();
    Preload(label, fileName, [=] {
        auto self = w.lock();
        // The callback gets the outgoing track's clone when the switch begins, not when it is
        // done.
        PAudioItemPtr old = self ? self->FadeSwitchBg(fileName, duration, loop, endCb, lastTime) : nullptr;
        if (cb) cb(old);
    });
}

// ---- settings ----

bool PAudioCtr::ReadFlag(const std::string& key) {
    auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true);
    std::optional<std::string> v = prefs ? prefs->GetData(key) : std::nullopt;
    // A missing or empty setting counts as on and is written back as such.
    if (!v || v->empty()) {
        if (prefs) prefs->SetData(key, "1");
        return true;
    }
    return *v != "0";
}

// Missing, empty, unparsable and NaN settings become 1 and are stored so. A number out of range is
// clamped for use alone: "1.7" gives 1 and the stored text stays.
float PAudioCtr::ReadVolume(const std::string& key) {
    auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true);
    std::optional<std::string> v = prefs ? prefs->GetData(key) : std::nullopt;
    double d = 0;
    if (!v || v->empty() || !base::TryParseDouble(*v, d) || std::isnan(d)) {
        if (prefs) prefs->SetData(key, "1");
        return 1;
    }
    return std::clamp(static_cast<float>(d), 0.0f, 1.0f);
}

// Switching off mutes the music without stopping it. The field is set before RefreshVolumeBg,
// which reads it through MusicFactor.
void PAudioCtr::SetOpenMusic(bool open) {
    const int v = open ? 1 : 0;
    if (openMusic == v) return;
    openMusic = v;
    if (auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true))
        prefs->SetData(MPlayerPrefs::GameMusic, open ? "1" : "0");
    RefreshVolumeBg();
}

void PAudioCtr::SetOpenEffs(bool open) {
    const int v = open ? 1 : 0;
    if (openEffs == v) return;
    openEffs = v;
    if (auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true))
        prefs->SetData(MPlayerPrefs::GameSoundEffects, open ? "1" : "0");
    RefreshVolumeEffs();
}

// True means the setting changed; a value nearly equal to the current one is neither stored nor
// applied.
bool PAudioCtr::SetVolumeGlobalBg(float v) {
    if (std::isnan(v)) return false;  // keeps the setting
    v = std::clamp(v, 0.0f, 1.0f);
    if (engine::Scalar::NearlyEqual(v, volumeGlobalBg)) return false;
    volumeGlobalBg = v;
    if (auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true))
        prefs->SetData(MPlayerPrefs::GameMusicValue, base::FormatFloat(v));
    RefreshVolumeBg();
    return true;
}

bool PAudioCtr::SetVolumeGlobalEffs(float v) {
    if (std::isnan(v)) return false;
    v = std::clamp(v, 0.0f, 1.0f);
    if (engine::Scalar::NearlyEqual(v, volumeGlobalEffs)) return false;
    volumeGlobalEffs = v;
    if (auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true))
        prefs->SetData(MPlayerPrefs::GameSoundEffectsValue, base::FormatFloat(v));
    RefreshVolumeEffs();
    return true;
}

void PAudioCtr::RefreshVolumeBg() {
    if (bgItem) ApplyVolume(*bgItem, true);
}

// Pooled items are left out, since PlayEff applies the current factor when it starts them.
void PAudioCtr::RefreshVolumeEffs() {
    for (const auto& e : activeEffects) ApplyVolume(*e, false);
}

// Destroys the sources of idle effects and leaves active ones alone. Without a running engine just
// the list is emptied.
void PAudioCtr::ClearCache() {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    for (const auto& item : effectPool)
        if (engine::SoundSource* src = item->audioSrc.Get(); src && engine) engine->DestroyImmediate(src);
    effectPool.clear();
}

// ---- life ----

void PAudioCtr::OnInitSlt() {
    PSltMono::OnInitSlt();
    oneShotSource = NewSource();
    // Either controller can be null; the methods that use them check for that.
    resCtr = PSltCtr::Slt<PResCtr>(true);
    crtCtr = PSltCtr::Slt<PCoroutineCtr>(true);
    bgItem = std::make_shared<PAudioItem>();
    bgItem->audioKey = "BackgroundMusic";
    bgItem->audioSrc = NewSource();
    openEffs = ReadFlag(MPlayerPrefs::GameSoundEffects) ? 1 : 0;
    openMusic = ReadFlag(MPlayerPrefs::GameMusic) ? 1 : 0;
    volumeGlobalEffs = ReadVolume(MPlayerPrefs::GameSoundEffectsValue);
    volumeGlobalBg = ReadVolume(MPlayerPrefs::GameMusicValue);
    if (engine::Engine::CurrentOrNull()) {
        std::weak_ptr<PAudioCtr> w = Weak();
        deviceHook_ = engine::AudioOutput::Current().ConfigurationChanged().Add([w](bool changed) {
            if (auto self = w.lock()) self->OnAudioDeviceReset(changed);
        });
        // Remembered so that OnDestroySlt removes the hook only while the same engine is current.
        hookedEngine_ = engine::Engine::CurrentOrNull();
    }
}

// StopEffsAll moves the active effects into the pool and ClearCache then destroys the pool's
// sources; the other way round, the sources of active effects would remain.
void PAudioCtr::OnDestroySlt() {
    StopBg();
    StopEffsAll();
    effectIds.Reset();
    ClearCache();
    // A controller that is gone no longer hears the output change.
    if (hookedEngine_ && engine::Engine::CurrentOrNull() == hookedEngine_)
        engine::AudioOutput::Current().ConfigurationChanged().Remove(deviceHook_);
    hookedEngine_ = nullptr;
    PSltMono::OnDestroySlt();
}

// A non-looping sound goes on from the time WatchEnd last noted, and is left alone if that is
// already its end. A looping one is played without a time being set.
void PAudioCtr::ResetItem(const PAudioItemPtr& item) {
    if (!item || item->state == 0) return;
    engine::SoundSource* src = item->audioSrc.Get();
    if (!src) return;
    if (!item->loop) {
        if (item->time >= item->ClipLength()) return;
        src->SetTime(item->time);
    }
    src->Play();
    // A paused sound is played and paused again, so that UnPauseItem has a paused source to
    // resume.
    if (item->state == 2) src->Pause();
}

void PAudioCtr::OnAudioDeviceReset(bool) {
    // bgItem may be null, which ResetItem accepts. The try sits inside the loop so that one
    // failing sound doesn't keep the others from restarting.
    std::vector<PAudioItemPtr> items{bgItem};
    items.insert(items.end(), activeEffects.begin(), activeEffects.end());
    for (const auto& item : items) {
        try {
            ResetItem(item);
        } catch (const std::exception& e) {
            PDebug::LogError(std::string("PAudioCtr.ResetItem error:") + e.what());
        }
    }
}

}  // namespace PModule
