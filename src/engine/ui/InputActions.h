#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {

class Engine;

// One named input action; enabled actions are read by what they are bound to.
struct NamedAction : base::Object {
    std::string name;
    bool enabled = false;
};
using NamedActionPtr = std::shared_ptr<NamedAction>;

struct ActionGroup {
    std::string name;
    std::vector<NamedActionPtr> actions;
    NamedActionPtr Find(std::string_view action) const;
};

// The input actions of a game (".inputactions" files: {"maps": [{"name": "UI", "actions":
// [{"name": "Point"}, ...]}]}).
class InputActionAsset : public Object {
public:
    explicit InputActionAsset(std::string bytes = {}) : bytes_(std::move(bytes)) {}
    const std::string& Content() const { return bytes_; }

    std::vector<ActionGroup> maps;

    const ActionGroup* FindMap(std::string_view name) const;
    // The action of a map, or null.
    NamedActionPtr Find(std::string_view map, std::string_view action) const;
    void Enable();

    static std::shared_ptr<InputActionAsset> Read(std::string_view bytes, std::string name,
                                                  std::string& error);

private:
    std::string bytes_;
};
using InputActionAssetPtr = std::shared_ptr<InputActionAsset>;

// Turns input actions into UI pointer and navigation input; it needs the UI event system, which
// it starts when it wakes.
class UiInputModule : public Component {
public:
    InputActionAssetPtr actionsAsset;
    NamedActionPtr point, leftClick, middleClick, rightClick, scrollWheel, move, submit, cancel,
        trackedDevicePosition, trackedDeviceOrientation;

    void Awake() override;
    // Whether a module is on any loaded node.
    static bool ExistsInLoadedScenes();
};

// The keyboard. Key presses are injected (by tests or the player) and count as "went down" in
// the next frame only. Key names: "a" to "z", "0" to "9", "f1" to "f12", "space", "enter",
// "escape", "tab", "backspace", "up", "down", "left", "right", "shift", "ctrl", "alt".
class Keyboard {
public:
    explicit Keyboard(Engine& engine);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    static Keyboard& Current();
    static bool IsKeyName(std::string_view name);

    // False models a device without a keyboard.
    bool present = true;
    // False for a name that is no key.
    bool Press(std::string_view key);
    bool AnyKeyDown() const { return present && !down_.empty(); }
    bool WentDown(std::string_view key) const;

private:
    Engine& engine_;
    std::uint32_t hook_ = 0;
    std::vector<std::string> pending_, down_;
};

}  // namespace engine
