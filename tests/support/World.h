#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/Console.h"
#include "engine/object/Engine.h"

namespace test {

// The real-time bound of a flow that exhausts hundreds of retries against a live server: it only
// guards against a hang, and sanitizer builds on a busy machine need minutes for it.
constexpr double kRetryFlowSeconds = 300;

// An engine on a manual clock: each Step advances real time by the frame time and runs one
// frame, so nothing depends on the machine's speed.
class World {
public:
    // With `stillIo`, what waits on the outside world (requests, their time-outs and retries)
    // keeps a clock of its own that Step leaves alone: waits on peers' threads then never run
    // into a time-out, however slow the machine.
    explicit World(bool stillIo = false);
    ~World();

    engine::Engine& Engine() { return *engine_; }
    engine::ManualClock& Clock() { return *clock_; }
    engine::FixedWallClock& Wall() { return *wall_; }

    void Step(double dt = 1.0 / 60.0);
    void Steps(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) Step(dt);
    }
    // Steps frames of `dt` until `done` holds, for work that other threads finish; false when it
    // still does not hold after `seconds` of real time (a deadline, never a measurement). A `dt`
    // of 0 runs frames without moving the clock, so time-outs under test stay where they are.
    bool StepUntil(const std::function<bool()>& done, double seconds = 20, double dt = 1.0 / 60.0);

    // Registers a scene from the text of a template file and loads it: its first root node, or
    // null with the reason in `error`.
    engine::Node* LoadSceneJson(const std::string& json, std::string& error);

    // Errors the engine caught from callbacks and routines.
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    std::shared_ptr<engine::ManualClock> clock_;
    std::shared_ptr<engine::FixedWallClock> wall_;
    std::shared_ptr<engine::ManualClock> io_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> errors_;
};

// Collects console lines while alive.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    std::vector<std::string> Lines() const;
    std::string Text() const;
    void Clear();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
    engine::Console::Sink previous_;
};

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

// Bounds of the limits table overridden while alive, {"name": value} as a settings file gives them;
// the defaults come back at the end.
class ScopedLimits {
public:
    explicit ScopedLimits(base::Dict overrides);
    ~ScopedLimits();
    ScopedLimits(const ScopedLimits&) = delete;
    ScopedLimits& operator=(const ScopedLimits&) = delete;
};

// Writes a file (creating folders) for fixtures.
void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);

}  // namespace test
