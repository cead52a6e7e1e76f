#pragma once

#include <memory>
#include <string>

#include "base/Value.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "scene/ui/widgets/RecycItem.h"
#include "scene/ui/widgets/RecycPoolManager.h"
#include "scene/ui/widgets/RecycRecords.h"

namespace PModule {

// Where the items of a recyclable list lie: the centre and size of every item in the content's
// space (y up), worked out once per data set, and how far the content must move to keep the
// items in view steady when one is inserted, removed or resized. The scroll engine changes the
// item list itself and then tells the layout.
class RecycLayoutBase : public base::Object {
public:
    static inline const std::string& TitleKey = RecycPoolManager::TitleKey;
    static inline const std::string& SingleKey = RecycPoolManager::SingleKey;

    RecycLayoutBase(const LayoutInfo& layoutInfo, engine::Ref<engine::RectTransform> content,
                    std::shared_ptr<RecycItemList> sourceData, std::shared_ptr<RecycPoolManager> poolManager);

    virtual engine::Vector2 GetLocalPos(int index) = 0;
    virtual DynamicSetInfo GetDynamicSetInfoByIndex(int index) = 0;
    // Zero when the layout does not know it (the template's size then counts).
    virtual engine::Vector2 GetSizeByIndex(int index) = 0;
    // After `table` was inserted at `index`: the offset to add to the content's position.
    virtual engine::Vector2 AddContentSize(const RecycItem& table, int index, RecycItemList& sourceData) = 0;
    // After the item at `index` was removed: the offset to take from the content's position.
    virtual engine::Vector2 ReduceContentSize(int index, RecycItemList& sourceData) = 0;
    // Before the item at `index` is replaced by `table`: the offset to add.
    virtual engine::Vector2 ChangeContentSize(const RecycItem& table, int index) = 0;

    engine::Vector2 ContentSize() const { return contentSize; }
    const std::shared_ptr<RecycPoolManager>& PoolManager() const { return poolManager; }
    int Count() const { return sourceData ? static_cast<int>(sourceData->size()) : 0; }
    // The template key of an item: its "prefabName", "Single" when it has none.
    static const std::string& KeyOf(const RecycItem& item) {
        return item.prefabName.empty() ? SingleKey : item.prefabName;
    }

protected:
    // The content's size delta, set and remembered.
    void SetContentSize(engine::Vector2 size);

    engine::Ref<engine::RectTransform> content;
    std::shared_ptr<RecycPoolManager> poolManager;
    RectPadding padding;
    float spacing = 0;
    LayoutInfo layoutInfo;
    engine::Vector2 contentSize;
    std::shared_ptr<RecycItemList> sourceData;
    engine::Vector2 gridSpacing;
};

}  // namespace PModule
