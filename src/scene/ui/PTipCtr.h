#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/device/Console.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/GuiFlow.h"

namespace PModule {

// The on-screen debug console: a bar over everything with the open button and the frame rate,
// and when open the tips view (captured log lines and the scripts' tips) beside the command
// console, whose typed line goes to the scripts as "sys_tipctr_consoleoutput" and where they
// print coloured answers. Made only on request; the deployment's setting "debugConsole" (on by
// default only in builds with assertions) must allow it to draw, listen or capture anything.
class PTipCtr : public PSltMono {
public:
    static constexpr const char* kConsoleInput = "sys_tipctr_consoleinput";
    static constexpr const char* kConsoleCfg = "sys_tipctr_consolecfg";
    static constexpr const char* kConsoleOutput = "sys_tipctr_consoleoutput";
    static constexpr const char* kFontSizePref = "ptipctr_fontsize";
    static constexpr const char* kSetting = "debugConsole";
    static constexpr const char* kTextFieldName = "ConsoleTextField";

    // Values shared by every console, taken when the class is first used (the screen size too).
    static int maxTextLength;
    static int textFontSize;

    std::string tipsText;
    std::string consoleText;
    bool isOpen = false;
    int consoleMode = 2;  // 0 hidden, 1 half width, 2 full width
    bool logCapture = true;
    engine::Vector2 tipsScroll;
    engine::Vector2 consoleScroll;
    std::string inputText;
    std::optional<std::string> fpsText;
    int frameCount = 0;
    double sampleStart = 0;

    PTipCtr();
    ~PTipCtr() override;
    PTipCtr(const PTipCtr&) = delete;
    PTipCtr& operator=(const PTipCtr&) = delete;

    void SetTips(const std::string& msg);
    void SetTipsConsole(const std::string& msg, int type = 0);
    void ConsoleInput(const std::string& name, std::uint32_t id, const base::Args& args);
    void ConsoleCfg(const std::string& name, std::uint32_t id, const base::Args& args);
    void CaptureLog(const std::string& message, const std::string& stackTrace, int logType);
    void ForwardLogToNative(const std::string& message, const std::string& stackTrace, int logType);

    // Whether the deployment lets the console work.
    static bool Allowed();
    // The class-wide values as a new process has them (tests).
    static void ResetClass();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnDestroySlt() override;

    // One pass of the interface.
    void DrawConsole(engine::GuiFlow& gui, engine::GuiPass& pass);

private:
    // Log lines from other threads wait here for the main thread.
    struct Inbox {
        std::mutex mu;
        std::vector<std::tuple<std::string, std::string, int>> lines;
    };

    void Trim(std::string& text) const;
    void Post(const std::string& line);
    void Open();
    void Close();
    void AddCapture();
    void AddForward();
    void RemoveReceivers();
    void DrainInbox();
    void ApplyFontSize();
    static engine::AnyTexturePtr Solid(int width, int height, engine::Color colour);

    bool started_ = false;
    bool active_ = false;  // started with the setting on
    std::uint32_t captureId_ = 0;
    std::uint32_t forwardId_ = 0;
    std::vector<std::uint32_t> listeners_;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    engine::GuiLook buttonStyle_, fpsStyle_, textStyle_, inputStyle_;
    engine::AnyTexturePtr backdrop_, inputColumn_;
};

void RegisterTipTypes();

}  // namespace PModule
