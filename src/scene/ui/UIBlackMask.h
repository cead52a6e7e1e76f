#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/ui/Graphic.h"

namespace PModule {

class UIBlackMask;

// One enabled dimming mask and where its node lay in the hierarchy when last looked at.
class UIBlackMaskItem : public base::Object {
public:
    engine::Ref<UIBlackMask> mask;
    // The order key as text: each level's sibling index in at least two digits, top first.
    std::string oid;
    // The same sibling indexes as numbers, which is what the items are sorted by.
    std::vector<int> order;
};

// The dark image behind a pop-up's content. Of all enabled masks only the one drawn last shows
// its image, so that one image dims the screen however many pop-ups are open. Masks are ordered
// by the sibling indexes of their nodes' paths, compared level by level as numbers, which is the
// drawing order at any sibling index.
class UIBlackMask : public engine::Component {
public:
    static constexpr int kKeyWidth = 2;

    engine::Ref<engine::Image> maskImage;

    // The enabled masks, in drawing order.
    static std::vector<std::shared_ptr<UIBlackMaskItem>>& activeMasks();

    // Each level's sibling index from the top of the hierarchy down to `node`.
    static std::vector<int> OrderPath(const engine::Node* node);
    static std::string OrderKey(const std::vector<int>& path);
    // Switches every listed image off and the last one's on.
    static void RefreshImages();

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterTypes();

private:
    static void Rekey(UIBlackMaskItem& item);
};

}  // namespace PModule
