// Skeleton files: read, and when they read, every animation played on a skeleton over a few
// steps, mixed into the next, applied and turned into vertices. Atlas files are read too.
#include <cmath>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/anim/Skeleton.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    engine::SkeletonAtlas::Read(text, "a", error);
    auto rig = engine::SkeletonRig::Read(text, error);
    if (!rig) return 0;
    engine::Skeleton skeleton(rig);
    engine::SkeletonState state(rig);
    engine::VertexList mesh;
    const float steps[] = {0.0f, 0.1f, 1.5f, 1e7f, std::nanf(""), -1.0f};
    int n = 0;
    for (const auto& a : rig->Animations()) {
        if (++n > 8) break;
        state.PlayAnimation(n % 3, a.name, n % 2 == 0);
        state.QueueAnimation(n % 3, a.name, true, -0.5f);
        for (float dt : steps) {
            state.Update(dt);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
            skeleton.BuildMesh(mesh);
        }
        state.PlayEmpty(n % 3, 0.2f);
    }
    for (const auto& skin : rig->Skins()) skeleton.SetSkin(skin->Name());
    skeleton.SetToSetupPose();
    return 0;
}
