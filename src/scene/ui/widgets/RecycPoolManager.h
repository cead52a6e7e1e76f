#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "engine/object/Node.h"
#include "engine/ui/RectTransform.h"
#include "scene/ui/widgets/CircularDeque.h"
#include "scene/ui/widgets/RecycScrollEnum.h"

namespace PModule {

// The pool's record of one item node and the template key it was made from.
class RecycScrollItem : public base::Object {
public:
    RecycScrollItem(engine::Ref<engine::Node> n, engine::Ref<engine::RectTransform> r, std::string type)
        : node(std::move(n)), rectNode(std::move(r)), itemType(std::move(type)) {}
    engine::Node* GetTransform() const { return node.Get(); }
    engine::RectTransform* GetRectTransform() const { return rectNode.Get(); }
    const std::string& GetItemType() const { return itemType; }

    engine::Ref<engine::Node> node;
    engine::Ref<engine::RectTransform> rectNode;
    std::string itemType;
};
using RecycScrollItemPtr = std::shared_ptr<RecycScrollItem>;

// Every item node of one recyclable list: the nodes in use, in list order in a ring, and the
// free ones in a stack per template key. A node is made from its template only when no free
// node of the key is left, so a list never has more nodes of a key than it once had in use at
// the same time. Free nodes are parked far off screen, active and under the content; the pool
// never destroys one. It also knows each template's size.
//
// Keys: "Title" for the title template (when there is one); "Single" for the one template of a
// list with one; otherwise each template's node name, which must be distinct.
class RecycPoolManager : public base::Object {
public:
    static inline const std::string SingleKey = "Single";
    static inline const std::string TitleKey = "Title";
    static constexpr float kParked = -10000.0f;

    // Throws RecycArgumentError when two keys would be the same.
    RecycPoolManager(std::vector<engine::Ref<engine::RectTransform>> originTransformList,
                     engine::Ref<engine::RectTransform> titleTransform,
                     RecycScrollEnum::DirectionType direction);

    // A free node of the key, else a new one; none for a key without a template.
    RecycScrollItemPtr GetItem(const std::string& name);

    void InsertActivePoolFront(RecycScrollItemPtr item) { activePool.InsertFront(std::move(item)); }
    void InsertActivePoolRear(RecycScrollItemPtr item) { activePool.InsertRear(std::move(item)); }
    bool PopActivePoolFrontAndRecyc();
    bool PopActivePoolRearAndRecyc();
    RecycScrollItemPtr PopRearAndGet() { return activePool.PopRear(); }
    RecycScrollItemPtr GetFrontItem() const { return activePool.GetFront(); }
    RecycScrollItemPtr GetRearItem() const { return activePool.GetRear(); }
    RecycScrollItemPtr GetByIndex(int i) const;
    void RecycleAll();
    bool ActivePoolIsEmpty() const { return activePool.IsEmpty(); }
    int ActiveCount() const { return static_cast<int>(activePool.Count()); }
    void PushItemToRecovered(const RecycScrollItemPtr& item);
    // The template size of the key ("Single" for an empty name); zero when unknown.
    engine::Vector2 GetItemInfo(const std::string& name) const;
    // The first template for an empty name or "Single"; else the first of that node name.
    engine::RectTransform* CheckItem(const std::string& name) const;

    // How many nodes of the key were made, and how many wait in its free stack.
    int MadeCount(const std::string& key) const;
    int FreeCount(const std::string& key) const;
    const CircularDeque<RecycScrollItemPtr>& ActivePool() const { return activePool; }

    bool isSingle = false;
    RecycScrollEnum::DirectionType direction;
    std::vector<engine::Ref<engine::RectTransform>> originTransformList;
    engine::Ref<engine::RectTransform> titleTransform;

private:
    void InitFreePools();
    void InitItemSizes();
    void AddFreePool(const std::string& key);
    RecycScrollItemPtr Make(engine::RectTransform* tmpl, const std::string& key);

    CircularDeque<RecycScrollItemPtr> activePool{20};
    std::map<std::string, std::vector<RecycScrollItemPtr>, std::less<>> freePools;
    std::map<std::string, engine::Vector2, std::less<>> itemSizes;
    std::map<std::string, int, std::less<>> made_;
};

}  // namespace PModule
