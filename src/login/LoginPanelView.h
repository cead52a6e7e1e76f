#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
class Node;
class RichText;
}  // namespace engine

namespace PModule {

class SlicedFilledImage;

// What the player sees while the login flow runs: the bar that never moves back, its fake
// progress, the tip line, the version labels, the one-button tip box, the Wi-Fi question and the
// start of the native services once the policy is accepted. Second component of the login panel.
class Script_Login_Special : public engine::Component {
public:
    using NumberCb = std::function<void(int)>;

    // The list the framework's own texts come from.
    static constexpr const char* kTextList = "ML_InnerSysTips.js.txt";
    // Downloads above this many bytes ask before they start on a mobile network.
    static constexpr std::int64_t kWifiAskAbove = 10000000;

    std::string resVersion;
    engine::Ref<engine::RichText> tipText;
    engine::Ref<engine::RichText> barPercentText;
    engine::Ref<SlicedFilledImage> barImage;
    float barWidth = 0;
    engine::Ref<engine::Node> animNode;
    float maxPercent = 1;
    float fakeProgressCap = 0.05f;
    std::uint32_t fakeProgressId = 0;
    float oneWayPercent = 0;
    std::string sizePrefix;

    void Init();
    void InitButtons() {}
    void InitClientVer();
    void InitResVer(const std::string& ver);
    void ShowText(const std::string& text);
    void ProgressUpdate(float v, const std::string& prefix);
    void ProgressUpdate(float percent, std::int64_t donwload, std::int64_t total, bool realPercent);
    void OneWayPercentReset(float newvalue) { oneWayPercent = newvalue; }
    void FakeProgress(bool stop);
    void ShowTip(const std::string& title, const std::string& content, const std::string& button,
                 NumberCb callback, bool showCloseBtn);
    void WifiCheck(std::int64_t downloadSize, NumberCb callback);
    void SdkInit(int agree, int ageRange);

    // A text of the framework's list ("Content_3_1", ...), inner table first, then the scripts.
    static std::string Text(const std::string& key);
    // A value rounded to two decimals, halves to even, as the size lines show it.
    static std::string TwoDecimals(double v);

    static void RegisterTypes();
};

}  // namespace PModule
