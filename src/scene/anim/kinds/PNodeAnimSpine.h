#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/ui/UiSkeleton.h"
#include "scene/anim/kinds/PNodeAnimBase.h"

namespace PModule {

// One step of an animation index: set or queue an animation on a track, or swap the skeleton's
// node or data, then optionally change the speed.
class PNodeAnimSpineItem2 : public PNodeAnimItem2 {
public:
    std::string animName;
    std::int32_t animType = 0;     // 0 set, 1 queue, else no animation change
    std::int32_t assetChange = 0;  // 1 swap the node, 2 remove it, 3 show other data
    std::vector<std::string> argsQueue;
    std::int32_t argsQueueIdx = 0;
    std::int32_t trackIdx = 0;
    bool loop = false;
    float delay = 0;
    float speed = 0;  // below 0: unchanged
    bool dynamicCpnt = false;
    bool resetAnim = false;
};

// The steps of one animation index.
class PNodeAnimSpineItem1 : public base::Object {
public:
    std::vector<std::shared_ptr<PNodeAnimSpineItem2>> items;
};

// Drives the world or UI skeleton on its node or below it: each index runs its steps in order,
// and the component found by one step is the one the next step works on.
class PNodeAnimSpine : public PNodeAnimBase<engine::Component> {
public:
    static inline const std::string kChildName = "_AnimSpine";

    std::vector<std::shared_ptr<PNodeAnimSpineItem1>> configs;
    engine::Ref<engine::WorldSkeleton> skelAnim;
    engine::Ref<engine::UiSkeleton> skelGraphic;

    engine::Component* GetCpnt(bool& isNew1) override;
    using PNodeAnimBase<engine::Component>::GetCpnt;
    engine::Component* ResetCpnt() override;
    void PlayAnim() override;
    std::int32_t SetArgsQueue(const std::string& d, std::int32_t idx1, std::int32_t idx2,
                              std::int32_t queueIdx = 0) override {
        return SetArgsQueue(Split(d, ';'), idx1, idx2, queueIdx);
    }
    std::int32_t SetArgsQueue(const Strings& d, std::int32_t idx1, std::int32_t idx2,
                              std::int32_t queueIdx = 0);
    void Reset() override;

private:
    void CacheSkeleton(engine::Component* c);
    void ResetAnimState();
    void ResetArgsQueueIdx();
    engine::Component* ChangeAssetNode(PNodeAnimSpineItem2& step);
    engine::Component* RemoveAssetNode();
    void ChangeAssetData(PNodeAnimSpineItem2& step);
    void RunSteps(const std::vector<std::shared_ptr<PNodeAnimSpineItem2>>& items);
    // The line to use now, the position advanced; null when the queue is used up.
    static const std::string* TakeLine(PNodeAnimSpineItem2& s);
};

}  // namespace PModule
