#pragma once

#include <string>

namespace PModule {

// Keys of the player preferences; every value is stored as text.
struct MPlayerPrefs {
    static inline const std::string GameSoundEffects = "PlayerPrefs_GameSoundEffect";
    static inline const std::string GameMusic = "PlayerPrefs_GameMusic";
    static inline const std::string GameSoundEffectsValue = "PlayerPrefs_GameSoundEffectValue";
    static inline const std::string GameMusicValue = "PlayerPrefs_GameMusicValue";
    static inline const std::string GameVibrate = "PlayerPrefs_GameVibrate";
    static inline const std::string AgreePolicy = "PlayerPrefs_AgreePolicy";
    static inline const std::string AgeRange = "PlayerPrefs_AgeRange";
    static inline const std::string login_didwhitelist = "login_didwhitelist";
    static inline const std::string ptipctr_fontsize = "ptipctr_fontsize";
    static inline const std::string skipable_labels_downloaded = "skipable_labels_downloaded";
    static inline const std::string CacheCleanFlag = "CacheCleanFlag";
    static inline const std::string LocalServerZone = "LocalServerZone";
    static inline const std::string BasicAssetDownFinish = "BasicAssetDownFinish";
    static inline const std::string SkipableAssetDownFinish = "SkipableAssetDownFinish";
    static inline const std::string analy_login_num = "analy_login_num";
    static inline const std::string canOffline = "canOffline";
};

}  // namespace PModule
