#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace PModule {

// The bench's on-screen buttons: copies of the canvas's "Model" node under its "Content" node,
// one per name.
class PUnitHud : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvasCache;
    engine::Ref<engine::Node> contentCache;
    engine::Ref<engine::Node> modelCache;

    using Buttons = std::map<std::string, engine::Ref<engine::Button>>;

    engine::Canvas* GetCanvas();
    static engine::Node* GetNodeFromChild(engine::Node* t, const std::string& name);
    engine::Node* GetUiChildByName(const std::string& nm, engine::Ref<engine::Node>& r);
    static void RemoveAllChildren(engine::Node* t, bool destroyLater = true);
    // None without names or without "Model"; a repeated name keeps its first button.
    std::optional<Buttons> CreateBtns(const std::optional<std::vector<std::string>>& arr);

    // The HUD of the loaded scenes (the first one), or null.
    static PUnitHud* Find();

    void Awake() override;
};

}  // namespace PModule
