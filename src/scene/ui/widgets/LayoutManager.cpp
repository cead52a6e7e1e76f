/*
 * Keeps the settings, content transform, item data, pools and sizing rules given to the
 * constructor, and turns them into a concrete layout on request. Each call builds a new layout
 * object, while the item list and pool manager go in as shared pointers, so layouts from one
 * manager are handed the same data and pools.
 */
#include "scene/ui/widgets/LayoutManager.h"

#include "scene/ui/widgets/RecycGridLayout.h"
#include "scene/ui/widgets/RecycHorizontalLayout.h"
#include "scene/ui/widgets/RecycVerticalLayout.h"

namespace PModule {

LayoutManager::LayoutManager(const LayoutInfo& info, engine::Ref<engine::RectTransform> c,
                             std::shared_ptr<RecycItemList> data, std::shared_ptr<RecycPoolManager> pools,
                             RecycScrollEnum::DirectionType d, bool dynSize, std::vector<DynamicInfo> rules)
    : layoutInfo(info),
      content(std::move(c)),
      sourceData(std::move(data)),
      poolManger(std::move(pools)),
      dir(d),
      dynamicSize(dynSize),
      dynamicInfo(std::move(rules)) {}

std::shared_ptr<RecycLayoutBase> LayoutManager::GetRecycleLayout() {
    using LT = RecycScrollEnum::LayoutType;
    using DT = RecycScrollEnum::DirectionType;
    // The grid takes the direction as an argument instead of having a class per direction, and it
    // gets neither the dynamic-size flag nor the rules.
    if (layoutInfo.layoutType == LT::Grid)
        return std::make_shared<RecycGridLayout>(layoutInfo, content, sourceData, poolManger, dir);
    if (layoutInfo.layoutType != LT::List) return nullptr;
    if (dir == DT::Vertical)
        return std::make_shared<RecycVerticalLayout>(layoutInfo, content, sourceData, poolManger, dynamicSize,
                                                     dynamicInfo);
    if (dir == DT::Horizontal)
        return std::make_shared<RecycHorizontalLayout>(layoutInfo, content, sourceData, poolManger,
                                                       dynamicSize, dynamicInfo);
    return nullptr;
}

}  // namespace PModule
