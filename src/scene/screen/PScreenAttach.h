#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/RectTransform.h"
#include "scene/screen/PScreenAlignment.h"

namespace PModule {

// Keeps its rectangle at its authored distance from a screen edge, moved in by the safe area.
// Left wins over right and top over bottom; an axis with neither keeps its current position.
class PScreenAttach : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rect;
    engine::Vector2 originPos{0, 0};
    PScreenAttachType attachType = static_cast<PScreenAttachType>(0);
    PScreenAttachSafeArea safeArea = static_cast<PScreenAttachSafeArea>(15);

    void AdjustAttach();

    void Awake() override;
};

}  // namespace PModule
