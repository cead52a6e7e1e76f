#include "scene/ui/PUICtr.h"

#include "core/PSltCtr.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "res/manager/PResCtr.h"

namespace PModule {

engine::Ref<engine::Node> PUICtr::CreateImage(const std::string& fileName, engine::Node* parent,
                                              int resType) {
    auto res = PSltCtr::Slt<PResCtr>(true);
    if (!res || fileName.empty()) return {};
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(
        res->LoadRes(engine::AssetSystem::TypeOf<engine::Sprite>(), fileName, resType));
    if (!sprite) return {};
    auto node = engine::Node::Create("New Node", nullptr);
    if (parent) node->SetParent(parent, false);
    auto image = node->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->raycastTarget = false;
    auto rect = node->GetComponent<engine::RectTransform>();
    if (!rect) rect = node->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(sprite->Size() * 100.0f);
    return engine::Ref<engine::Node>(node);
}

void RegisterUICtrTypes() {
    base::ClassBuilder<PUICtr>("PModule.PUICtr", base::TypeKind::Static)
        .Static("CreateImage",
                [](std::string fileName, engine::Ref<engine::Node> parent, int resType) {
                    return PUICtr::CreateImage(fileName, parent.Get(), resType);
                },
                {base::Value(), base::Value(1)})
        .Params({"fileName", "parent", "resType"});
}

}  // namespace PModule
