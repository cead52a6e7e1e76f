#pragma once

#include <optional>
#include <vector>

#include "scene/ui/widgets/RecycLayoutBase.h"

namespace PModule {

// Items one below the other from the content's top edge down (content pivot and anchors at its
// top centre: x from the centre line, y 0 at the top and negative below). The content is as
// tall as the items, their gaps and the padding. Items flagged "needDynSize" in a list with
// text sizes take their height from their text, and their measured sizes are kept for the
// engine to put on their nodes.
class RecycVerticalLayout : public RecycLayoutBase {
public:
    RecycVerticalLayout(const LayoutInfo& layoutInfo, engine::Ref<engine::RectTransform> content,
                        std::shared_ptr<RecycItemList> sourceData,
                        std::shared_ptr<RecycPoolManager> poolManger, bool dynamicSize,
                        std::vector<DynamicInfo> dynamicInfos);

    engine::Vector2 GetLocalPos(int index) override;
    DynamicSetInfo GetDynamicSetInfoByIndex(int index) override;
    engine::Vector2 GetSizeByIndex(int index) override;
    engine::Vector2 AddContentSize(const RecycItem& table, int index, RecycItemList& sourceData) override;
    engine::Vector2 ReduceContentSize(int index, RecycItemList& sourceData) override;
    engine::Vector2 ChangeContentSize(const RecycItem& table, int index) override;

    const std::vector<engine::Vector2>& Positions() const { return positions; }
    const std::vector<engine::Vector2>& Sizes() const { return sizes; }

private:
    engine::Vector2 SizeOf(const RecycItem& item, const std::string& key, int index);
    float CrossX(const std::string& key, float w) const;
    void Build();
    void SetHeight(float height);

    engine::Vector2 lastSize;
    RecycScrollEnum::VerticalChildAlignment vAlignment;
    std::vector<engine::Vector2> positions;
    std::vector<engine::Vector2> sizes;
    // Indexed like the items; only text-sized items have a record.
    std::vector<std::optional<DynamicSetInfo>> dynamicSetInfos;
    bool dynamicSize;
    std::vector<DynamicInfo> dynamicInfos;
};

}  // namespace PModule
