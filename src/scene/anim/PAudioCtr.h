/*
 * Declares the controller that other code calls to play, fade, pause and stop sounds. Failure is
 * reported by value: false, a null item or id 0. An endCb is called later from a scheduler tick,
 * or at once when a fade can't start. The Async methods preload the file and then call their plain
 * counterparts, whose result goes to cb. Music state belongs to the instance, while the effect
 * lists and ids are static, so instances work on the same effects.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/PAutoId.h"
#include "core/PCoroutineCtr.h"
#include "core/PSlt.h"
#include "res/manager/PResCtr.h"
#include "scene/anim/PAudioItem.h"

namespace PModule {

// The game's sound: one music channel with a short history of what played, and sound effects
// on pooled items (each with its own sound source) by id, audio key and file name. Fades step
// every 0.02 s and non-looping sounds are watched for their end every 0.2 s, both on the
// routine controller's scheduler. Four settings live in the player preferences: music and
// effects on or off and their global volumes. A source's volume is always the item's volume ×
// its channel's factor (global volume × on/off).
class PAudioCtr : public PSltMono {
public:
    using EndCb = std::function<void()>;
    using BoolCb = std::function<void(bool)>;
    using IdCb = std::function<void(int)>;
    using ItemCb = std::function<void(PAudioItemPtr)>;

    // Also the shortest fade, as Fade raises shorter durations to this.
    static constexpr float FADE_STEP = 0.02f;
    // The end is noticed on a tick, so endCb can come about this much after the sound ran out.
    static constexpr float EXIT_STEP = 0.2f;
    // Shared by every instance; a restart keeps them, destruction empties them.
    static PAutoId effectIds;
    // Playing and paused effects in the order they were started. An item moves between this list
    // and effectPool and should not be in both.
    static std::vector<PAudioItemPtr> activeEffects;
    static std::vector<PAudioItemPtr> effectPool;  // the top is the back
    // Serves PlayEffStatic; created in OnInitSlt and null-checked before use.
    static engine::Ref<engine::SoundSource> oneShotSource;

    std::shared_ptr<PResCtr> resCtr;
    // Without it fades end at once and end watches don't start.
    std::shared_ptr<PCoroutineCtr> crtCtr;
    // One item serves all music; a new track replaces the clip on its source.
    PAudioItemPtr bgItem;
    // Names of the tracks started, with the current one at the back. PlayBgLast takes names off
    // it, and PushBgName drops the oldest.
    std::vector<std::string> bgNames;
    // Kept as 1 or 0, since EffectFactor multiplies by it. It stays 0, which is silent, until
    // OnInitSlt reads the setting.
    int openEffs = 0;
    int openMusic = 0;
    // ReadVolume and SetVolumeGlobalBg keep this within 0 to 1.
    float volumeGlobalBg = 1;
    float volumeGlobalEffs = 1;

    // Music.
    bool PlayBg(const std::string& fileName, bool loop = true, float pitch = 1, float volume = 1,
                EndCb endCb = nullptr, float lastTime = 0);
    // cb tells whether the track started; endCb tells that a non-looping one ended.
    void PlayBgAsync(const std::string& fileName, bool loop = true, BoolCb cb = nullptr,
                     const std::optional<std::string>& label = std::nullopt, float pitch = 1,
                     float volume = 1, EndCb endCb = nullptr, float lastTime = 0);
    bool PlayBgLast(bool loop = true, float pitch = 1, float volume = 1, EndCb endCb = nullptr,
                    float lastTime = 0);
    // With an empty history cb gets false at once and nothing is loaded.
    void PlayBgLastAsync(bool loop = true, BoolCb cb = nullptr,
                         const std::optional<std::string>& label = std::nullopt, float pitch = 1,
                         float volume = 1, EndCb endCb = nullptr, float lastTime = 0);
    PAudioItemPtr FadeSwitchBg(const std::string& fileName, float duration, bool loop = true,
                               EndCb endCb = nullptr, float lastTime = 0);
    void FadeSwitchBgAsync(const std::string& fileName, float duration, bool loop = true, ItemCb cb = nullptr,
                           const std::optional<std::string>& label = std::nullopt, EndCb endCb = nullptr,
                           float lastTime = 0);
    // Leaves the music running even when volumeTo is 0; StopBgFade is the one that stops it.
    void FadeBg(float duration, float volumeTo, EndCb endCb = nullptr);
    bool StopBg(const std::optional<std::string>& bgName = std::nullopt);
    // Returns a clone of the stopped track, or null if nothing was stopped.
    PAudioItemPtr StopBg_Ret(const std::optional<std::string>& bgName = std::nullopt);
    void StopBgFade(float duration, float volumeTo = 0, EndCb endCb = nullptr);
    bool PauseBg();
    bool UnPauseBg();
    // The item is paused at volumeTo and keeps that volume; UnPauseBgFade starts again from 0.
    void PauseBgFade(float duration, float volumeTo = 0, EndCb endCb = nullptr);
    void UnPauseBgFade(float duration, float volumeTo = 1, EndCb endCb = nullptr);
    // Cancels a running fade. Values above 1 aren't limited here, unlike fade targets.
    void SetVolumeBg(float volume);
    bool IsBgPlaying() const;
    const PAudioItemPtr& GetBgItem() const { return bgItem; }
    std::optional<std::string> GetBgNameCurrent() const;
    std::optional<std::string> GetBgNameLast() const;

    // Effects.
    std::uint32_t PlayEff(const std::string& audioKey, const std::string& fileName, bool loop = true,
                          float pitch = 1, float volume = 1, EndCb endCb = nullptr, float lastTime = 0,
                          int playTp = 0);
    // cb gets the id as an int, or 0 when nothing started.
    void PlayEffAsync(const std::string& audioKey, const std::string& fileName, bool loop = true,
                      IdCb cb = nullptr, const std::optional<std::string>& label = std::nullopt,
                      float pitch = 1, float volume = 1, EndCb endCb = nullptr, float lastTime = 0,
                      int playTp = 0);
    void PlayEffStatic(const std::string& fileName);
    void PlayEffStatic(const std::string& fileName, float pitch, float volume);
    std::uint32_t StopEff(std::uint32_t audioId);
    PAudioItemPtr StopEff_Ret(std::uint32_t audioId);
    std::uint32_t StopEffByFileName(const std::string& fileName);
    PAudioItemPtr StopEffByFileName_Ret(const std::string& fileName);
    // Stops all active effects of the file, where StopEffByFileName stops just the first.
    void StopEffsByFileName(const std::string& fileName);
    void StopEffsByAudioKey(const std::string& audioKey);
    // Sounds started by PlayEffStatic are not affected.
    void StopEffsAll();
    std::uint32_t PauseEff(std::uint32_t audioId);
    std::uint32_t UnPauseEff(std::uint32_t audioId);
    void PauseEffsByAudioKey(const std::string& audioKey);
    void UnPauseEffsByAudioKey(const std::string& audioKey);
    void PauseEffsAll();
    void UnPauseEffsAll();
    std::uint32_t SetVolumeEff(std::uint32_t audioId, float volume);
    void SetVolumeEffsByAudioKey(const std::string& audioKey, float volume);
    // volumeTo is the effect's own volume, limited to 0 to 1, before the channel factor is
    // applied.
    bool FadeEff(std::uint32_t audioId, float duration, float volumeTo, EndCb endCb = nullptr);
    bool IsEffPlaying(const std::string& fileName) const;
    bool IsEffPlaying(std::uint32_t audioId) const;
    // Returns the live item, not a clone. It is reused for other effects after this one ends, so a
    // holder should compare audioId before relying on it.
    PAudioItemPtr GetEffItem(std::uint32_t audioId) const;

    // Items.
    bool PlayItem(const PAudioItemPtr& item, const std::string& fileName, bool loop = true, float pitch = 1,
                  float volume = 1, float volumeRt = 1, float lastTime = 0);
    bool StopItem(const PAudioItemPtr& item);
    PAudioItemPtr StopItem_Ret(const PAudioItemPtr& item);
    bool PauseItem(const PAudioItemPtr& item);
    bool UnPauseItem(const PAudioItemPtr& item);
    void SetVolumeItem(const PAudioItemPtr& item, float volume, float volumeRt = 1);
    PAudioItemPtr FadeItemBg(const PAudioItemPtr& item, float duration, float fadeTo, EndCb endCb = nullptr);
    bool FadeItemEffs(const PAudioItemPtr& item, float duration, float fadeTo, EndCb endCb = nullptr);
    void Add2Cache(const PAudioItemPtr& item);

    // Settings and upkeep.
    void SetOpenMusic(bool open);
    void SetOpenEffs(bool open);
    bool GetOpenMusic() const { return openMusic == 1; }
    bool GetOpenEffs() const { return openEffs == 1; }
    bool SetVolumeGlobalBg(float v);
    bool SetVolumeGlobalEffs(float v);
    float GetVolumeGlobalBg() const { return volumeGlobalBg; }
    float GetVolumeGlobalEffs() const { return volumeGlobalEffs; }
    void RefreshVolumeBg();
    void RefreshVolumeEffs();
    void ClearCache();

    void OnInitSlt() override;
    void OnDestroySlt() override;

    // What the platform's audio output reset does to the sounds.
    void OnAudioDeviceReset(bool deviceWasChanged);

private:
    // Zero when the music is off, so the source is muted while the item keeps its own volume for
    // later.
    float MusicFactor() const { return volumeGlobalBg * static_cast<float>(openMusic); }
    float EffectFactor() const { return volumeGlobalEffs * static_cast<float>(openEffs); }
    void ClearFade(PAudioItem& item);
    void ClearExitWatch(PAudioItem& item);
    // Starts the end watch of a non-looping sound that began at `from` seconds.
    void WatchEnd(const PAudioItemPtr& item, float from, bool music, EndCb endCb);
    // `music` picks the channel factor that each step applies.
    bool Fade(const PAudioItemPtr& item, float duration, float fadeTo, EndCb endCb, bool music);
    void ApplyVolume(PAudioItem& item, bool music);
    void PushBgName(const std::string& name);
    std::optional<std::string> PopBgNameLast();
    std::shared_ptr<engine::SoundSource> NewSource();
    engine::AudioClipPtr LoadClip(const std::string& fileName);
    void ResetItem(const PAudioItemPtr& item);
    void StopOne(const PAudioItemPtr& item);
    PAudioItemPtr Find(std::uint32_t id) const;
    PAudioItemPtr FindFile(const std::string& fileName) const;
    std::weak_ptr<PAudioCtr> Weak();
    // Loads `fileName` in the background (through the resource manager) and then runs `then`.
    void Preload(const std::optional<std::string>& label, const std::string& fileName,
                 std::function<void()> then);
    static bool ReadFlag(const std::string& key);
    static float ReadVolume(const std::string& key);

    // Handle for removing the output listener; it has meaning while hookedEngine_ is set.
    std::uint32_t deviceHook_ = 0;
    // The engine that was current when the listener was added, or null when there is none. It is
    // compared and not dereferenced, so it may outlive that engine.
    engine::Engine* hookedEngine_ = nullptr;
};

}  // namespace PModule
