#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "scene/anim/kinds/PNodeAnimBase.h"

namespace PModule {

class PNodeAnimTextItem : public PNodeAnimItem2 {
public:
    std::vector<std::string> argsQueue;
    std::int32_t argsQueueIdx = 0;
    std::string font;
    std::int32_t size = 0;
    std::int32_t lineSpacing = 0;
};

class PNodeAnimTmpItem : public PNodeAnimItem2 {
public:
    std::vector<std::string> argsQueue;
    std::int32_t argsQueueIdx = 0;
    std::string font;
    std::int32_t size = 0;
    float lineSpacing = 0;
};

class PNodeAnimImageItem : public PNodeAnimItem2 {
public:
    std::int32_t assetChange = 0;
    std::vector<std::string> argsQueue;
    std::int32_t argsQueueIdx = 0;
    bool dynamicCpnt = false;
};

namespace animkinds {

// The next line of a wrapping queue, or null when the record or its line does not exist.
template <class Item>
const std::string* TakeLine(const std::vector<std::shared_ptr<Item>>& configs, std::int32_t animIdx) {
    if (animIdx < 0 || static_cast<std::size_t>(animIdx) >= configs.size()) return nullptr;
    Item* r = configs[static_cast<std::size_t>(animIdx)].get();
    if (!r) return nullptr;
    const std::int32_t i = r->argsQueueIdx;
    const auto n = static_cast<std::int32_t>(r->argsQueue.size());
    if (i < 0 || i >= n) return nullptr;
    r->argsQueueIdx = (i + 1) % n;
    return &r->argsQueue[static_cast<std::size_t>(i)];
}

template <class Item>
std::int32_t SetQueue(const std::vector<std::shared_ptr<Item>>& configs, const std::vector<std::string>& d,
                      std::int32_t idx1, std::int32_t queueIdx) {
    if (idx1 < 0 || static_cast<std::size_t>(idx1) >= configs.size()) return 0;
    Item* r = configs[static_cast<std::size_t>(idx1)].get();
    if (!r) return 0;
    r->argsQueue = d;
    r->argsQueueIdx = queueIdx;
    return static_cast<std::int32_t>(d.size());
}

template <class Item>
void Rewind(const std::vector<std::shared_ptr<Item>>& configs) {
    for (const auto& r : configs)
        if (r) r->argsQueueIdx = 0;
}

}  // namespace animkinds

// Sets the text of a text component, one line of a wrapping queue per play.
class PNodeAnimText : public PNodeAnimBase<engine::Text> {
public:
    std::vector<std::shared_ptr<PNodeAnimTextItem>> configs;

    void PlayAnim() override;
    std::int32_t SetArgsQueue(const std::string& d, std::int32_t idx1, std::int32_t idx2,
                              std::int32_t queueIdx = 0) override {
        return SetArgsQueue(Split(d, ';'), idx1, idx2, queueIdx);
    }
    std::int32_t SetArgsQueue(const Strings& d, std::int32_t idx1, std::int32_t, std::int32_t queueIdx = 0) {
        return animkinds::SetQueue(configs, d, idx1, queueIdx);
    }
    void Reset() override {
        animkinds::Rewind(configs);
        PNodeAnimBase<>::Reset();
    }
};

// The same for the rich-text component.
class PNodeAnimTmp : public PNodeAnimBase<engine::RichText> {
public:
    std::vector<std::shared_ptr<PNodeAnimTmpItem>> configs;

    void PlayAnim() override;
    std::int32_t SetArgsQueue(const std::string& d, std::int32_t idx1, std::int32_t idx2,
                              std::int32_t queueIdx = 0) override {
        return SetArgsQueue(Split(d, ';'), idx1, idx2, queueIdx);
    }
    std::int32_t SetArgsQueue(const Strings& d, std::int32_t idx1, std::int32_t, std::int32_t queueIdx = 0) {
        return animkinds::SetQueue(configs, d, idx1, queueIdx);
    }
    void Reset() override {
        animkinds::Rewind(configs);
        PNodeAnimBase<>::Reset();
    }
};

// Changes the picture of a UI image, or replaces or removes the child "_AnimImage" that
// carries one.
class PNodeAnimImage : public PNodeAnimBase<engine::Image> {
public:
    static constexpr const char* kChildName = "_AnimImage";

    std::vector<std::shared_ptr<PNodeAnimImageItem>> configs;

    void PlayAnim() override;
    std::int32_t SetArgsQueue(const std::string& d, std::int32_t idx1, std::int32_t idx2,
                              std::int32_t queueIdx = 0) override {
        return SetArgsQueue(Split(d, ';'), idx1, idx2, queueIdx);
    }
    std::int32_t SetArgsQueue(const Strings& d, std::int32_t idx1, std::int32_t, std::int32_t queueIdx = 0) {
        return animkinds::SetQueue(configs, d, idx1, queueIdx);
    }
    void Reset() override {
        animkinds::Rewind(configs);
        PNodeAnimBase<>::Reset();
    }

private:
    void Play(PNodeAnimImageItem& r, const std::string& line);
    void ChangeAnimImage(PNodeAnimImageItem& r, const std::string& line);
    void RemoveAnimImage();
};

}  // namespace PModule
