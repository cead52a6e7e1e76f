#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/HF_ResMode.h"

namespace PModule {

// Build constants of the framework.
struct MConfig {
    // Controllers whose singleton ids are fixed: position + 1.
    static const std::vector<std::string> SLT_PREORITY;

    static const std::array<std::string, 4> HF_ResMode_Name;
    static constexpr HF_ResMode HF_TYPE = HF_ResMode::Release;

    static inline const std::string VERSION_CLIENT = "0.0.0.1";
    // The packaged resource version until the update flow reads the local manifest.
    static std::string VERSION_RES;

    static inline const std::string ASSET_DIR = "UsrAssets";
    static inline const std::string MRES_NAME = "MRes.txt";
    static inline const std::string MRES_CONFIG_NAME = "MResCfg.txt";
    static inline const std::string MRES_INNER_NAME = "MResInner.txt";
    static inline const std::string SCENE_FIRST = "GameLogin";
    static inline const std::string MANIFEST_NAME = "AssetManifest.txt";
    static inline const std::string TC_NAME = "TCData.txt";
    static inline const std::string TCDIR = "TCDir";
    static inline const std::string TCSDIR = "TCSDir";
    static inline const std::string CFG_NAME = "HotFixConfig.txt";

    // Resource quality ids (bits) and their keys.
    static const std::map<int, std::string> QUALITY_KEYS;

    static constexpr bool URP_SUPPORT = true;
    static constexpr bool SCENE_CLEAN = true;

    // The socket protocol's version and highest broadcast id; the socket layer sends neither.
    static constexpr int SOCKET_VERSION = 1;
    static constexpr int SOCKET_BCID_MAX = 999;
};

}  // namespace PModule
