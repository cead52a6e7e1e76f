// Args-queue text of the animation kinds: each input is a line run by a pack, a queue given to
// the scripts' entry (as text and as Base64), and every field of it read by the field parsers
// on a node with a rectangle. A frame then runs whatever the line put off.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "boot/Boot.h"
#include "core/PSltCtr.h"
#include "engine/ui/RectTransform.h"
#include "res/codec/Base64.h"
#include "scene/anim/kinds/PNodeAnimCtr.h"
#include "scene/anim/kinds/PNodeAnimPack.h"

namespace {

struct Stage {
    std::shared_ptr<engine::Node> node;
    std::shared_ptr<PModule::PNodeAnimPack> pack;
    std::shared_ptr<engine::RectTransform> rect;

    Stage() {
        fuzz::Engine();
        PModule::RegisterAllTypes();
        PModule::PSltCtr::RunOnStart();
        node = engine::Node::Create("Fuzz");
        engine::Node::Create("Child", node.get());
        rect = node->AddComponent<engine::RectTransform>();
        pack = node->AddComponent<PModule::PNodeAnimPack>();
        pack->configs.push_back(std::make_shared<PModule::PNodeAnimPackItem>());
    }
    // Before the type registry goes at exit: the pack's destroy step asks for singletons.
    ~Stage() {
        engine::DestroyImmediate(node.get());
        PModule::PSltCtr::DestroySltAll();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Stage stage;
    using B = PModule::PNodeAnimBase<>;
    const std::string text(fuzz::Text(data, size));
    stage.pack->PlayAnimByCfg(text);
    stage.pack->SetArgsQueue(text, 0, 0);
    stage.pack->PlayAnimByCfgIdx(0, -1);
    PModule::PNodeAnimCtr::SetArgsQueue(text, 0, 1);
    PModule::PNodeAnimCtr::SetArgsQueue(text, 0, 1, true);
    PModule::PNodeAnimCtr::SetArgsQueue(PModule::Base64Encode(fuzz::Bytes(data, size)), 0, 1, true);
    B::Strings fields;
    B::GetConfigStart(text, fields);
    engine::Node* n = stage.node.get();
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(fields.size()) && i < 16; ++i) {
        engine::Vector2 p;
        engine::Color c;
        B::InitConfigPos(fields, n, i);
        B::GetConfigPosSelf(fields, n, i, p);
        B::InitConfigScale(fields, n, i);
        B::InitConfigSize(fields, stage.rect.get(), i);
        B::GetConfigSize(fields, i, p);
        B::GetConfigColor(fields, i, c);
        B::InitConfigRotation(fields, n, i);
    }
    n->SetActive(true);
    fuzz::Engine().RunFrame(1.0 / 60);
    return 0;
}
