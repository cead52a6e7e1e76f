/*
 * Collects debug text in two length-limited strings and draws them in an on-screen console. Text
 * arrives through direct calls, two bus notifications and a log receiver; lines logged on other
 * threads wait in an inbox that Update empties. Start must run with the setting allowing it before
 * anything is drawn, because it builds the styles and attaches the drawer that calls DrawConsole
 * on each pass. Open and Close swap two log receivers, one feeding the tips text and one feeding
 * the native side, and neither is registered until one of the two is called.
 */
#include "scene/ui/PTipCtr.h"

#include <charconv>

#include "base/Text.h"
#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "native/NativeCommonFunc.h"

namespace PModule {

namespace {

using engine::Color;
using engine::GuiFit;

// Sizes of the console, fixed once per process from the screen it first met.
struct Metrics {
    bool taken = false;
    float screenWidth = 0, screenHeight = 0;
    float areaWidth = 0, areaHeight = 0;
    float halfColumn = 0;
    // Text heights from the last drawn pass; DrawConsole compares against them to see how far a
    // view has grown.
    float lastTipsHeight = 0, lastConsoleHeight = 0;
};
Metrics& Class() {
    static Metrics m;
    return m;
}

constexpr float kButtonWidth = 150, kButtonHeight = 100;
constexpr int kButtonFont = 30, kSwitchFont = 30;
// Passed to EditBox as its limit and also used as the drawn width of the input column.
constexpr int kInputMax = 500;
constexpr float kLeft = 100, kTop = 110, kGap = 20;
constexpr float kModeWidth = 150, kModeHeight = 50;
constexpr Color kInputColumn{0.3f, 0.4f, 0.4f, 1};

constexpr int kDefaultMaxTextLength = 100000;
constexpr int kDefaultTextFont = 25;

// Accepts a number or a string holding an integer. For a value of another kind it returns false
// and leaves out as the caller set it.
bool TakeInt(const base::Value& v, int& out) {
    if (v.IsNumber()) {
        out = v.AsInt();
        return true;
    }
    return v.IsString() && base::TryParseInt32(v.AsString(), out);
}

std::string TakeText(const base::Value& v) {
    return v.IsString() ? v.AsString() : v.IsNull() ? std::string() : base::ToText(v);
}

// What draws the console: a drawer on the console's own node.
class TipConsoleView : public engine::GuiDrawer {
public:
    // Weak, so the drawer does not keep the console alive; once the console is gone, DrawGui draws
    // nothing.
    std::weak_ptr<PTipCtr> owner;
    engine::GuiFlow gui;

    bool MeasuresFirst() const override { return true; }
    void DrawGui(engine::GuiPass& pass) override {
        auto tip = owner.lock();
        if (!tip) return;
        gui.Begin(pass);
        tip->DrawConsole(gui, pass);
        gui.End();
    }
};

}  // namespace

int PTipCtr::maxTextLength = kDefaultMaxTextLength;
int PTipCtr::textFontSize = kDefaultTextFont;

PTipCtr::PTipCtr() {
    Metrics& m = Class();
    if (m.taken) return;
    m.taken = true;
    if (auto* e = engine::Engine::CurrentOrNull()) {
        m.screenWidth = static_cast<float>(e->Screen().width);
        m.screenHeight = static_cast<float>(e->Screen().height);
    }
    // On a 1920 by 1080 screen the area is 1720 wide and 970 high, and each half column is (1720 -
    // 20) / 2 = 850.
    m.areaWidth = m.screenWidth - 2 * kLeft;
    m.halfColumn = static_cast<float>(static_cast<int>((m.areaWidth - kGap) * 0.5f));
    m.areaHeight = m.screenHeight - kTop;
}

// Clearing the metrics also clears the taken flag, so the next console constructed measures the
// screen again.
void PTipCtr::ResetClass() {
    Class() = Metrics{};
    maxTextLength = kDefaultMaxTextLength;
    textFontSize = kDefaultTextFont;
}

bool PTipCtr::Allowed() {
    // The setting counts only when it holds a boolean; a value of another type falls through to
    // the default of the build.
    if (auto* e = engine::Engine::CurrentOrNull(); e && e->Settings())
        if (const base::Value* v = e->Settings()->Find(kSetting); v && v->IsBool()) return v->AsBool();
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

// Cuts at a character's start, so that no UTF-8 sequence is split; lengths count UTF-16 units.
void PTipCtr::Trim(std::string& text) const {
    const std::size_t length = base::Utf16Length(text);
    // A negative limit turns trimming off.
    if (maxTextLength < 0 || length <= static_cast<std::size_t>(maxTextLength)) return;
    // Cuts down to half the limit rather than to the limit itself, so a full text is not cut again
    // on each append. With a limit of 100000 and a length of 100010, 50000 units stay and 50010
    // are dropped from the front, which holds the oldest text.
    const std::size_t keep = static_cast<std::size_t>(static_cast<int>(maxTextLength * 0.5));
    std::size_t drop = length - keep, cut = 0;
    while (cut < text.size() && drop > 0) {
        const auto b = static_cast<unsigned char>(text[cut]);
        const std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // A four-byte sequence is a surrogate pair in UTF-16 and counts as two units. If only one
        // unit is left to drop, the whole character still goes, so the result can be one unit
        // shorter than keep.
        const std::size_t units = n == 4 ? 2 : 1;
        cut += n;
        drop = units >= drop ? 0 : drop - units;
    }
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
    // A sequence cut short at the end of the text can push cut past the size, hence the clamp.
    text.erase(0, std::min(cut, text.size()));
}

void PTipCtr::SetTips(const std::string& msg) {
    tipsText += msg;
    tipsText += "\r\n";
    Trim(tipsText);
}

void PTipCtr::SetTipsConsole(const std::string& msg, int type) {
    // Other types, 0 included, are appended without a colour tag.
    const char* colour = type == 3 ? "red" : type == 2 ? "yellow" : type == 1 ? "green" : nullptr;
    if (colour)
        consoleText += std::string("<color=") + colour + ">" + msg + "</color>\r\n";
    else
        consoleText += msg + "\r\n";
    Trim(consoleText);
}

// The first argument is the text and the optional second one the type, which stays 0 if it is
// neither a number nor a string. An empty list still adds an empty line, while null arguments are
// ignored.
void PTipCtr::ConsoleInput(const std::string&, std::uint32_t, const base::Args& args) {
    if (!args) return;
    int type = 0;
    if (args->size() > 1) TakeInt((*args)[1], type);
    SetTipsConsole(args->empty() ? std::string() : TakeText((*args)[0]), type);
}

void PTipCtr::ConsoleCfg(const std::string&, std::uint32_t, const base::Args& args) {
    if (!args || args->size() < 2) return;
    const std::string key = TakeText((*args)[0]);
    int value = 0;
    // Zero and negative values are refused here, so a notification cannot switch trimming off or
    // set an unusable font size.
    if (!TakeInt((*args)[1], value) || value <= 0) return;
    if (key == "m_tips_maxlength") {
        maxTextLength = value;
    } else if (key == "m_txt_size") {
        // Stored as text under the key that Start reads back, so the chosen size carries over to a
        // later console.
        if (auto prefs = PSltCtr::Slt<PlayerPrefsCtr>()) prefs->SetData(kFontSizePref, std::to_string(value));
        textFontSize = value;
        textStyle_.fontSize = inputStyle_.fontSize = value;
        // The column texture depends on the font size, so it is rebuilt with it: a size of 25
        // gives a height of 35.
        inputColumn_ = Solid(20, value + 10, kInputColumn);
    }
}

void PTipCtr::CaptureLog(const std::string& message, const std::string& stackTrace, int logType) {
    // Warnings are dropped whatever the state of the logCapture switch.
    if (logType == static_cast<int>(engine::Console::LogKind::Warning) || !logCapture) return;
    if (logType == static_cast<int>(engine::Console::LogKind::Log))
        tipsText += message + "\r\n\r\n";
    else
        tipsText += stackTrace + message + "\r\n\r\n";
    // Both branches append directly instead of going through SetTips, so the limit has to be
    // applied here as well.
    Trim(tipsText);
}

void PTipCtr::ForwardLogToNative(const std::string& message, const std::string&, int) {
    if (auto native = PSltCtr::Slt<NativeCommonFunc>()) native->NativeLog(message);
}

engine::AnyTexturePtr PTipCtr::Solid(int width, int height, Color colour) {
    // At least one pixel each way, because the screen sizes stay 0 when no engine was current at
    // the first construction.
    auto t = std::make_shared<engine::Texture2D>(std::max(1, width), std::max(1, height));
    std::fill(t->MutablePixels().begin(), t->MutablePixels().end(), engine::Rgba8(colour));
    return t;
}

void PTipCtr::Start() {
    if (started_) return;
    // Set before the permission check, so a refused console logs its warning once and is not tried
    // again. active_ then stays false and Update does nothing.
    started_ = true;
    if (!Allowed()) {
        PDebug::LogWarning("PTipCtr: the debug console is off (setting \"debugConsole\")");
        return;
    }
    engine::Engine& e = engine::Engine::Current();
    sampleStart = e.GetTime().realSinceStart;
    active_ = true;
    buttonStyle_ = engine::GuiTheme().button;
    buttonStyle_.fontSize = kButtonFont;
    // The saved size must be read before the text and input styles and the column texture below,
    // which are built from textFontSize. Parsing into a local keeps the current size if the stored
    // text is not a number.
    if (auto prefs = PSltCtr::Slt<PlayerPrefsCtr>())
        if (auto saved = prefs->GetData(kFontSizePref)) {
            int size = 0;
            if (base::TryParseInt32(*saved, size)) textFontSize = size;
        }
    fpsStyle_ = {};
    fpsStyle_.fontSize = kSwitchFont;
    fpsStyle_.textColor = fpsStyle_.hoverColor = fpsStyle_.heldColor = {0, 1, 0, 1};
    textStyle_ = {};
    textStyle_.fontSize = textFontSize;
    inputStyle_ = {};
    inputStyle_.fontSize = textFontSize;
    inputStyle_.textColor = inputStyle_.hoverColor = inputStyle_.heldColor = {0, 1, 0, 1};
    const Metrics& m = Class();
    backdrop_ = Solid(static_cast<int>(m.screenWidth), static_cast<int>(m.screenHeight), {0, 0, 0, 0.8f});
    inputColumn_ = Solid(10, textFontSize + 10, kInputColumn);
    if (auto bus = PSltCtr::Slt<PNotifyCtr>()) {
        // The bus callbacks hold a weak pointer, so a subscription does not keep the console
        // alive. The returned ids are kept for OnDestroy to unsubscribe with.
        std::weak_ptr<PTipCtr> self = std::static_pointer_cast<PTipCtr>(shared_from_this());
        listeners_.push_back(bus->AddNotify(
            kConsoleInput,
            [self](const std::string& n, std::uint32_t id, const base::Args& a) {
                if (auto t = self.lock()) t->ConsoleInput(n, id, a);
            },
            0, 0));
        listeners_.push_back(bus->AddNotify(
            kConsoleCfg,
            [self](const std::string& n, std::uint32_t id, const base::Args& a) {
                if (auto t = self.lock()) t->ConsoleCfg(n, id, a);
            },
            0, 0));
    }
    auto view = GetNode()->AddComponent<TipConsoleView>();
    if (view) view->owner = std::static_pointer_cast<PTipCtr>(shared_from_this());
}

void PTipCtr::Update() {
    if (!active_) return;
    // Queued lines are taken every frame, before the early return of the frame rate sampling.
    DrainInbox();
    ++frameCount;
    const double now = engine::Engine::Current().GetTime().realSinceStart;
    const double elapsed = now - sampleStart;
    // The rate is an average over at least half a second: 31 frames in 0.5 s show as "FPS:62.00".
    if (elapsed < 0.5) return;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, frameCount / elapsed, std::chars_format::fixed, 2);
    // to_chars writes no terminating zero, so the string is built up to r.ptr.
    fpsText = "FPS:" + std::string(buf, r.ptr);
    frameCount = 0;
    sampleStart = now;
}

void PTipCtr::DrainInbox() {
    std::vector<std::tuple<std::string, std::string, int>> lines;
    {
        std::lock_guard lock(inbox_->mu);
        // Swapping keeps the lock short: other threads can go on logging while the taken lines are
        // processed.
        lines.swap(inbox_->lines);
    }
    for (const auto& [message, trace, type] : lines) CaptureLog(message, trace, type);
}

void PTipCtr::AddCapture() {
    // An id of 0 means not registered, which makes a repeated call harmless.
    if (captureId_) return;
    // Lines logged on other threads are taken on the main thread, at the next frame.
    std::weak_ptr<Inbox> inbox = inbox_;
    std::weak_ptr<PTipCtr> self = std::static_pointer_cast<PTipCtr>(shared_from_this());
    captureId_ = engine::Console::AddLogReceiver(
        [inbox, self](std::string_view message, std::string_view trace, engine::Console::LogKind kind) {
            auto* e = engine::Engine::CurrentOrNull();
            // Only the main thread touches the console's strings. A line from another thread, or
            // one logged while no engine is current, goes to the inbox under its lock.
            if (e && e->OnMainThread()) {
                if (auto tip = self.lock())
                    tip->CaptureLog(std::string(message), std::string(trace), static_cast<int>(kind));
                return;
            }
            // The receiver holds the inbox weakly too, so a line arriving after the console is
            // gone is dropped.
            if (auto box = inbox.lock()) {
                std::lock_guard lock(box->mu);
                box->lines.emplace_back(message, trace, static_cast<int>(kind));
            }
        });
}

void PTipCtr::AddForward() {
    if (forwardId_) return;
    forwardId_ = engine::Console::AddLogReceiver(
        [](std::string_view message, std::string_view, engine::Console::LogKind) {
            if (auto native = PSltCtr::Slt<NativeCommonFunc>()) native->NativeLog(std::string(message));
        });
}

// Zeroing the ids lets OnDestroy and the destructor both call this without removing a receiver
// twice.
void PTipCtr::RemoveReceivers() {
    if (captureId_) engine::Console::RemoveLogReceiver(captureId_);
    if (forwardId_) engine::Console::RemoveLogReceiver(forwardId_);
    captureId_ = forwardId_ = 0;
}

void PTipCtr::Open() {
    isOpen = true;
    // While the console is open, log lines go to the tips text and are no longer forwarded to the
    // native side; Close reverses this.
    AddCapture();
    if (forwardId_) engine::Console::RemoveLogReceiver(forwardId_);
    forwardId_ = 0;
}

void PTipCtr::Close() {
    isOpen = false;
    if (captureId_) engine::Console::RemoveLogReceiver(captureId_);
    captureId_ = 0;
    AddForward();
}

void PTipCtr::Post(const std::string& line) {
    if (auto bus = PSltCtr::Slt<PNotifyCtr>()) bus->SendNotify(kConsoleOutput, base::MakeArgs({line}));
}

void PTipCtr::OnDestroy() {
    RemoveReceivers();
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(false))
        for (std::uint32_t id : listeners_) bus->RemoveNotify(id);
    listeners_.clear();
}

// Covers a console destroyed without OnDestroy having run.
PTipCtr::~PTipCtr() {
    RemoveReceivers();
}

void PTipCtr::OnDestroySlt() {
    // Running the cleanup twice does no harm, because it leaves the listener list empty and the
    // receiver ids at 0.
    OnDestroy();
}

// Each widget call both draws and reports its click, so a click changes state in the middle of the
// pass and the code below it already sees the new state.
void PTipCtr::DrawConsole(engine::GuiFlow& gui, engine::GuiPass& pass) {
    Metrics& m = Class();
    if (isOpen) {
        pass.DrawTexture({0, 0, m.screenWidth, m.screenHeight}, backdrop_);
        pass.DrawTexture({kLeft, kTop, static_cast<float>(kInputMax), m.screenHeight}, inputColumn_);
        gui.OpenBox({kLeft, kTop, m.areaWidth, m.areaHeight});
        gui.OpenRow();
        gui.EditBox(kTextFieldName, inputText, kInputMax, inputStyle_);
        const GuiFit mode{kModeWidth, kModeHeight};
        // Each label names the mode a click leads to: "half" while hidden, "full" at half width,
        // "hide" at full width. The else-if chain limits a click to one step.
        if (consoleMode == 0) {
            if (gui.Button("<size=25><color=green>半屏GM</color></size>", buttonStyle_, mode))
                consoleMode = 1;
        } else if (consoleMode == 1) {
            if (gui.Button("<size=25><color=green>全屏GM</color></size>", buttonStyle_, mode))
                consoleMode = 2;
        } else if (consoleMode == 2) {
            if (gui.Button("<size=25><color=green>隐藏GM</color></size>", buttonStyle_, mode))
                consoleMode = 0;
        }
        gui.CloseRow();
        // Changed on the flow's theme, so the wider bars apply to both scrollers opened below.
        gui.theme.barV.boxWidth = gui.theme.thumbV.boxWidth = 50;
        gui.theme.barH.boxHeight = gui.theme.thumbH.boxHeight = 50;
        // The view grows with its text and follows it down as it grows.
        auto view = [&](engine::Vector2& scroll, const std::string& text, float& lastHeight, GuiFit o) {
            scroll = gui.OpenScroller(scroll, o);
            gui.Caption(text, textStyle_);
            const float height = gui.LastPlaced().height;
            // Heights are compared only in passes that are not measuring, so growth is counted
            // once. If a text grows from 300 to 340, the view moves down by 40; if it shrinks,
            // only the remembered height changes.
            if (!pass.Measuring()) {
                if (height > lastHeight) scroll.y += height - lastHeight;
                lastHeight = height;
            }
            gui.CloseScroller();
        };
        gui.OpenRow();
        if (consoleMode != 0) {
            GuiFit o;
            // Only half width sets a fixed column; in full mode the width is left unset and the
            // tips view below is skipped.
            if (consoleMode == 1) o.width = m.halfColumn;
            view(consoleScroll, consoleText, m.lastConsoleHeight, o);
            if (consoleMode == 1) gui.Gap(kGap);
        }
        if (consoleMode == 0 || consoleMode == 1) view(tipsScroll, tipsText, m.lastTipsHeight, {});
        gui.CloseRow();
        gui.Gap(100);
        gui.CloseBox();
    }
    const GuiFit button{kButtonWidth, kButtonHeight};
    gui.OpenRow();
    if (isOpen) {
        gui.Gap(100);
        // Counts the command buttons placed in this pass, so that the gap after them can make up
        // for their width.
        int shown = 0;
        if (consoleMode != 0) {
            ++shown;
            if (gui.Button("<size=25><color=green>GM清屏</color></size>", buttonStyle_, button)) {
                consoleText.clear();
                // An empty line tells the listeners that the command console was cleared. The
                // input is emptied afterwards, so text a listener puts there during the call is
                // cleared too.
                Post("");
                inputText.clear();
            }
            if (!inputText.empty()) {
                ++shown;
                if (gui.Button("<size=25><color=green>GM发送</color></size>", buttonStyle_, button)) {
                    // The line is copied and the input emptied before posting, so listeners run
                    // with an empty field and anything they write into it stays.
                    const std::string line = inputText;
                    inputText.clear();
                    Post(line);
                }
            }
        }
        // Keeps the close button where the open button stands, after 600. With two buttons the gap
        // is 600 - 100 - 300 = 200, with one it is 350, and with none 500.
        gui.Gap(600 - 100 - static_cast<float>(shown) * kButtonWidth);
        if (gui.Button("<size=30><color=green>调试关</color></size>", buttonStyle_, button)) Close();
        if (gui.Button("<size=30><color=green>清除log</color></size>", buttonStyle_, button))
            tipsText.clear();
        gui.Gap(30);
        // A copy, so the colours set here do not alter the theme's own switch.
        engine::GuiLook toggle = gui.theme.switcher;
        toggle.fontSize = kSwitchFont;
        toggle.textColor = toggle.hoverColor = {0.9f, 0.6f, 1, 1};
        toggle.heldColor = {0.9f, 0.1f, 1, 1};
        // Switching off leaves the receiver registered; CaptureLog discards the lines instead. The
        // label shows the state before this pass's click.
        logCapture = gui.Switch(logCapture, logCapture ? "log已开启" : "log已关闭", toggle);
        gui.Gap(30);
    } else {
        gui.Gap(600);
        if (gui.Button("<size=30><color=green>调试开</color></size>", buttonStyle_, button)) Open();
    }
    // Blank until Update has finished its first half-second sample.
    gui.Caption(fpsText.value_or(""), fpsStyle_);
    gui.CloseRow();
}

// Binds the console's state and methods to names. SetTipsConsole is given 0 for its type here,
// matching the default argument in the class, so the two should change together.
void RegisterTipTypes() {
    using T = PTipCtr;
    const base::Value null;
    engine::ComponentClass<T>("PModule.PTipCtr", "PModule", base::TypeKind::NodeSingleton)
        .Base<PSltMono>()
        .StaticField("maxTextLength", &T::maxTextLength)
        .StaticField("textFontSize", &T::textFontSize)
        .Field("tipsText", &T::tipsText)
        .Field("consoleText", &T::consoleText)
        .Field("isOpen", &T::isOpen)
        .Field("consoleMode", &T::consoleMode)
        .Field("logCapture", &T::logCapture)
        .Field("tipsScroll", &T::tipsScroll)
        .Field("consoleScroll", &T::consoleScroll)
        .Field("inputText", &T::inputText)
        .Field("fpsText", &T::fpsText, false)
        .Field("frameCount", &T::frameCount, false)
        .Field("sampleStart", &T::sampleStart, false)
        .Method("SetTips", &T::SetTips)
        .Params({"msg"})
        .Method("SetTipsConsole", &T::SetTipsConsole, {0})
        .Params({"msg", "type"})
        .Method("ConsoleInput", &T::ConsoleInput)
        .Params({"name", "id", "args"})
        .Method("ConsoleCfg", &T::ConsoleCfg)
        .Params({"name", "id", "args"})
        .Method("CaptureLog", &T::CaptureLog)
        .Params({"message", "stackTrace", "logType"})
        .Method("ForwardLogToNative", &T::ForwardLogToNative)
        .Params({"message", "stackTrace", "logType"});
}

}  // namespace PModule
