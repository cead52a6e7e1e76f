#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <utility>
#include <vector>

#include "base/Value.h"
#include "engine/device/NameResolver.h"
#include "engine/device/NativeHost.h"
#include "engine/device/Pinger.h"
#include "engine/device/PlayerPrefs.h"
#include "engine/device/Vibrator.h"
#include "engine/object/Application.h"
#include "engine/object/Clock.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/object/Routine.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneFormat.h"
#include "engine/object/Signal.h"

namespace engine {

class AssetSystem;
class WebTransport;

struct Time {
    double scaledSinceStart = 0;  // scaled seconds since start
    double unscaledSinceStart = 0;
    double realSinceStart = 0;  // from the real-time clock
    double fixedSinceStart = 0;
    float frameDelta = 0;  // scaled; the fixed step inside fixed updates
    float unscaledFrameDelta = 0;
    float timeScale = 1;
    float fixedStep = 0.02f;
    float fixedCatchUpCap = 1.0f / 3.0f;  // fixed steps per frame are capped by this much time
    std::int64_t frames = 0;
    bool inFixedStep = false;
};

enum class FramePhase { BeforeUpdate, AfterUpdate, AfterLateUpdate, EndOfFrame };

// Scene nodes are touched on the main thread only: creating, adding to or destroying them
// elsewhere raises this error and does nothing.
class ThreadError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct EngineOptions {
    std::shared_ptr<Clock> clock;          // real time; a system clock when null
    std::shared_ptr<WallClock> wallClock;  // calendar time; the system's when null
    // What waits on the outside world (HTTP, sockets, KCP, downloads, their retries); the
    // real-time clock when null. A player with a fixed frame time keeps the system's here.
    std::shared_ptr<Clock> ioClock = nullptr;
};

// The platform stand-in: owns scenes and nodes, runs the frame, keeps time and the
// application's facts. One engine is current at a time; components reach it through Current().
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // The thread that made the engine.
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
    // Throws ThreadError naming `what` off the main thread (of the current engine, when there
    // is one).
    static void RequireMainThread(std::string_view what);

    // One frame: start pass, fixed steps by accumulated time, updates, routines waiting for a
    // frame, seconds or a condition, late updates, end-of-frame waits, deferred destruction.
    // `dt` is the unscaled frame time in seconds.
    void RunFrame(double dt);
    bool InFrame() const { return inFrame_; }

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Clock& GetClock() const { return *clock_; }
    const std::shared_ptr<Clock>& ClockShared() const { return clock_; }
    // The clock of time-outs and waits on the outside world (the real-time clock unless the
    // options gave another), and its seconds since the engine started.
    Clock& IoClock() const { return *ioClock_; }
    const std::shared_ptr<Clock>& IoClockShared() const { return ioClock_; }
    double IoSinceStart() const { return ioClock_->Now() - startIo_; }
    WallClock& GetWallClock() const { return *wallClock_; }
    void SetWallClock(std::shared_ptr<WallClock> c) { wallClock_ = std::move(c); }

    ApplicationInfo& Application() { return app_; }
    DeviceInfo& Device() { return device_; }
    ScreenInfo& Screen() { return screen_; }
    Vibrator& Vibration() { return vibrator_; }
    // The phone's native part: its classes, the messages it sends to nodes (delivered before
    // each frame's updates), its pop-ups and its URL opener.
    NativeHost& Native() { return *native_; }
    // Echoes and name look-ups; the system's unless replaced (tests script their own).
    Pinger& GetPinger();
    void SetPinger(std::shared_ptr<Pinger> p) { pinger_ = std::move(p); }
    NameResolver& Resolver();
    void SetResolver(std::shared_ptr<NameResolver> r) { resolver_ = std::move(r); }
    PlayerPrefs& Prefs() { return prefs_; }
    // The deployment's settings (the settings file of the content folder). Taking them applies
    // their "limits" overrides (base/Limits.h); a name it does not know is reported.
    const base::DictPtr& Settings() const { return settings_; }
    void SetSettings(base::DictPtr s);

    // Scenes.
    void RegisterScene(std::string name, NodeTemplatePtr scene);
    // Registers every scene file ("*.json") of a folder under the name it declares.
    bool RegisterScenesFromFolder(const std::string& folder, std::string& error);
    bool HasScene(std::string_view name) const;
    // The registered scene file of that name, or null.
    NodeTemplatePtr FindScene(std::string_view name) const;
    // Loads a registered scene. Single mode destroys the active scene's nodes (survivors
    // stay) and makes the new scene active. False with a message when the name is unknown.
    bool LoadScene(std::string_view name, SceneLoadMode mode = SceneLoadMode::Single);
    // Builds a scene from its file under the name the file declares; the loaded scene.
    Scene* LoadSceneTemplate(const NodeTemplatePtr& scene, SceneLoadMode mode);
    Scene* GetActiveScene() const { return activeScene_; }
    bool SetActiveScene(Scene* scene);
    // The scene that holds the nodes that survive scene loads.
    Scene* SurvivorScene() const { return survivors_.get(); }
    std::vector<Scene*> LoadedScenes() const;
    Signal<Scene*, SceneLoadMode>& SceneLoaded() { return sceneLoaded_; }
    Signal<Scene*>& SceneUnloaded() { return sceneUnloaded_; }
    Signal<Scene*, Scene*>& ActiveSceneChanged() { return activeSceneChanged_; }
    // Every live node of every loaded scene, in scene then hierarchy order, inactive included.
    std::vector<Node*> AllNodes() const;

    // Instantiates a node template under `parent` (null: a root of the active scene).
    std::shared_ptr<Node> Instantiate(const NodeDesc& desc, Node* parent);
    // Deep copy of a node with its components (registered fields copied) and children.
    std::shared_ptr<Node> Clone(Node* original, Node* parent, bool worldPositionStays = false);

    // Destruction. Deferred: the object stays in place until the end of the frame.
    void Destroy(Object* obj);
    // Immediate: detached, and the destroy callbacks of the whole subtree run now.
    void DestroyImmediate(Object* obj);

    // Application events, sent to the components of active nodes.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // The application-quit callbacks of the live components; once.
    void NotifyQuit();
    // Quit callbacks (unless already notified), preferences saved, every node destroyed. Runs once.
    void Shutdown();
    bool IsShutDown() const { return shutDown_; }

    // Errors from callbacks and routines: logged, then the frame goes on.
    void ReportError(std::string_view where, std::string_view what);
    using ErrorHandler = std::function<void(std::string_view where, std::string_view what)>;
    void SetErrorHandler(ErrorHandler h) { errorHandler_ = std::move(h); }

    // The HTTP transport, made at first use; it is pumped before the updates.
    WebTransport& Web() { return *WebShared(); }
    const std::shared_ptr<WebTransport>& WebShared();

    // Called once at shutdown, before the task pool stops (transports close their transfers).
    void AddShutdownHook(std::function<void()> f) { shutdownHooks_.push_back(std::move(f)); }

    // Hooks for engine services that run once per frame (transports, drawing).
    std::uint32_t AddFrameHook(FramePhase phase, std::function<void()> f);
    void RemoveFrameHook(std::uint32_t id);

    // Catalogs, bundles, the packaged store and the build's scene list (a service).
    AssetSystem& Assets();

    // Services of the engine (input, physics, the UI) made on first use, as T(Engine&), and
    // dropped with the engine after its shutdown, newest first.
    template <class T>
    T& Service() {
        // By the type record's address first: a hot path, and names compare only on a miss.
        const std::type_index want(typeid(T));
        for (auto& [type, ptr] : services_)
            if (type.name() == want.name()) return *static_cast<T*>(ptr.get());
        for (auto& [type, ptr] : services_)
            if (type == want) return *static_cast<T*>(ptr.get());
        auto made = std::make_shared<T>(*this);
        T& ref = *made;
        services_.emplace_back(std::type_index(typeid(T)), std::move(made));
        return ref;
    }

    // Routine waits (used by the awaitables).
    void AddWait(const std::shared_ptr<RoutineState>& s, WaitKind kind, double target = 0,
                 std::function<bool()> pred = {});

private:
    friend class Node;
    friend class Component;
    friend struct RoutineState;

    // A per-frame list keeps beside each component the function a walk calls, null while the
    // call is not due (not started, or the callback is left out), so a walk touches a component
    // only inside its own callback.
    struct Entry {
        Component* c;
        FrameCalls::Fn call;
    };
    struct List {
        std::vector<Entry> items;
        std::size_t holes = 0;
        std::size_t due = 0;  // entries whose callback a walk makes
        int iterating = 0;
        void Add(Component* c, int& slot, FrameCalls::Fn call);
        void Remove(int& slot);
        void SetDue(int slot, FrameCalls::Fn call);
        void Compact(int Component::*slotMember);
    };
    struct WaitEntry {
        std::shared_ptr<RoutineState> state;
        std::uint64_t seq;
        WaitKind kind;
        double target;
        std::function<bool()> pred;
        std::int64_t stamp;  // frame (or fixed step) in which the wait began
    };

    // Lifecycle plumbing.
    void Activate(Component* c);
    void Deactivate(Component* c);
    void PropagateActive(Node* n, bool active);
    void QueueStart(Component* c);
    void StartPass();
    void Register(Component* c);
    void Unregister(Component* c);
    // Brings the due flags of a listed component up to date.
    void Relist(Component* c);
    // Keeps a component destroyed during a walk until the walk ends, since the walk (or the
    // component's own callback) may still be inside it.
    void KeepThroughWalk(std::shared_ptr<Component> c);
    void DestroyComponentNow(Component* c);
    void DestroyNodeNow(Node* n);
    void CallSafe(Component* c, const char* what, void (Component::*fn)());
    template <class F>
    void CallSafe(Component* c, const char* what, F&& f);
    void RunList(List& list, int Component::*slot, const char* what);
    void RunWaits(std::vector<WaitEntry>& waits, bool fixed);
    void RunHooks(FramePhase phase);
    // The live nodes held, so that callbacks may destroy any of them while the walk goes on.
    std::vector<std::shared_ptr<Node>> HeldNodes() const;
    void ProcessDeferredDestroys();
    Scene* NewScene(std::string name);
    void UnloadScene(Scene* s);
    // Destroys the roots of a scene (the ones kept across scenes only when asked).
    void DestroyRoots(Scene& s, bool survivorsToo);
    void BuildNode(const NodeDesc& d, Node* node);
    using PendingProperties = std::pair<std::shared_ptr<Component>, const ComponentDesc*>;
    void BuildTree(const NodeDesc& d, Node* node, std::vector<PendingProperties>& pending);

    static std::atomic<Engine*> current_;
    const std::thread::id mainThread_ = std::this_thread::get_id();

    std::shared_ptr<Clock> clock_;
    std::shared_ptr<WallClock> wallClock_;
    std::shared_ptr<Clock> ioClock_;
    double startReal_ = 0;
    double startIo_ = 0;
    Time time_;
    double fixedAccumulator_ = 0;
    std::int64_t fixedStepCount_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool quitNotified_ = false;

    ApplicationInfo app_;
    DeviceInfo device_;
    ScreenInfo screen_;
    Vibrator vibrator_;
    PlayerPrefs prefs_;
    base::DictPtr settings_;
    std::unique_ptr<NativeHost> native_;
    std::shared_ptr<Pinger> pinger_;
    std::shared_ptr<NameResolver> resolver_;

    List updates_, lates_, fixeds_;
    int walking_ = 0;
    std::vector<std::shared_ptr<Component>> keptThroughWalk_;
    std::vector<std::shared_ptr<Component>> startQueue_;
    std::vector<WaitEntry> frameWaits_, endWaits_, fixedWaits_;
    std::vector<WaitEntry> spareWaits_;  // an emptied list's storage, for the next pass
    std::vector<std::shared_ptr<Object>> deferred_;

    std::map<std::string, NodeTemplatePtr, std::less<>> sceneTemplates_;
    std::vector<std::shared_ptr<Scene>> scenes_;
    std::shared_ptr<Scene> survivors_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;
    Signal<Scene*, SceneLoadMode> sceneLoaded_;
    Signal<Scene*> sceneUnloaded_;
    Signal<Scene*, Scene*> activeSceneChanged_;

    std::vector<std::pair<std::uint32_t, std::pair<FramePhase, std::function<void()>>>> hooks_;
    std::uint32_t nextHookId_ = 0;

    ErrorHandler errorHandler_;

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
    std::shared_ptr<WebTransport> web_;
    std::vector<std::function<void()>> shutdownHooks_;
};

// Shorthands for the current engine.
inline Time& GetTime() {
    return Engine::Current().GetTime();
}
inline void Destroy(Object* o) {
    Engine::Current().Destroy(o);
}
inline void DestroyImmediate(Object* o) {
    Engine::Current().DestroyImmediate(o);
}

}  // namespace engine
