#pragma once

// Asynchronous scene loads: a scene operation finishes in a later frame, reports its progress
// and tells its listeners; a scene instance is a catalog scene loaded but not yet activated.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "engine/object/Routine.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneFormat.h"

namespace engine {

class Engine;
class SceneLoader;

// One scene being built: done in a later frame, when the scene replaces (single mode) or joins
// (additive) the loaded scenes. Routines wait for it with `co_await *operation`.
class SceneOperation : public base::Object {
public:
    bool IsDone() const { return done_; }
    // 0 when it starts, 1 when it is done.
    float Progress() const;
    // The scene it built, while that scene is loaded (null before).
    Scene* GetScene() const;
    const std::string& SceneName() const { return name_; }
    // Calls `f` once when the operation is done (at once when it is); ids start at 1.
    std::uint32_t OnCompleted(std::function<void(SceneOperation&)> f);
    bool RemoveCompleted(std::uint32_t id);

    struct Awaiter {
        std::shared_ptr<SceneOperation> op;
        bool await_ready() const { return !op || op->done_; }
        bool await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() {
        return Awaiter{std::static_pointer_cast<SceneOperation>(shared_from_this())};
    }

private:
    friend class SceneLoader;
    std::string name_;
    NodeTemplatePtr template_;
    SceneLoadMode mode_ = SceneLoadMode::Single;
    std::int64_t startFrame_ = 0;
    std::int64_t dueFrame_ = 0;
    bool done_ = false;
    int sceneHandle_ = 0;
    std::vector<std::pair<std::uint32_t, std::function<void(SceneOperation&)>>> listeners_;
    std::uint32_t nextListener_ = 0;
};
using SceneOperationPtr = std::shared_ptr<SceneOperation>;

// A catalog scene that is loaded and waits to be activated. It keeps its own copy of the scene
// file, so releasing the load handle before or after activation never unloads the scene.
class SceneInstance : public base::Object {
public:
    SceneInstance(std::string name, NodeTemplatePtr scene, SceneLoadMode mode)
        : name_(std::move(name)), scene_(std::move(scene)), mode_(mode) {}
    const std::string& SceneName() const { return name_; }
    // Starts building the scene (once; later calls give the same operation).
    SceneOperationPtr ActivateAsync();
    // The scene once activated and built.
    Scene* GetScene() const { return activation_ ? activation_->GetScene() : nullptr; }

private:
    std::string name_;
    NodeTemplatePtr scene_;
    SceneLoadMode mode_;
    SceneOperationPtr activation_;
};
using SceneInstancePtr = std::shared_ptr<SceneInstance>;

// Builds scenes in a later frame (an engine service): the build's registered scenes by name and
// catalog scenes from their files. Operations finish a set number of frames after they start,
// in the order they started, after the update pass.
class SceneLoader {
public:
    explicit SceneLoader(Engine& engine);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // The registered scene `name`; null with the reason in `error` when there is none.
    SceneOperationPtr LoadAsync(std::string_view name, SceneLoadMode mode, std::string* error = nullptr);
    // A scene from its file, under the name the file declares (else `fallbackName`).
    SceneOperationPtr LoadTemplateAsync(NodeTemplatePtr scene, SceneLoadMode mode,
                                        const std::string& fallbackName);
    // Frames between the start of an operation and its end (at least 1).
    void SetLatencyFrames(int frames);
    std::size_t PendingCount() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

void RegisterSceneLoadingTypes();

}  // namespace engine
