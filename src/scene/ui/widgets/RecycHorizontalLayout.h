#pragma once

#include <vector>

#include "scene/ui/widgets/RecycLayoutBase.h"

namespace PModule {

// Items side by side from the content's left edge rightward (content pivot and anchors at its
// left middle: x 0 at the left edge, y from the centre line). The content is as wide as the
// items, their gaps and the padding. Every item has its template's size; items are not resized
// in place.
class RecycHorizontalLayout : public RecycLayoutBase {
public:
    RecycHorizontalLayout(const LayoutInfo& layoutInfo, engine::Ref<engine::RectTransform> content,
                          std::shared_ptr<RecycItemList> sourceData,
                          std::shared_ptr<RecycPoolManager> poolManger, bool dynamicSize,
                          std::vector<DynamicInfo> dynamicInfos);

    engine::Vector2 GetLocalPos(int index) override;
    DynamicSetInfo GetDynamicSetInfoByIndex(int) override { return DynamicSetInfo(); }
    // Always zero: the engine takes the template's size.
    engine::Vector2 GetSizeByIndex(int) override { return engine::Vector2::zero; }
    engine::Vector2 AddContentSize(const RecycItem& table, int index, RecycItemList& sourceData) override;
    engine::Vector2 ReduceContentSize(int index, RecycItemList& sourceData) override;
    engine::Vector2 ChangeContentSize(const RecycItem& table, int index) override;

    const std::vector<engine::Vector2>& Positions() const { return positions; }
    const std::vector<engine::Vector2>& Sizes() const { return sizes; }

private:
    float CrossY(const std::string& key, float h) const;
    void SetWidth(float width);

    engine::Vector2 lastSize;
    RecycScrollEnum::HorizontalChildAlignment hAlignment;
    std::vector<engine::Vector2> positions;
    std::vector<engine::Vector2> sizes;
};

}  // namespace PModule
