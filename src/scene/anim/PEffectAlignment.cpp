/*
 * Rescales a node once, in Awake, so that artwork laid out for one aspect ratio covers a screen of
 * another.
 */
#include "scene/anim/PEffectAlignment.h"

#include "engine/object/Engine.h"
#include "engine/object/Node.h"

namespace PModule {

void PEffectAlignment::Awake() {
    engine::Node* n = GetNode();
    const engine::ScreenInfo& screen = engine::Engine::Current().Screen();
    const auto w = static_cast<float>(screen.width);
    const auto h = static_cast<float>(screen.height);
    const float dw = designSize.x, dh = designSize.y;
    // Without a screen or a design size the ratios mean nothing.
    if (!n || w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;
    engine::Vector3 scale = n->GetLocalScale();
    // Screen 1080x2400, design 1080x1920: 2.22 > 1.78, so y grows by 2400 / 1920 = 1.25.
    if (h / w > dh / dw)
        scale.y *= h / (dh * (w / dw));
    else
        scale.x *= (dh / h) * w / dw;
    n->SetLocalScale(scale);
}

}  // namespace PModule
