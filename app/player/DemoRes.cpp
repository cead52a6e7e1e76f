// The resources step: the quality, the packaged map, the quick start over the shipped catalog
// with its progress, the merged labels, and a few assets of each store.

#include <string>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetSystem.h"
#include "engine/ui/Font.h"
#include "res/codec/PEncode.h"
#include "res/manager/PResCtr.h"

namespace player::demo {

namespace {

std::string FirstLine(const std::string& text) {
    auto end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

engine::Routine DemoRes(Context& ctx) {
    using PModule::PResCtr;
    auto res = PModule::PSltCtr::Slt<PResCtr>();
    if (!res) {
        ctx.Fail("no resource manager");
        co_return;
    }
    res->InitQuality();
    ctx.Say("quality " + res->QualityKey() + " (id " + std::to_string(res->QualityId()) + ")");
    res->InitInnerData();
    ctx.Say("packaged map: " + std::to_string(res->innerIndex ? res->innerIndex->Size() : 0) + " names");

    auto result = std::make_shared<int>(-1);
    // The labels the server's settings would name.
    res->InitMResQuick(
        std::vector<std::string>{"base", "ui_main"}, [result](bool ok) { *result = ok ? 1 : 0; },
        [&ctx](float p) { ctx.Progress("catalog", p); });
    engine::WaitUntil quickDone([result] { return *result >= 0; });
    co_await quickDone;
    if (*result != 1) {
        ctx.Fail("the catalog did not load");
        co_return;
    }
    for (const auto& [label, entries] : res->labelIndex)
        ctx.Say("label " + label + ": " + std::to_string(entries.Size()) + " entries to preload");

    // Sources ship scrambled; the Lua loader unscrambles them the same way.
    auto main = res->GetSrcByteArr("Main.lua.txt");
    if (!main) {
        ctx.Fail("no Main.lua.txt");
        co_return;
    }
    auto plain = PModule::PEncode::Decrypt(main);
    ctx.Say("Main.lua.txt: " + FirstLine(std::string(plain->begin(), plain->end())));

    auto icon = res->LoadRes<engine::Sprite>("icon");
    auto sheet = std::make_shared<std::vector<std::string>>();
    res->LoadAssetsAsync(engine::AssetSystem::TypeOf<engine::Sprite>(), {"cards.png"}, true,
                         [sheet](base::ObjectPtr o, int, int) {
                             if (auto s = std::dynamic_pointer_cast<engine::Sprite>(o))
                                 sheet->push_back(s->GetName());
                         });
    auto font = res->LoadRes<engine::Font>("DemoFont");
    auto prompt = res->LoadRes<engine::TemplateAsset>("Prompt");
    auto login = res->LoadRes<engine::TemplateAsset>("LoginLayerInner", 2);
    if (!icon || sheet->size() != 2 || !font || !prompt || !login) {
        ctx.Fail("an asset did not load");
        co_return;
    }
    ctx.Say("sprite \"icon\" is " + icon->GetName() + ", " +
            std::to_string(static_cast<int>(icon->GetRect().width)) + " pixels wide; the sheet holds " +
            (*sheet)[0] + " and " + (*sheet)[1] + "; font " + font->GetName());
    ctx.Say("templates: " + prompt->GetName() + " from the catalog, " + login->GetName() + " packaged");
}

}  // namespace player::demo
