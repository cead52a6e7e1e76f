#include "base/Bind.h"
#include "engine/object/TypeBinding.h"
#include "scene/anim/kinds/AnimKindTypes.h"
#include "scene/anim/kinds/PNodeAnimSpine.h"

namespace PModule {

void RegisterSpineKindTypes() {
    using K = PNodeAnimSpine;
    using I1 = PNodeAnimSpineItem1;
    using I2 = PNodeAnimSpineItem2;
    using Base = PNodeAnimBase<engine::Component>;
    using CRef = engine::Ref<engine::Component>;
    using Strings = std::vector<std::string>;
    engine::ComponentClass<Base>("PModule.PNodeAnimBase<engine.Component>")
        .Base<PNodeAnimBase<>>()
        .Field("cpnt", &Base::cpnt, false)
        .Field("attachType", &Base::attachType, false)
        .Method("GetAttachType", &Base::GetAttachType);
    base::ClassBuilder<I2>("PModule.PNodeAnimSpineItem2", base::TypeKind::Record)
        .Base<PNodeAnimItem2>()
        .Field("animName", &I2::animName)
        .Field("animType", &I2::animType)
        .Field("assetChange", &I2::assetChange)
        .Field("argsQueue", &I2::argsQueue)
        .Field("argsQueueIdx", &I2::argsQueueIdx)
        .Field("trackIdx", &I2::trackIdx)
        .Field("loop", &I2::loop)
        .Field("delay", &I2::delay)
        .Field("speed", &I2::speed)
        .Field("dynamicCpnt", &I2::dynamicCpnt)
        .Field("resetAnim", &I2::resetAnim);
    base::ClassBuilder<I1>("PModule.PNodeAnimSpineItem1", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("items", &I1::items);
    engine::ComponentClass<K>("PModule.PNodeAnimSpine")
        .Base<Base>()
        .Field("configs", &K::configs)
        .Field("skelAnim", &K::skelAnim, false)
        .Field("skelGraphic", &K::skelGraphic, false)
        .Method("GetCpnt", [](K& k, bool& isNew1) { return CRef::FromRaw(k.GetCpnt(isNew1)); })
        .Params({"isNew1"})
        .Method("ResetCpnt", [](K& k) { return CRef::FromRaw(k.ResetCpnt()); })
        .Method("SetArgsQueue",
                [](K& k, std::string d, int idx1, int idx2, int queueIdx) {
                    return k.SetArgsQueue(d, idx1, idx2, queueIdx);
                },
                {0})
        .Params({"d", "idx1", "idx2", "queueIdx"})
        .Method("SetArgsQueue",
                [](K& k, Strings d, int idx1, int idx2, int queueIdx) {
                    return k.SetArgsQueue(d, idx1, idx2, queueIdx);
                },
                {0})
        .Params({"d", "idx1", "idx2", "queueIdx"});
}

}  // namespace PModule
