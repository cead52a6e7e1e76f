/*
 * Runs the demo's steps one after another as a single routine and prints their output. Start puts
 * a component on a node that outlives scene changes and starts RunSteps on it; RunSteps walks the
 * list from Steps, awaits each routine, and turns an exception into a counted failure so that the
 * next step still runs. The steps share one Context, which prints lines and progress bars, counts
 * failures and keeps objects alive. At the end the kept objects are released, the caller's Outcome
 * is filled in and the engine is asked to quit.
 */
#include "Demo.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/object/Component.h"
#include "engine/object/Node.h"

namespace player::demo {

// Each capability has its step in a file of its own (Demo<Area>.cpp) and its line here, in the
// order a new user should meet them.

engine::Routine LoginStep(Context& ctx);
engine::Routine DemoRes(Context& ctx);
engine::Routine DemoPreload(Context& ctx);
engine::Routine RunUiDemo(Context& ctx);
engine::Routine HttpStep(Context& ctx);
engine::Routine UpdateStep(Context& ctx);
engine::Routine DemoSocket(Context& ctx);
engine::Routine DemoKcp(Context& ctx);
engine::Routine DemoHotFix(Context& ctx);
engine::Routine LuaStep(Context& ctx);
engine::Routine DemoNodes(Context& ctx);
engine::Routine DemoPanels(Context& ctx);
engine::Routine NativeStep(Context& ctx);
engine::Routine ActionStep(Context& ctx);
engine::Routine VideoStep(Context& ctx);
engine::Routine CameraStep(Context& ctx);
engine::Routine MapStep(Context& ctx);
engine::Routine StartupStep(Context& ctx);
engine::Routine UiHelperStep(Context& ctx);
engine::Routine ListStep(Context& ctx);
engine::Routine DemoAnimPack(Context& ctx);
engine::Routine MaskImageStep(Context& ctx);
engine::Routine ScreenFitStep(Context& ctx);
engine::Routine TextStep(Context& ctx);
engine::Routine CaptureStep(Context& ctx);

const std::vector<Step>& Steps() {
    // Built at the first call and kept for the whole run, so RunSteps can hold a reference to an
    // entry while a step is suspended. The order matters beyond presentation, because later steps
    // may read what earlier ones left in Shared.
    static const std::vector<Step> steps = {
        {"login: settings, tracks, the policy box, the basic labels, skippable labels in the background, "
         "Main",
         LoginStep},
        {"resources: quality, catalog and packaged store", DemoRes},
        {"preloading a label, a node template and a catalog scene", DemoPreload},
        {"Lua: the game's state, Main and the framework's calls into Lua", LuaStep},
        {"node bundles, sound, animator frame events and the screen layout", DemoNodes},
        {"panels: a Lua-bound panel, a covering tip box answered by a tap, the policy box", DemoPanels},
        {"UI elements, run-time atlas and touches", RunUiDemo},
        {"UI helpers: an extended button bound from Lua, a sliced bar, a tip box", UiHelperStep},
        {"screen fit: an aligned panel and an attached button on a notched phone, a countdown, a fitted row",
         ScreenFitStep},
        {"texts: underlined links clicked, an underline by copy, a title on a circle, a picture", TextStep},
        {"capture: a screenshot of a panel and a bar, and a blurred capture taken before the panel goes",
         CaptureStep},
        {"actions: a sequence and a count run from Lua", ActionStep},
        {"animation pack: a queue set from Lua plays a move, a cancelled delay, a guide button, a text and a "
         "sound",
         DemoAnimPack},
        {"video: a Theora clip on the UI camera's far plane, its time and its end", VideoStep},
        {"cameras: gestures, the prime camera and the map camera", CameraStep},
        {"map: a hexagon grid drawn from above, and block files parsed on workers reaching a Lua listener",
         MapStep},
        {"lists: a 10,000-item Lua list dragged with inertia, an insert mid-drag, a slider near zero",
         ListStep},
        {"mask images: a rounded rect-mask image, a polygon chart and a soft-masked picture", MaskImageStep},
        {"HTTP: server addresses, location look-up, signed request, web sprite", HttpStep},
        {"content update: the remote catalog and a label download", UpdateStep},
        {"hot fix: extraction, store check, background update and the next start", DemoHotFix},
        {"sockets: frames with the game server over TCP", DemoSocket},
        {"UDP datagrams and a KCP connection", DemoKcp},
        {"start-up and restart: the game run, then the login scene anew", StartupStep},
        {"native bridges", NativeStep},
    };
    return steps;
}

// An open bar has no newline yet, so it is closed first or this text would run on from it.
// Forgetting lastBar_ lets the same bar be drawn again below the new line.
void Context::Say(std::string_view line) {
    EndBar();
    lastBar_.clear();
    std::printf("  %.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stdout);
}

void Context::Progress(std::string_view label, double fraction) {
    // A total of zero can make the caller's division NaN, which clamp would let through to the
    // integer conversions below.
    if (!std::isfinite(fraction)) fraction = 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    const int width = 30;
    const int filled = static_cast<int>(std::lround(fraction * width));
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(width - filled), '.');
    const int percent = static_cast<int>(std::lround(fraction * 100));
    std::string line = std::string(label) + " [" + bar + "] " + std::to_string(percent);
    // Compares what would be shown, not the fraction: 0.421 and 0.424 both give 13 marks and 42
    // percent, so the second call prints nothing.
    if (line == lastBar_) return;
    lastBar_ = std::move(line);
    if (isatty(STDOUT_FILENO)) {
        std::printf("\r  %.*s [%s] %3d%%", static_cast<int>(label.size()), label.data(), bar.c_str(),
                    percent);
        barOpen_ = true;
        if (fraction >= 1.0) EndBar();
    } else {
        // Truncated, so 0.42 falls in tenth 4 and 0.99 still in tenth 9; only a full bar reaches
        // 10. A log thus gets one line per tenth instead of one per percent.
        const int tenth = static_cast<int>(fraction * 10);
        if (tenth == lastTenth_) return;
        lastTenth_ = tenth;
        std::printf("  %.*s [%s] %3d%%\n", static_cast<int>(label.size()), label.data(), bar.c_str(),
                    percent);
    }
    // No tenth is ever -1, so the next bar in the same step prints from its first call.
    if (fraction >= 1.0) lastTenth_ = -1;
    std::fflush(stdout);
}

void Context::EndBar() {
    if (!barOpen_) return;
    std::printf("\n");
    barOpen_ = false;
}

void Context::BeginStep(std::string_view name) {
    EndBar();
    step_ = name;
    lastTenth_ = -1;
    std::printf("demo: %.*s\n", static_cast<int>(name.size()), name.data());
    std::fflush(stdout);
}

// Only records and prints the failure. It does not stop the step, which has to return by itself if
// it cannot go on.
void Context::Fail(std::string_view why) {
    ++failures_;
    Say(std::string("FAILED: ") + std::string(why));
}

// Popping from the back fixes the order, newest first, so something kept later may still use what
// was kept before it.
void Context::ReleaseAll() {
    while (!kept_.empty()) kept_.pop_back();
}

namespace {

class DemoRunner : public engine::Component {
public:
    std::shared_ptr<Context> ctx;
};

// The routine's own copy of the shared pointer keeps the Context alive across suspensions. The
// engine and the outcome are plain pointers, so both must outlive the routine.
engine::Routine RunSteps(std::shared_ptr<Context> ctx, engine::Engine* engine, Outcome* outcome) {
    for (const Step& step : Steps()) {
        ctx->BeginStep(step.name);
        // Set before the step runs, so a caller that stops waiting can tell which step was under
        // way.
        outcome->step = step.name;
        std::string error;
        try {
            co_await step.run(*ctx);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!error.empty()) ctx->Fail(error);
    }
    // Kept objects such as servers go while the engine is still running, before the outcome reads
    // as done.
    ctx->ReleaseAll();
    outcome->status = ctx->Failures() == 0 ? 0 : 1;
    outcome->done = true;
    std::printf("demo: done%s\n", ctx->Failures() == 0 ? "" : ", with failures");
    std::fflush(stdout);
    engine->RequestQuit();
}

}  // namespace

// The outcome is reset here and written again from later frames, so the caller must keep it in
// place until done is set.
void Start(engine::Engine& engine, const std::string& content, const std::string& data, Outcome& outcome) {
    outcome = Outcome{};
    auto node = engine::Node::Create("Demo");
    node->KeepAcrossScenes();
    auto runner = node->AddComponent<DemoRunner>();
    runner->ctx = std::make_shared<Context>(engine, content, data);
    runner->StartRoutine(RunSteps(runner->ctx, &engine, &outcome));
}

}  // namespace player::demo
