/*
 * Collects runs of lines as batches in a state object kept by the engine. AfterCamera makes a
 * camera current and runs the hooks; End then packs the submitted points with the camera,
 * material, pass and matrix in force at that moment. Drawn exposes the batches of the latest frame
 * that ended a run.
 */
#include "engine/render/ImmediateLines.h"

#include <algorithm>
#include <utility>

#include "engine/object/Engine.h"

namespace engine {

namespace {

struct LineState {
    explicit LineState(Engine& e) : engine(e) {}
    Engine& engine;
    std::int64_t drawnFrame = -1;
    std::vector<std::pair<std::uint32_t, std::function<void(Camera&)>>> hooks;
    std::uint32_t nextHook = 0;
    const Camera* camera = nullptr;
    Matrix4 matrix;
    std::vector<Matrix4> saved;
    MaterialPtr material;
    int pass = 0;
    bool open = false;
    std::vector<Vector3> points;
    std::vector<ImmediateLines::Batch> drawn;
    std::uint64_t ended = 0;
};

LineState& State() {
    return Engine::Current().Service<LineState>();
}

}  // namespace

std::uint32_t ImmediateLines::AddCameraHook(std::function<void(Camera&)> hook) {
    LineState& s = State();
    // Ids start at 1, so a hook field still at 0 matches no hook.
    const std::uint32_t id = ++s.nextHook;
    s.hooks.emplace_back(id, std::move(hook));
    return id;
}

void ImmediateLines::RemoveCameraHook(std::uint32_t id) {
    // Hook owners may be destroyed when no engine is current; removal then does nothing.
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    auto& hooks = e->Service<LineState>().hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const auto& h) { return h.first == id; }),
                hooks.end());
}

void ImmediateLines::AfterCamera(Camera& camera) {
    LineState& s = State();
    // A hook may add or remove hooks; those added now run from the next camera on.
    auto hooks = s.hooks;
    s.camera = &camera;
    for (auto& [id, hook] : hooks) {
        // The copied list can still hold a hook that an earlier one has just removed, and whose
        // captured object may be gone, so the live list is asked before each call.
        const bool still =
            std::any_of(s.hooks.begin(), s.hooks.end(), [id = id](const auto& h) { return h.first == id; });
        if (still && hook) hook(camera);
    }
    s.camera = nullptr;
    // Drops an unfinished run and unmatched PushMatrix calls, so one camera's hooks cannot affect
    // the next. The material and pass carry over.
    s.open = false;
    s.saved.clear();
    s.matrix = Matrix4::identity;
}

void ImmediateLines::PushMatrix() {
    LineState& s = State();
    s.saved.push_back(s.matrix);
}

void ImmediateLines::PopMatrix() {
    LineState& s = State();
    if (s.saved.empty()) return;
    s.matrix = s.saved.back();
    s.saved.pop_back();
}

bool ImmediateLines::SetPass(const MaterialPtr& material, int pass) {
    if (!material) return false;
    LineState& s = State();
    s.material = material;
    s.pass = pass;
    return true;
}

void ImmediateLines::BeginLines() {
    LineState& s = State();
    s.open = true;
    s.points.clear();
}

void ImmediateLines::Vertex(const Vector3& point) {
    LineState& s = State();
    if (s.open) s.points.push_back(point);
}

void ImmediateLines::End() {
    LineState& s = State();
    if (!s.open) return;
    s.open = false;
    // Five points become four, which is two lines.
    if (s.points.size() % 2 != 0) s.points.pop_back();
    // Only the latest frame's lines are kept.
    const std::int64_t frame = s.engine.GetTime().frames;
    // Old batches go at the first End of a new frame, so they remain readable through frames that
    // draw no lines.
    if (frame != s.drawnFrame) s.drawn.clear();
    s.drawnFrame = frame;
    Batch b;
    b.camera = s.camera;
    b.material = s.material;
    b.pass = s.pass;
    b.matrix = s.matrix;
    b.points = std::move(s.points);
    s.points.clear();
    s.drawn.push_back(std::move(b));
    // Runs without points count too, and ClearDrawn leaves this total alone.
    ++s.ended;
}

const std::vector<ImmediateLines::Batch>& ImmediateLines::Drawn() {
    return State().drawn;
}

std::uint64_t ImmediateLines::BatchesEnded() {
    return State().ended;
}

void ImmediateLines::ClearDrawn() {
    State().drawn.clear();
}

}  // namespace engine
