#pragma once

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"

namespace PModule {

// A sun-arc demo: the node swings along the arc from `sunrise` to `sunset` and back, one way a
// second, drawing the arc's construction as debug lines.
class TestScripts : public engine::Component {
public:
    engine::Ref<engine::Node> sunrise;
    engine::Ref<engine::Node> sunset;

    static constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
    static constexpr engine::Color kBlue{0, 0, 1, 1};

    // The arc's centre: the projection of the midpoint onto the line through the origin along
    // rise − set, kept within 1 of the midpoint.
    static engine::Vector3 ArcCentre(engine::Vector3 rise, engine::Vector3 set);
    // Interpolates direction by angle and length linearly.
    static engine::Vector3 Slerp(engine::Vector3 a, engine::Vector3 b, float t);

    void Start() override;
    void Update() override;

private:
    bool reverse_ = false;
    float lastFraction_ = 0;
};

}  // namespace PModule
