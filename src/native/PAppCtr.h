#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/object/Scene.h"

namespace engine {
class Engine;
}

namespace PModule {

// The application as a whole seen from the event bus: foreground and background (one event per
// transition, whichever engine notification reports it first), quit (an event, then every
// singleton destroyed once) and the scene manager's notifications. It is also the one entry of
// the native part's answers: each is a JSON object whose "notify" names the event to post, with
// the whole object as its one argument.
class PAppCtr : public PSltMono {
public:
    // Whether the application is in the foreground, as last published; setting it posts nothing.
    bool GetFocusState() const { return focusState_; }
    void SetFocusState(bool v) { focusState_ = v; }

    void ReceiveNativeMsg(const std::string& msg);

    void PostForeground();
    void PostBackground();
    // Destroys every singleton, at most once per instance.
    void DestroyAllOnce();

    void OnSceneLoaded(engine::Scene* scene, engine::SceneLoadMode mode);
    void OnSceneUnloaded(engine::Scene* scene);
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);

    void OnInitSlt() override;
    void OnDestroySlt() override;

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // The answers whose text stays out of the log line (sign-in answers carry account tokens):
    // only their event name is written.
    static bool IsQuietAnswer(std::string_view notify);

    // The object of a native answer, or null with the reason in `error`: the text must be one
    // JSON object, within the size and nesting bounds of native messages.
    static base::DictPtr ParseMessage(std::string_view text, std::string& error);

private:
    void Post(const char* name, base::Args args = nullptr);
    void Unsubscribe();

    bool focusState_ = true;
    engine::Engine* subscribedTo_ = nullptr;
    std::uint32_t loadedSub_ = 0, unloadedSub_ = 0, changedSub_ = 0;
};

void RegisterAppCtrTypes();

}  // namespace PModule
