#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/PNodeBdlBase.h"
#include "engine/math/Math.h"
#include "engine/object/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace PModule {

// One cell of a simple scroll view: a node "PScrollViewCell" pinned by its top-left corner to
// the content's top-left, holding the node made for it.
class PScrollViewCell : public base::Object {
public:
    PScrollViewCell(int idx, std::string reuseKey, engine::Node* parent, engine::Node* child,
                    engine::Vector2 size);
    void SetPos(float x, float y);
    void SetSize(float w, float h);

    int idx = 0;
    std::string reuseKey;
    engine::Vector2 pos;
    engine::Ref<engine::RectTransform> tr;
    engine::Ref<engine::Node> child;
};
using PScrollViewCellPtr = std::shared_ptr<PScrollViewCell>;

// A scroll view built in code that places equal cells, made by callbacks, in rows of
// `rowColNum` from its content's top-left corner: cell i sits in column i mod rowColNum and row
// i / rowColNum, at margin + cellSize × place + padding × (place − 1) on each axis. Cells queued
// for reuse under "key" are taken before new ones are made; nothing queues them here.
class PScrollView : public PNodeBdlBase {
public:
    using SizeCb = std::function<engine::Vector2(int)>;
    using CreateCb = std::function<engine::Ref<engine::Node>(int)>;

    // The node tree "ScrollView" / "Viewport" / "Content" under `parent` (when given); the new
    // component, with the content given back through `content`.
    static std::shared_ptr<PScrollView> CreateSv(engine::Node* parent, engine::Vector2 size,
                                                 engine::Vector3 position,
                                                 engine::Ref<engine::RectTransform>& content);

    void SetCellsData(int num, engine::Vector2 size, int dir, int rcNum);
    void SetCellsData(const std::vector<engine::Vector2>& sizes, int dir, int rcNum);
    // Places the cells; only for equal cells in the first direction. A row length below one is
    // refused with an error.
    void UpdateView();
    void ReusePush(const std::string& key, const PScrollViewCellPtr& cell);
    PScrollViewCellPtr ReusePop(const std::string& key);
    PScrollViewCellPtr PScrollViewCellCreate(int idx, const std::string& reuseKey);
    // A placeholder cell: "ViewCell", 100 by 100, holding a red image.
    engine::Ref<engine::Node> GetCell(const std::string& key, engine::Vector2 size);
    void OnAdd() {}
    void OnRemove() {}

    void Awake() override;

    engine::Ref<engine::RectTransform> contentTr;
    engine::Vector2 viewSize;
    bool reuse = true;
    bool sameCellSize = true;
    int maxNum = 0;
    engine::Vector2 cellSize;
    engine::Vector4 margin;
    engine::Vector2 padding;
    int direction = 1;
    int rowColNum = 1;
    engine::Ref<engine::ScrollView> scrollView;
    SizeCb CbCellSize;
    CreateCb CbCellCreate;
    std::map<std::string, std::deque<PScrollViewCellPtr>, std::less<>> reuseQueues;
    // The cells the last UpdateView placed, in index order.
    std::vector<PScrollViewCellPtr> cellsData;
};

void RegisterScrollViewWidgetTypes();

}  // namespace PModule
