/*
 * Test support around the engine: World drives it on hand-moved clocks, and small scope objects
 * capture console lines, own a folder or override limits until they are destroyed. A step moves
 * the clock and then runs one frame, so time passes for the engine when a test says so. Errors
 * caught in callbacks collect in the world instead of ending the test.
 */
#include "support/World.h"
#include "engine/EngineTypes.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "base/Limits.h"
#include "engine/object/TypeBinding.h"

namespace test {

World::World(bool stillIo)
    : clock_(std::make_shared<engine::ManualClock>()),
      wall_(std::make_shared<engine::FixedWallClock>(1767225600000LL /* 2026-01-01 UTC */, 0)),
      io_(stillIo ? std::make_shared<engine::ManualClock>() : nullptr) {
    engine::RegisterEngineTypes();
    engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{clock_, wall_, io_});
    engine_->SetErrorHandler([this](std::string_view where, std::string_view what) {
        errors_.push_back(std::string(where) + ": " + std::string(what));
    });
}

World::~World() {
    // The engine goes first, by hand: its error handler writes to errors_, which is declared after
    // engine_ and would otherwise be destroyed before it. An error reported during teardown still
    // lands in a live vector this way.
    engine_.reset();
}

engine::Node* World::LoadSceneJson(const std::string& json, std::string& error) {
    auto tpl = std::make_shared<engine::NodeTemplate>();
    if (!engine::ParseNodeTemplate(json, *tpl, error)) return nullptr;
    engine_->RegisterScene(tpl->name, tpl);
    if (!engine_->LoadScene(tpl->name)) {
        error = "the scene " + tpl->name + " does not load";
        return nullptr;
    }
    // A scene without nodes does load, so this is a third way to get null, beside a text that does
    // not parse and a scene that does not load; each fills `error`.
    const auto& roots = engine_->GetActiveScene()->GetRootNodes();
    if (roots.empty()) error = "the scene has no nodes";
    return roots.empty() ? nullptr : roots.front();
}

void World::Step(double dt) {
    clock_->Advance(dt);
    engine_->RunFrame(dt);
}

// The condition is tested before the first step, so one that already holds runs no frame. The
// deadline is looked at between frames and cannot interrupt a frame that blocks.
bool World::StepUntil(const std::function<bool()>& done, double seconds, double dt) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Step(dt);
        std::this_thread::yield();
    }
    return true;
}

struct ConsoleCapture::Impl {
    mutable std::mutex mu;
    std::vector<std::string> lines;
};

ConsoleCapture::ConsoleCapture() : impl_(std::make_shared<Impl>()) {
    auto impl = impl_;
    // The sink holds its own share of the buffer, so a line arriving from another thread while the
    // capture is being destroyed still has a mutex and a vector to go to.
    previous_ = engine::Console::SetSink([impl](std::string_view line) {
        std::lock_guard lock(impl->mu);
        impl->lines.emplace_back(line);
    });
}

ConsoleCapture::~ConsoleCapture() {
    engine::Console::SetSink(std::move(previous_));
}

std::vector<std::string> ConsoleCapture::Lines() const {
    std::lock_guard lock(impl_->mu);
    return impl_->lines;
}

std::string ConsoleCapture::Text() const {
    std::string s;
    // Lines() takes the lock and returns a copy; locking here as well would deadlock, since the
    // mutex is not recursive.
    for (auto& l : Lines()) s += l + "\n";
    return s;
}

void ConsoleCapture::Clear() {
    std::lock_guard lock(impl_->mu);
    impl_->lines.clear();
}

TempDir::TempDir() {
    static std::atomic<int> n{0};
    auto base = std::filesystem::temp_directory_path() /
                ("pmodule-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // The process id and counter keep concurrent folders apart, but ids get reused, so leftovers
    // under the same name are cleared.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    path_ = base.string();
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may leave read-only files behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

ScopedLimits::ScopedLimits(base::Dict overrides) {
    auto unknown = base::ApplyLimits(std::make_shared<base::Dict>(std::move(overrides)));
    if (!unknown.empty()) throw std::invalid_argument("no such limit: " + unknown.front());
}

ScopedLimits::~ScopedLimits() {
    base::ApplyLimits(nullptr);
}

void WriteFile(const std::string& path, const std::string& content) {
    std::filesystem::path p(path);
    // A bare file name has an empty parent path, for which there is no folder to create.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + path);
    f << content;
}

// A file that cannot be opened reads as an empty string, whereas WriteFile throws.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace test
