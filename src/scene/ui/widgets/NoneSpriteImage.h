#pragma once

#include "engine/ui/Graphic.h"

namespace PModule {

// An image that draws nothing while its own sprite is empty (an override sprite alone does not
// count), instead of a plain coloured rectangle; with a sprite it is the standard image.
class NoneSpriteImage : public engine::Image {
protected:
    void PopulateMesh(engine::VertexList& mesh) override;
};

void RegisterNoneSpriteImageType();

}  // namespace PModule
