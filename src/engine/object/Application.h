#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Math.h"

namespace engine {

// Facts about the application, the device and the screen. Everything is settable; the
// defaults describe a phone held upright.
struct ApplicationInfo {
    bool isPlaying = true;
    bool isFocused = true;
    bool isPaused = false;
    std::string platform = "ANDROID";
    int platformId = 11;  // the platform number of Android
    bool isMobilePlatform = true;
    bool isConsolePlatform = false;
    bool isEditor = false;
    std::string productName = "PModule";
    std::string companyName = "PModule";
    std::string identifier = "com.pmodule.demo";
    std::string version = "1.0.0";
    std::string persistentDir;  // the data folder given to the player
    std::string cacheDir;
    std::string contentDir;  // the packaged content folder
    int frameRate = 60;
};

struct DeviceInfo {
    std::string operatingSystem = "Linux";
    std::string deviceModel = "PModule Player";
    std::string deviceName = "pmodule";
    std::string deviceId;
    int memoryMB = 4096;  // MB
    int cpuCount = 8;
    int systemLanguage = 10;    // English
    int reachability = 2;       // 0 none, 1 carrier, 2 local network
    float batteryLevel = 1.0f;  // fraction of full charge
    int batteryStatus = 0;      // 0 unknown, 1 charging, 2 discharging, 3 not charging, 4 full
    // Compressed texture formats of the graphics chip (the settings' "supportsAstc").
    bool supportsAstc4x4 = false;
    bool supportsAstc6x6 = false;
    bool supportsAstc8x8 = false;
};

struct ScreenInfo {
    int width = 1080;
    int height = 1920;
    int orientation = 1;  // 1 portrait, 3 landscape
    float dpi = 440;
    bool keyboardVisible = false;
    Rect safeArea{0, 0, 1080, 1920};
    // Seconds without input before the screen sleeps: -1 never, -2 the system's own setting.
    int sleepTimeout = -2;
    bool multiTouchEnabled = true;
};

}  // namespace engine
