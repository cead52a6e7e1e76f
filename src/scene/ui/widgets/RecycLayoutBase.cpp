/*
 * Holds the state the layouts share and keeps the remembered content size equal to the one last
 * set.
 */
#include "scene/ui/widgets/RecycLayoutBase.h"

namespace PModule {

RecycLayoutBase::RecycLayoutBase(const LayoutInfo& info, engine::Ref<engine::RectTransform> c,
                                 std::shared_ptr<RecycItemList> data, std::shared_ptr<RecycPoolManager> pools)
    : content(std::move(c)),
      poolManager(std::move(pools)),
      padding(info.padding),
      spacing(info.spacing),
      layoutInfo(info),
      sourceData(data ? std::move(data) : std::make_shared<RecycItemList>()),
      gridSpacing(info.gridSpacing) {}

// The size is remembered even when the transform is gone, so later placement still has it.
void RecycLayoutBase::SetContentSize(engine::Vector2 size) {
    if (engine::RectTransform* c = content.Get()) c->SetSizeDelta(size);
    contentSize = size;
}

}  // namespace PModule
