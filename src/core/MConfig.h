#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/HF_ResMode.h"

namespace PModule {

// Build constants of the framework.
struct MConfig {
    // Controllers whose singleton ids are fixed: position + 1.
    static const std::vector<std::string> SLT_PREORITY;

    static const std::array<std::string, 4> HF_ResMode_Name;
    static constexpr HF_ResMode HF_TYPE = HF_ResMode::Release;

    static constexpr std::string_view VERSION_CLIENT = "0.0.0.1";
    // The packaged resource version until the update flow reads the local manifest.
    static std::string VERSION_RES;

    static constexpr std::string_view ASSET_DIR = "UsrAssets";
    static constexpr std::string_view MRES_NAME = "MRes.txt";
    static constexpr std::string_view MRES_CONFIG_NAME = "MResCfg.txt";
    static constexpr std::string_view MRES_INNER_NAME = "MResInner.txt";
    static constexpr std::string_view SCENE_FIRST = "GameLogin";
    static constexpr std::string_view MANIFEST_NAME = "AssetManifest.txt";
    static constexpr std::string_view TC_NAME = "TCData.txt";
    static constexpr std::string_view TCDIR = "TCDir";
    static constexpr std::string_view TCSDIR = "TCSDir";
    static constexpr std::string_view CFG_NAME = "HotFixConfig.txt";

    // Resource quality ids (bits) and their keys.
    static const std::map<int, std::string> QUALITY_KEYS;

    static constexpr bool URP_SUPPORT = true;
    static constexpr bool SCENE_CLEAN = true;
};

}  // namespace PModule
