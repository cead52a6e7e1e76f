/*
 * Keeps a UI rectangle over a scene node by projecting the node's position onto the canvas in each
 * LateUpdate. Awake subscribes to canvas size changes and leaves the component disabled. Init
 * picks the camera, canvas and target and enables it; UpdatePosition disables it again once the
 * target, the camera or its own rectangle is gone.
 */
#include "scene/screen/PUIFollow.h"

#include <cmath>
#include <functional>

#include "core/PSltCtr.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "scene/screen/PScreenCtr.h"

namespace PModule {

void PUIFollow::Awake() {
    if (auto screen = PSltCtr::Slt<PScreenCtr>(false)) {
        // The listener captures a reference instead of this, so a call that arrives after
        // destruction finds nothing and returns.
        auto self = engine::Ref<PUIFollow>::FromRaw(this);
        sizeListener_ = base::ToValue(std::function<void(engine::Vector2)>([self](engine::Vector2 size) {
                            if (PUIFollow* f = self.Get()) f->OnCanvasSizeChanged(size);
                        })).AsFunction();
        screen->RegistCanvasSizeEvent(sizeListener_);
    }
    SetEnabled(false);
}

void PUIFollow::Init(engine::Node* target, engine::Vector2 offset) {
    worldCamera = engine::Ref<engine::Camera>::FromRaw(engine::Camera::Main());
    auto screen = PSltCtr::Slt<PScreenCtr>(false);
    engine::Canvas* canvas = screen ? screen->GetCanvas() : nullptr;
    targetCanvas = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
    uIRoot = GetComponent<engine::RectTransform>();
    if (!worldCamera || !targetCanvas || !uIRoot) return;
    canvasSize = targetCanvas->GetSizeDelta();
    followTar = engine::Ref<engine::Node>::FromRaw(target);
    Offset = offset;
    if (!followTar) {
        SetEnabled(false);
        return;
    }
    // Placing the rectangle before enabling avoids showing it at its old position until the first
    // LateUpdate.
    UpdatePosition();
    SetEnabled(true);
}

void PUIFollow::UpdatePosition() {
    engine::Node* target = followTar.Get();
    engine::Camera* cam = worldCamera.Get();
    engine::RectTransform* root = uIRoot.Get();
    // Nothing left to follow, or nothing to see it with: stop until the next Init.
    if (!target || target->IsBeingDestroyed() || !cam || !root) {
        SetEnabled(false);
        return;
    }
    const engine::Vector3 v = cam->WorldToView(target->GetPosition());
    // Subtracting 0.5 moves the origin to the canvas centre: v.x = 0.75 on a 1080-wide canvas
    // gives 270 plus the offset.
    const engine::Vector2 pos{(v.x - 0.5f) * canvasSize.x + Offset.x, (v.y - 0.5f) * canvasSize.y + Offset.y};
    if (std::isfinite(pos.x) && std::isfinite(pos.y)) root->SetAnchoredPosition(pos);
}

void PUIFollow::OnCanvasSizeChanged(engine::Vector2 size) {
    canvasSize = size;
}

void PUIFollow::LateUpdate() {
    UpdatePosition();
}

void PUIFollow::OnDestroy() {
    // Empty when Awake found no screen controller.
    if (!sizeListener_) return;
    if (auto screen = PSltCtr::Slt<PScreenCtr>(false)) screen->UnregistCanvasSizeEvent(sizeListener_);
    sizeListener_ = nullptr;
}

}  // namespace PModule
