/*
 * Turns scene templates into operations that end in a later frame. Both load calls of the loader
 * lead to State::Start, which stamps an operation with its start and due frames and queues it. A
 * frame hook that runs after the update pass moves the due operations off the queue and finishes
 * them: the scene is built, the done flag is set, then the listeners run. Waiting routines and
 * progress queries only read the fields that Start and Finish write.
 */
#include "engine/object/SceneLoading.h"

#include <algorithm>
#include <exception>

#include "base/Bind.h"
#include "engine/object/Engine.h"

namespace engine {

namespace {

std::int64_t FrameNumber(const Engine& e) {
    return e.GetTime().frames;
}

}  // namespace

// Held by a shared pointer so that the frame hook can refer to it weakly.
struct SceneLoader::State {
    Engine* engine = nullptr;
    std::uint32_t hook = 0;
    // Read once per operation, in Start; a change leaves the due frames of queued operations as
    // they are.
    int latency = 1;
    std::vector<SceneOperationPtr> pending;

    SceneOperationPtr Start(std::string name, NodeTemplatePtr scene, SceneLoadMode mode) {
        auto op = std::make_shared<SceneOperation>();
        op->name_ = std::move(name);
        op->template_ = std::move(scene);
        op->mode_ = mode;
        op->startFrame_ = FrameNumber(*engine);
        // With a latency of 3, an operation started in frame 10 is due in frame 13.
        op->dueFrame_ = op->startFrame_ + latency;
        pending.push_back(op);
        return op;
    }

    // When no scene comes back the handle stays 0, and the operation still becomes done, so
    // waiters go on and GetScene gives null.
    void Finish(const SceneOperationPtr& op) {
        if (Scene* s = engine->LoadSceneTemplate(op->template_, op->mode_)) op->sceneHandle_ = s->GetHandle();
        op->template_.reset();
        op->done_ = true;
        // Listeners run from a local list, since a callback may call RemoveCompleted on this
        // operation. The done flag is already set, so a callback added meanwhile runs at once and
        // is not stored.
        auto listeners = std::move(op->listeners_);
        op->listeners_.clear();
        for (auto& [id, f] : listeners) {
            try {
                if (f) f(*op);
            } catch (const std::exception& e) {
                // A listener that throws is reported, and those after it still run.
                engine->ReportError("scene load completion", e.what());
            }
        }
    }

    void Frame() {
        if (pending.empty()) return;
        const std::int64_t now = FrameNumber(*engine);
        // Due operations leave the queue before the first one is finished, because a listener may
        // start another load and so append to `pending`. Such a load is due in a later frame at
        // the earliest.
        std::vector<SceneOperationPtr> due;
        std::erase_if(pending, [&](const SceneOperationPtr& op) {
            if (op->dueFrame_ > now) return false;
            due.push_back(op);
            return true;
        });
        for (const auto& op : due) Finish(op);
    }
};

float SceneOperation::Progress() const {
    if (done_) return 1;
    auto* e = Engine::CurrentOrNull();
    if (!e || dueFrame_ <= startFrame_) return 0;
    double f =
        static_cast<double>(FrameNumber(*e) - startFrame_) / static_cast<double>(dueFrame_ - startFrame_);
    // Started in frame 10 and due in 14, it gives 0.5 in frame 12. In frame 14, before the hook
    // has run, the ratio is 1 but the cap holds it at 0.9, so 1 is reported only once the
    // operation is done.
    return static_cast<float>(std::clamp(f, 0.0, 0.9));
}

// Looks the scene up by handle on each call instead of keeping a pointer, so a scene unloaded
// since then gives null.
Scene* SceneOperation::GetScene() const {
    auto* e = Engine::CurrentOrNull();
    if (!e || !sceneHandle_) return nullptr;
    for (Scene* s : e->LoadedScenes())
        if (s->GetHandle() == sceneHandle_ && s->IsLoaded()) return s;
    return nullptr;
}

std::uint32_t SceneOperation::OnCompleted(std::function<void(SceneOperation&)> f) {
    const std::uint32_t id = ++nextListener_;
    if (done_) {
        // The id returned here was never stored, so RemoveCompleted gives false for it.
        if (f) f(*this);
        return id;
    }
    listeners_.emplace_back(id, std::move(f));
    return id;
}

bool SceneOperation::RemoveCompleted(std::uint32_t id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->first == id) {
            listeners_.erase(it);
            return true;
        }
    return false;
}

bool SceneOperation::Awaiter::await_suspend(Routine::Handle h) const {
    // The condition holds its own shared pointer, which keeps the operation alive while the
    // routine waits, even if the caller drops its own.
    return WaitUntil([op = op] { return op->done_; }).await_suspend(h);
}

// If the loader gives null because there is no template, nothing is remembered and the next call
// tries again.
SceneOperationPtr SceneInstance::ActivateAsync() {
    if (!activation_)
        activation_ = Engine::Current().Service<SceneLoader>().LoadTemplateAsync(scene_, mode_, name_);
    return activation_;
}

SceneLoader::SceneLoader(Engine& engine) : state_(std::make_shared<State>()) {
    state_->engine = &engine;
    std::weak_ptr<State> weak = state_;
    state_->hook = engine.AddFrameHook(FramePhase::AfterUpdate, [weak] {
        // The lock keeps the state alive for the whole pass, even if a listener destroys the
        // loader.
        if (auto s = weak.lock()) s->Frame();
    });
}

SceneLoader::~SceneLoader() {
    // Goes through the engine pointer, so the engine must still exist when the loader is
    // destroyed.
    state_->engine->RemoveFrameHook(state_->hook);
}

SceneOperationPtr SceneLoader::LoadAsync(std::string_view name, SceneLoadMode mode, std::string* error) {
    // The name is looked up now, not in the due frame, so an unknown scene fails at the call.
    NodeTemplatePtr scene = state_->engine->FindScene(name);
    if (!scene) {
        if (error) *error = "scene '" + std::string(name) + "' is not in the build";
        return nullptr;
    }
    return state_->Start(std::string(name), std::move(scene), mode);
}

SceneOperationPtr SceneLoader::LoadTemplateAsync(NodeTemplatePtr scene, SceneLoadMode mode,
                                                 const std::string& fallbackName) {
    if (!scene) return nullptr;
    std::string name = scene->name.empty() ? fallbackName : scene->name;
    if (scene->name.empty()) {
        // The template is shared and const, so the name goes into a copy.
        auto named = std::make_shared<NodeTemplate>(*scene);
        named->name = name;
        scene = std::move(named);
    }
    return state_->Start(std::move(name), std::move(scene), mode);
}

void SceneLoader::SetLatencyFrames(int frames) {
    // Zero and negative counts become 1, which keeps the due frame after the start frame.
    state_->latency = std::max(1, frames);
}

std::size_t SceneLoader::PendingCount() const {
    return state_->pending.size();
}

void RegisterSceneLoadingTypes() {
    base::RegisterEnum<SceneLoadMode>("engine.SceneLoadMode", {{"Single", 0}, {"Additive", 1}}, "engine");
    base::ClassBuilder<SceneOperation>("engine.SceneOperation", base::TypeKind::Plain, "engine")
        .Base<base::Object>()
        .NoFactory()
        .Property("isDone", &SceneOperation::IsDone)
        .Property("progress", &SceneOperation::Progress)
        .Property("sceneName", [](SceneOperation& o) { return o.SceneName(); });
    base::ClassBuilder<SceneInstance>("engine.SceneInstance", base::TypeKind::Plain, "engine")
        .Base<base::Object>()
        .NoFactory()
        .Property("sceneName", [](SceneInstance& s) { return s.SceneName(); })
        .Method("ActivateAsync", &SceneInstance::ActivateAsync);
    base::ClassBuilder<SceneLoader>("engine.SceneLoader", base::TypeKind::Static, "engine")
        .Static("LoadSceneAsync",
                [](std::string sceneName, SceneLoadMode mode) {
                    // Without a mode argument the default 0 selects Single.
                    return Engine::Current().Service<SceneLoader>().LoadAsync(sceneName, mode);
                },
                {base::Value(0)})
        .Params({"sceneName", "mode"});
}

}  // namespace engine
