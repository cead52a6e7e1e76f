#pragma once

#include <string_view>

namespace PModule {

// Keys of the player preferences; every value is stored as text.
struct MPlayerPrefs {
    static constexpr std::string_view GameSoundEffects = "PlayerPrefs_GameSoundEffect";
    static constexpr std::string_view GameMusic = "PlayerPrefs_GameMusic";
    static constexpr std::string_view GameSoundEffectsValue = "PlayerPrefs_GameSoundEffectValue";
    static constexpr std::string_view GameMusicValue = "PlayerPrefs_GameMusicValue";
    static constexpr std::string_view GameVibrate = "PlayerPrefs_GameVibrate";
    static constexpr std::string_view AgreePolicy = "PlayerPrefs_AgreePolicy";
    static constexpr std::string_view AgeRange = "PlayerPrefs_AgeRange";
    static constexpr std::string_view login_didwhitelist = "login_didwhitelist";
    static constexpr std::string_view ptipctr_fontsize = "ptipctr_fontsize";
    static constexpr std::string_view skipable_labels_downloaded = "skipable_labels_downloaded";
    static constexpr std::string_view CacheCleanFlag = "CacheCleanFlag";
    static constexpr std::string_view LocalServerZone = "LocalServerZone";
    static constexpr std::string_view BasicAssetDownFinish = "BasicAssetDownFinish";
    static constexpr std::string_view SkipableAssetDownFinish = "SkipableAssetDownFinish";
    static constexpr std::string_view analy_login_num = "analy_login_num";
    static constexpr std::string_view canOffline = "canOffline";
};

}  // namespace PModule
