#pragma once

#include <memory>
#include <vector>

#include "base/Value.h"
#include "engine/render/Material.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichTextSprites.h"

namespace PModule {

// Authored data: fonts, materials and sprite assets that content hands to the rich texts.
class TMPCfg : public base::Object {
public:
    std::vector<engine::FontPtr> fontArr;
    std::vector<engine::MaterialPtr> matArr;
    std::vector<engine::RichTextSpriteAssetPtr> spriteArr;
};

}  // namespace PModule
