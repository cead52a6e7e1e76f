/*
 * Routes a line of text to SetArgsQueue of one component on a node. The text overload decodes
 * Base64 if asked, splits at "#" and hands the fields to the vector overload, which finds the
 * node, parses the indices and picks the component type by the first field. Types included here go
 * through the header's template, the other two through a lookup by class name. A step that fails
 * returns 0, and nothing is kept between calls.
 */
#include "scene/anim/kinds/PNodeAnimCtr.h"

#include "base/Text.h"
#include "core/PDebug.h"
#include "res/codec/Base64.h"
#include "res/codec/CodecError.h"
#include "scene/anim/kinds/PNodeAnimAudio.h"
#include "scene/anim/kinds/PNodeAnimMove.h"
#include "scene/anim/kinds/PNodeAnimPack.h"
#include "scene/anim/kinds/PNodeAnimText.h"

namespace PModule {

using Base = PNodeAnimBase<>;

namespace {

// A kind of a later layer, found by its registered class name.
std::int32_t KindByName(const char* typeName, engine::Node* node, const std::string& q, std::int32_t idx1,
                        std::int32_t idx2, std::int32_t queueIdx, std::int32_t instanceId) {
    const base::TypeInfo* type = base::TypeRegistry::Instance().FindByFullName(typeName);
    // An unregistered name, a missing component and one of another base all end as a null `kind`,
    // so the caller gets 0 without a log line.
    auto kind = type ? std::dynamic_pointer_cast<Base>(node->GetComponent(type)) : nullptr;
    if (!kind) return 0;
    kind->instanceId = instanceId;
    return kind->SetArgsQueue(q, idx1, idx2, queueIdx);
}

}  // namespace

std::int32_t PNodeAnimCtr::SetArgsQueue(const std::string& cfg, std::int32_t queueIdx,
                                        std::int32_t instanceId, bool isB64) {
    if (!isB64) return SetArgsQueue(Base::Split(cfg, '#'), queueIdx, instanceId);
    std::string text;
    try {
        const base::Bytes bytes = Base64Decode(cfg);
        // Decoded bytes can be any sequence, so they are made valid UTF-8 before they are split
        // and used as names.
        text =
            base::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const CodecError&) {
        // Not thrown at the caller, as every other failure here: a line and 0.
        PDebug::LogError("PNodeAnimCtr.SetArgsQueue错误: Base64");
        return 0;
    }
    return SetArgsQueue(Base::Split(text, '#'), queueIdx, instanceId);
}

std::int32_t PNodeAnimCtr::SetArgsQueue(const std::vector<std::string>& arr, std::int32_t queueIdx,
                                        std::int32_t instanceId) {
    // Fields past the fourth are ignored, so a "#" inside the queue text cuts it there.
    // "pack#Main@Box#2@1#a;b" gives idx1 2, idx2 1 and the queue "a;b".
    if (arr.size() < 4) {
        PDebug::LogError("PNodeAnimCtr.SetArgsQueue错误: 参数个数错误");
        return 0;
    }
    engine::Node* node = Base::GetNode(arr[1]);
    if (!node) {
        PDebug::LogError("PNodeAnimCtr.SetArgsQueue错误: 找不到节点" + base::Abbreviate(arr[1]));
        return 0;
    }
    const Base::Strings idx = Base::Split(arr[2], '@');
    std::int32_t idx1 = 0, idx2 = 0;
    // Split returns at least one part, so idx[0] exists even when the field is empty.
    if (!Base::ParseInt(idx[0], idx1)) {
        PDebug::LogError("PNodeAnimCtr.SetArgsQueue错误: 参数索引错误");
        return 0;
    }
    // The second index is optional: "3" and "3@x" both give 3 and 0.
    if (idx.size() < 2 || !Base::ParseInt(idx[1], idx2)) idx2 = 0;
    const std::string& kind = arr[0];
    const std::string& q = arr[3];
    if (kind == "move") return SetArgsQueue<PNodeAnimMove>(node, q, idx1, idx2, queueIdx, instanceId);
    if (kind == "pack") return SetArgsQueue<PNodeAnimPack>(node, q, idx1, idx2, queueIdx, instanceId);
    if (kind == "tmp") return SetArgsQueue<PNodeAnimTmp>(node, q, idx1, idx2, queueIdx, instanceId);
    if (kind == "image") return SetArgsQueue<PNodeAnimImage>(node, q, idx1, idx2, queueIdx, instanceId);
    if (kind == "text") return SetArgsQueue<PNodeAnimText>(node, q, idx1, idx2, queueIdx, instanceId);
    if (kind == "audio") return SetArgsQueue<PNodeAnimAudio>(node, q, idx1, idx2, queueIdx, instanceId);
    // The animator and skeleton kinds come with their own layer; until then their names find
    // no component.
    if (kind == "animator")
        return KindByName("PModule.PNodeAnimAmtor", node, q, idx1, idx2, queueIdx, instanceId);
    if (kind == "spine")
        return KindByName("PModule.PNodeAnimSpine", node, q, idx1, idx2, queueIdx, instanceId);
    PDebug::LogError("PNodeAnimCtr.SetArgsQueue错误: 动画类型错误");
    return 0;
}

}  // namespace PModule
