#pragma once

// The bundled demo: a list of steps, each a routine that shows one capability end to end and
// prints a few lines. `pmodule --demo` runs them in order on the first scene, then quits.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Player.h"
#include "base/Value.h"
#include "core/PDebug.h"
#include "engine/device/Console.h"
#include "engine/object/Engine.h"
#include "engine/object/Routine.h"

namespace player::demo {

class Context {
public:
    Context(engine::Engine& engine, std::string content, std::string data)
        : engine_(engine), content_(std::move(content)), data_(std::move(data)) {}

    engine::Engine& Engine() const { return engine_; }
    const std::string& ContentDir() const { return content_; }
    const std::string& DataDir() const { return data_; }

    // One line of the demo's output on standard output, under the current step.
    void Say(std::string_view line);
    // A progress bar on one line: redrawn in place on a terminal, printed at each tenth otherwise.
    void Progress(std::string_view label, double fraction);
    // Values earlier steps leave for later ones (a server's address, say).
    base::Dict& Shared() { return shared_; }
    // Keeps something alive (a server) until the demo ends; released in reverse order.
    void Keep(std::shared_ptr<void> thing) { kept_.push_back(std::move(thing)); }
    void ReleaseAll();

    void BeginStep(std::string_view name);
    const std::string& StepName() const { return step_; }
    // Seconds of the engine's I/O clock, which keeps the wall clock when frames have a fixed
    // time: what a step waits on the outside world is timed by it.
    double IoNow() const { return engine_.IoSinceStart(); }
    // A test that holds once `seconds` of that clock have passed from now.
    std::function<bool()> Deadline(double seconds) const {
        const double until = IoNow() + seconds;
        return [this, until] { return IoNow() > until; };
    }
    int Failures() const { return failures_; }
    // A step that could not show what it should says so; the demo goes on and exits non-zero.
    void Fail(std::string_view why);

private:
    void EndBar();

    engine::Engine& engine_;
    std::string content_, data_;
    std::string step_;
    base::Dict shared_;
    std::vector<std::shared_ptr<void>> kept_;
    int failures_ = 0;
    int lastTenth_ = -1;
    std::string lastBar_;  // the bar last drawn, so that a repeated one is drawn once
    bool barOpen_ = false;
};

struct Step {
    const char* name;
    std::function<engine::Routine(Context&)> run;
};

// The steps, in the order they run.
const std::vector<Step>& Steps();

using Outcome = player::DemoOutcome;
// The console lines written while `f` runs, at the full log level: the framework's log and the
// scripts' print.
template <class F>
std::vector<std::string> LinesDuring(F&& f) {
    using PModule::PDebuger::PDebug;
    std::vector<std::string> lines;
    auto previous = engine::Console::SetSink([&lines](std::string_view line) { lines.emplace_back(line); });
    const auto level = PDebug::GetDebugLevel();
    PDebug::SetDebugLevel(PModule::PDebuger::DebugLevel::Log);
    f();
    PDebug::SetDebugLevel(level);
    engine::Console::SetSink(std::move(previous));
    return lines;
}

// A log line without its time stamp and colour tags.
inline std::string Plain(std::string line) {
    const auto stamp = line.find("] ");
    if (line.rfind("[", 0) == 0 || line.rfind("<color", 0) == 0)
        if (stamp != std::string::npos) line = line.substr(stamp + 2);
    return line;
}

// Starts the demo on a node of its own; when the last step ends it asks the engine to quit.
void Start(engine::Engine& engine, const std::string& content, const std::string& data, Outcome& outcome);

}  // namespace player::demo
