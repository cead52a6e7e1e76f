/*
 * Loads named input actions from JSON, lets a UI module bring up the event system, and keeps the
 * key presses of a frame. Action objects are shared, so enabling them through the asset shows to
 * whoever holds the same pointer. Keyboard presses are buffered and become visible together at the
 * start of the next frame.
 */
#include "engine/ui/InputActions.h"

#include <algorithm>
#include <array>

#include "engine/io/Json.h"
#include "engine/object/Engine.h"
#include "engine/ui/EventSystem.h"

namespace engine {

NamedActionPtr ActionGroup::Find(std::string_view action) const {
    for (const auto& a : actions)
        if (a->name == action) return a;
    return nullptr;
}

// Points into maps, so adding or removing maps can invalidate it. The first of several equal names
// wins.
const ActionGroup* InputActionAsset::FindMap(std::string_view name) const {
    for (const auto& m : maps)
        if (m.name == name) return &m;
    return nullptr;
}

NamedActionPtr InputActionAsset::Find(std::string_view map, std::string_view action) const {
    const ActionGroup* m = FindMap(map);
    return m ? m->Find(action) : nullptr;
}

void InputActionAsset::Enable() {
    for (auto& m : maps)
        for (auto& a : m.actions) a->enabled = true;
}

// Returns null with error set on bad input, dropping whatever was built so far. The bytes are kept
// unchanged for Content().
std::shared_ptr<InputActionAsset> InputActionAsset::Read(std::string_view bytes, std::string name,
                                                         std::string& error) {
    nlohmann::json j;
    if (!ParseJsonBounded(bytes, j, error)) return nullptr;
    auto fail = [&](std::string why) -> std::shared_ptr<InputActionAsset> {
        error = std::move(why);
        return nullptr;
    };
    if (!j.is_object()) return fail("the file must hold a JSON object");
    auto asset = std::make_shared<InputActionAsset>(std::string(bytes));
    asset->SetName(std::move(name));
    auto maps = j.find("maps");
    // A file without "maps" is valid and gives an asset with no actions.
    if (maps == j.end()) return asset;
    if (!maps->is_array()) return fail("\"maps\" must be a list");
    for (const auto& m : *maps) {
        // The order matters: indexing a const JSON object with a missing key is undefined, so
        // contains must be tested first.
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string())
            return fail("every map needs a \"name\"");
        ActionGroup map{m["name"].get<std::string>(), {}};
        if (auto acts = m.find("actions"); acts != m.end()) {
            if (!acts->is_array()) return fail("\"actions\" of map \"" + map.name + "\" must be a list");
            for (const auto& a : *acts) {
                if (!a.is_object() || !a.contains("name") || !a["name"].is_string())
                    return fail("every action of map \"" + map.name + "\" needs a \"name\"");
                auto action = std::make_shared<NamedAction>();
                action->name = a["name"].get<std::string>();
                // Only the name is read; the action stays disabled until Enable.
                map.actions.push_back(std::move(action));
            }
        }
        asset->maps.push_back(std::move(map));
    }
    return asset;
}

void UiInputModule::Awake() {
    EventSystem::Current();
}

bool UiInputModule::ExistsInLoadedScenes() {
    // Without a current engine the answer is simply false.
    Engine* e = Engine::CurrentOrNull();
    if (!e) return false;
    for (Node* n : e->AllNodes())
        if (n->GetComponent<UiInputModule>()) return true;
    return false;
}

// ---- keyboard ----

namespace {

// Names are matched exactly and in lower case, so "a" is a key and "A" is not.
bool KeyName(std::string_view n) {
    if (n.size() == 1) return (n[0] >= 'a' && n[0] <= 'z') || (n[0] >= '0' && n[0] <= '9');
    static const std::array<std::string_view, 11> named = {
        "space", "enter", "escape", "tab", "backspace", "up", "down", "left", "right", "shift", "ctrl"};
    if (n == "alt" || std::find(named.begin(), named.end(), n) != named.end()) return true;
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        int k = 0;
        for (char c : n.substr(1)) {
            if (c < '0' || c > '9') return false;
            k = k * 10 + (c - '0');
        }
        // "f12" builds k = 1, then 12, and passes; "f13" is out of range, and "f05" fails for its
        // leading zero.
        return k >= 1 && k <= 12 && n[1] != '0';
    }
    return false;
}

}  // namespace

Keyboard::Keyboard(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(FramePhase::BeforeUpdate, [this] {
        // Drops last frame's presses and takes those queued since, so each press is seen for one
        // frame.
        down_.clear();
        down_.swap(pending_);
    });
}

Keyboard::~Keyboard() {
    engine_.RemoveFrameHook(hook_);
}

Keyboard& Keyboard::Current() {
    return Engine::Current().Service<Keyboard>();
}

bool Keyboard::IsKeyName(std::string_view name) {
    return KeyName(name);
}

// Checks the name first, so the queue holds only known keys.
bool Keyboard::Press(std::string_view key) {
    if (!KeyName(key)) return false;
    pending_.emplace_back(key);
    return true;
}

// While present is false, presses are still queued and swapped but not reported.
bool Keyboard::WentDown(std::string_view key) const {
    return present && std::find(down_.begin(), down_.end(), key) != down_.end();
}

}  // namespace engine
