#pragma once

#include "engine/object/Component.h"
#include "engine/render/ComputeProgram.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace PModule {

// The compute check: runs the program's "Gray" kernel from `inputTex` into a new random-write
// render texture of the same size, in 8 × 8 groups, and shows it in `image` at native size.
class ComputeShaderTest : public engine::Component {
public:
    engine::AnyTexturePtr inputTex;
    engine::ComputeProgramPtr computeShader;
    engine::Ref<engine::TextureImage> image;

    void Start() override;
};

}  // namespace PModule
