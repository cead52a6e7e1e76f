#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "engine/object/Node.h"
#include "res/manager/LoadIndicator.h"

namespace PModule {

// The layers a panel can sit on. 1 to 20 lie under the panel root of the main canvas, 21 and
// above under the static canvas's, 0 and below under the game-world root.
enum class PnlLayerId : int {
    GameWorld_1 = -4,
    GameWorld_2 = -3,
    GameWorld_3 = -2,
    GameWorld_4 = -1,
    BOTTOM_1 = 1,
    BOTTOM_2 = 2,
    BOTTOM_3 = 3,
    BOTTOM_4 = 4,
    MIDDLE_1 = 5,
    MIDDLE_2 = 6,
    MIDDLE_3 = 7,
    MIDDLE_4 = 8,
    TOP_1 = 9,
    TOP_2 = 10,
    TOP_3 = 11,
    TOP_4 = 12,
    MASK_1 = 13,
    MASK_2 = 14,
    MASK_3 = 15,
    MASK_4 = 16,
    PEAK_1 = 17,
    PEAK_2 = 18,
    PEAK_3 = 19,
    PEAK_4 = 20,
    OUTER_1 = 21,
    OUTER_2 = 22,
    OUTER_3 = 23,
    OUTER_4 = 24,
};

// Every member with its name, in ascending order.
const std::vector<std::pair<const char*, int>>& PnlLayerIds();
// The member's name ("TOP_2"); empty for a value that is no member.
std::string PnlLayerName(int layerId);

// What the panel controller needs to know to open one panel. Records are shared: the controller
// keeps the very record it was given and writes some of its fields while opening.
class PnlData : public base::Object {
public:
    using NodeRef = engine::Ref<engine::Node>;
    using NodeCb = std::function<void(NodeRef)>;
    using StartCb = std::function<void()>;
    using PercentCb = std::function<void(float)>;
    // The clip and the event name, both null when nothing was played.
    using AnimCb = std::function<void(std::optional<std::string>, std::optional<std::string>)>;
    using IndicatorCb = std::function<void(std::shared_ptr<LoadIndicator>)>;

    NodeRef rootNode;
    std::string panelName;
    std::string srcName;
    std::string fileName;
    int unique = 1;
    int layerId = 0;
    int ignoreLy999 = 0;
    int orderId = 0;
    int pause = 2;
    int resType = 0;
    int gid = 0;
    NodeRef panelNode;
    NodeCb cb;
    StartCb startCb;
    PercentCb percentCb;
    AnimCb animInCb;
    AnimCb animOutCb;
    std::string animIn;
    std::string animOut;
    // Label lists are shared between a record and its clones, as the scripts see them.
    base::ListPtr preloads;
    base::ListPtr preloadsCache;
    IndicatorCb preloadsCb;
    base::ListPtr preloadTypes;
    int autoClearMem = 1;

    // A copy of the description; callbacks and the preloaded labels stay behind, the label
    // lists are shared.
    std::shared_ptr<PnlData> Clone() const;
};
using PnlDataPtr = std::shared_ptr<PnlData>;

// The controller's record of one open panel.
class PnlItem : public base::Object {
public:
    PnlDataPtr pnlData;
    engine::Ref<engine::Node> pnlNode;
    bool isPause = false;
    bool isDestroy = false;
    bool isValid = true;

    PnlItem() = default;
    PnlItem(PnlDataPtr data, engine::Ref<engine::Node> node)
        : pnlData(std::move(data)), pnlNode(std::move(node)) {}
};
using PnlItemPtr = std::shared_ptr<PnlItem>;

// The panels start-up and the login need before any content is downloaded.
class MPnlDataInner : public base::Object {
public:
    // Made once, on first use.
    static const std::vector<PnlDataPtr>& PanelDataInner();
};

}  // namespace PModule
