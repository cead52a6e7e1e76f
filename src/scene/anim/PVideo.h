#pragma once

#include "engine/object/Component.h"

namespace PModule {

// Makes a video source that shows on a camera plane use the screen's UI camera, once, when it
// is created.
class PVideo : public engine::Component {
public:
    void Awake() override;
};

}  // namespace PModule
