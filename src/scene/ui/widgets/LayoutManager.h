#pragma once

#include <memory>
#include <vector>

#include "scene/ui/widgets/RecycLayoutBase.h"

namespace PModule {

// Picks and builds the layout of a data set: the grid for the grid kind, else the list of the
// list's direction.
class LayoutManager : public base::Object {
public:
    LayoutManager(const LayoutInfo& layoutInfo, engine::Ref<engine::RectTransform> content,
                  std::shared_ptr<RecycItemList> sourceData, std::shared_ptr<RecycPoolManager> poolManger,
                  RecycScrollEnum::DirectionType dir, bool dynamicSize, std::vector<DynamicInfo> dynamicInfo);

    // A new layout, already laid out; none for a kind or direction out of range.
    std::shared_ptr<RecycLayoutBase> GetRecycleLayout();
    const std::shared_ptr<RecycPoolManager>& PoolManger() const { return poolManger; }

private:
    LayoutInfo layoutInfo;
    engine::Ref<engine::RectTransform> content;
    std::shared_ptr<RecycItemList> sourceData;
    std::shared_ptr<RecycPoolManager> poolManger;
    RecycScrollEnum::DirectionType dir;
    bool dynamicSize;
    std::vector<DynamicInfo> dynamicInfo;
};

}  // namespace PModule
