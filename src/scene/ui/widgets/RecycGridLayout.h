#pragma once

#include <vector>

#include "scene/ui/widgets/RecycLayoutBase.h"

namespace PModule {

// Items in a grid of cells of the single template's size: a vertical list fills rows of n
// cells left to right and stacks them downward, a horizontal one fills columns of n cells top
// to bottom and stacks them rightward. A "Title" item takes a line of its own, centred across,
// and the next cell opens a new line. Inserting or removing lays the items out again from the
// change on; the content never needs moving for it.
class RecycGridLayout : public RecycLayoutBase {
public:
    // Throws RecycArgumentError for a direction out of range or fewer than one cell per line.
    RecycGridLayout(const LayoutInfo& layoutInfo, engine::Ref<engine::RectTransform> content,
                    std::shared_ptr<RecycItemList> sourceData, std::shared_ptr<RecycPoolManager> poolManger,
                    RecycScrollEnum::DirectionType directionType);

    engine::Vector2 GetLocalPos(int index) override;
    DynamicSetInfo GetDynamicSetInfoByIndex(int index) override;
    engine::Vector2 GetSizeByIndex(int index) override;
    engine::Vector2 AddContentSize(const RecycItem& table, int index, RecycItemList& sourceData) override;
    engine::Vector2 ReduceContentSize(int index, RecycItemList& sourceData) override;
    engine::Vector2 ChangeContentSize(const RecycItem& table, int index) override;

    const std::vector<engine::Vector2>& Positions() const { return positions; }
    const std::vector<engine::Vector2>& Sizes() const { return sizes; }
    const std::vector<float>& CellOffsets() const { return cellOffsets; }
    int CellsPerLine() const { return cellsPerLine; }

private:
    bool Vertical() const { return direction == RecycScrollEnum::DirectionType::Vertical; }
    float ColX(const std::string& key, float w, int k) const;
    float RowY(const std::string& key, float h, int k) const;
    void Grow(const std::string& key, engine::Vector2 size, float& extent);
    void Place(int i, const std::string& key, engine::Vector2 size);
    void Build();
    void SetExtent(float extent);
    void Reflow(int from, int oldCount);

    engine::Vector2 lastSize;
    int extentCounter = 0;
    int placeCounter = 0;
    float lineSpan = 0;
    int cellsPerLine = 1;
    RecycScrollEnum::DirectionType direction;
    RecycScrollEnum::VerticalChildAlignment vAlignment;
    RecycScrollEnum::HorizontalChildAlignment hAlignment;
    std::vector<engine::Vector2> positions;
    std::vector<engine::Vector2> sizes;
    std::vector<float> cellOffsets;
};

}  // namespace PModule
