#pragma once

#include "engine/math/Math.h"
#include "engine/object/Component.h"

namespace PModule {

// Stretches its node once, when it is created, so that an effect made for a screen of
// `designSize` fills a screen of other proportions: the scale along the axis in which the screen
// is relatively longer grows by the ratio of the two aspect ratios.
class PEffectAlignment : public engine::Component {
public:
    engine::Vector2 designSize{1080, 1920};

    void Awake() override;
};

}  // namespace PModule
