#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/math/Math.h"
#include "engine/object/Node.h"
#include "engine/render/GizmoDrawer.h"

namespace PModule {

// A debug shape: 1 a wire box around `tr`, 2 a wire sphere around it (radius size.x), 3 a
// polyline through `pos`; other types are never drawn. Shown in the view of the camera `cam`.
struct PGizmosItem : base::Object {
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::string cam;
    engine::Vector3 size;
    engine::Vector3 offset;
    engine::Ref<engine::Node> tr;
    engine::Color c = engine::Color::white;
    std::optional<std::vector<engine::Ref<engine::Node>>> pos;
};
using PGizmosItemPtr = std::shared_ptr<PGizmosItem>;

// The debug shapes registered by id. In the game it only stores them; cameras draw them into
// their images when the setting "drawGizmos" is on.
class PGizmosCtr : public PSltMono {
public:
    static constexpr const char* kDefaultCam = "UICamera";
    static constexpr const char* kSceneCam = "SceneCamera";

    using Points = std::optional<std::vector<engine::Ref<engine::Node>>>;

    // None once the singleton is destroyed.
    std::shared_ptr<std::vector<PGizmosItemPtr>> items;
    // The last id handed out automatically: they run -1, -2, ...
    std::int32_t autoId = 0;

    // Registers a shape and returns its id (0 takes the next automatic id); after destruction it
    // returns the id and keeps nothing.
    std::int32_t CreateGizmos(std::int32_t id, engine::Node* tr, std::int32_t type,
                              std::optional<engine::Vector3> size = std::nullopt,
                              std::optional<engine::Vector3> offset = std::nullopt,
                              std::optional<engine::Color> c = std::nullopt, Points pos = std::nullopt,
                              const std::string& cam = kDefaultCam);
    // Registers the shape unless one with this non-zero id exists.
    void SetGizmosOrCreate(std::int32_t id, engine::Node* tr, std::int32_t type,
                           std::optional<engine::Vector3> size = std::nullopt,
                           std::optional<engine::Vector3> offset = std::nullopt,
                           std::optional<engine::Color> c = std::nullopt, Points pos = std::nullopt,
                           const std::string& cam = kDefaultCam);
    PGizmosItemPtr GetGizmos(std::int32_t id) const;
    void RemoveGizmos(std::int32_t id);
    void ClearGizmos();

    // The shapes of one camera's view ("SceneCamera" sees all), in order; a shape whose node is
    // gone is dropped on the way.
    void DrawGizmos(const std::string& cameraName, engine::GizmoDrawer& drawer);

    void OnInitSlt() override;
    void OnDestroySlt() override;
    void OnDestroy() override;

private:
    void Unhook();
    std::uint32_t cameraHook_ = 0;
};

}  // namespace PModule
