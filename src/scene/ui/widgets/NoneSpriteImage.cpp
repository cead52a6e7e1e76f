/*
 * Lets the standard image build its mesh when a sprite is set, and leaves the mesh empty
 * otherwise.
 */
#include "scene/ui/widgets/NoneSpriteImage.h"

#include "base/Bind.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

void NoneSpriteImage::PopulateMesh(engine::VertexList& mesh) {
    // Cleared before the test, so the early return leaves no old vertices.
    mesh.Clear();
    if (!GetSprite()) return;
    Image::PopulateMesh(mesh);
}

void RegisterNoneSpriteImageType() {
    engine::ComponentClass<NoneSpriteImage>("PModule.NoneSpriteImage").Base<engine::Image>();
}

}  // namespace PModule
