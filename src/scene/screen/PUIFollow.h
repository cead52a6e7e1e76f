#pragma once

#include "base/Value.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace PModule {

// Keeps a node of the canvas (anchored at the canvas's centre) over a node of the world, seen
// through the main camera, after every frame's updates. Idle (disabled) until Init succeeds; it
// stops by itself when the followed node goes.
class PUIFollow : public engine::Component {
public:
    engine::Vector2 Offset{0, 0};
    engine::Ref<engine::RectTransform> targetCanvas;
    engine::Ref<engine::RectTransform> uIRoot;
    engine::Ref<engine::Node> followTar;
    engine::Ref<engine::Camera> worldCamera;
    engine::Vector2 canvasSize{0, 0};

    void Init(engine::Node* target, engine::Vector2 offset);
    void UpdatePosition();
    void OnCanvasSizeChanged(engine::Vector2 size);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    base::FunctionPtr sizeListener_;
};

}  // namespace PModule
