// The demo's UI step: the run-time atlas packs the demo sprites, the atlas goes to a PNG file in
// the data folder and comes back from it, and a scripted touch finds a UI element and a world point.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Demo.h"
#include "core/EngineExt.h"
#include "core/PCoroutineCtr.h"
#include "core/PMTDispatcher.h"
#include "core/PSltCtr.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "res/atlas/PDynAtlasCtr.h"
#include "res/files/PFileCtr.h"
#include "res/manager/PResCtr.h"

namespace player::demo {

namespace {

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// Says when the button is clicked.
class ClickSay : public engine::Component, public engine::PointerHandler {
public:
    Context* ctx = nullptr;
    bool HandlesPointer(engine::PointerEventKind k) const override {
        return k == engine::PointerEventKind::Click;
    }
    void OnPointerEvent(engine::PointerEventKind, engine::PointerEventData& d) override {
        ctx->Say(GetNode()->GetName() + " clicked at (" + Num(d.position.x) + ", " + Num(d.position.y) + ")");
    }
};

// The demo's sprites are image files of the content folder; the resource manager serves them
// by name once the catalog holds them.
engine::SpritePtr LoadDemoSprite(const std::string& dir, const std::string& name) {
    return PModule::PResCtr::LoadSpriteLocal(dir + "/" + name + ".png");
}

}  // namespace

engine::Routine RunUiDemo(Context& ctx) {
    const std::string sprites = ctx.ContentDir() + "/sprites";
    PModule::PDynAtlasCtr::SetSpriteSource([sprites](const std::string& name, const std::string& suffix) {
        return LoadDemoSprite(sprites, name + suffix);
    });
    auto atlas = PModule::PSltCtr::Slt<PModule::PDynAtlasCtr>(true);
    engine::SpritePtr buttonSprite;
    for (const char* name : {"coin", "gem", "button"}) {
        auto s = atlas->GetSprite(name);
        if (!s) {
            ctx.Fail(std::string("the sprite ") + name + " did not pack");
            co_return;
        }
        const engine::Rect r = s->GetRect();
        ctx.Say(std::string("packed ") + name + " at (" + std::to_string(int(r.x)) + ", " +
                std::to_string(int(r.y)) + "), " + std::to_string(int(r.width)) + " x " +
                std::to_string(int(r.height)));
        if (std::string(name) == "button") buttonSprite = s;
    }
    ctx.Say("atlas " + std::to_string(atlas->atlasSize) + " x " + std::to_string(atlas->atlasSize) +
            " with " + std::to_string(atlas->freeRects.size()) + " free rectangles");

    // The atlas goes to the data folder and comes back, both in the background: the file
    // service finishes its tasks through the main-thread dispatcher.
    PModule::PSltCtr::Slt<PModule::PMTDispatcher>();
    auto res = PModule::PSltCtr::Slt<PModule::PResCtr>(true);
    const std::string rel = "demo/atlas.png";
    const std::string path = PModule::PSltCtr::Slt<PModule::PFileCtr>(true)->GetPersistentDataPath(rel);
    auto saved = std::make_shared<bool>(false);
    res->SaveImagePersistentDataPath(atlas->atlasTexture, rel, [saved] { *saved = true; });
    const engine::WaitUntil written([saved] { return *saved; });
    co_await written;
    ctx.Say("saved " + path + " (" + std::to_string(PModule::PFileCtr::GetFileSize(path)) + " bytes)");

    auto loaded = std::make_shared<std::optional<engine::SpritePtr>>();
    res->LoadSpriteLocal(path, [loaded](engine::SpritePtr s) { *loaded = std::move(s); });
    const engine::WaitUntil read([loaded] { return loaded->has_value(); });
    co_await read;
    const engine::SpritePtr whole = **loaded;
    if (!whole || whole->Texture()->Pixels() != atlas->atlasTexture->Pixels()) {
        ctx.Fail("the saved atlas does not load back the same");
        co_return;
    }
    ctx.Say("loaded it back as a " + std::to_string(int(whole->GetRect().width)) + " x " +
            std::to_string(int(whole->GetRect().height)) + " sprite, every pixel the same");

    // Pointer events start with the event system; then a world camera, and an overlay canvas
    // with a button drawn from the atlas.
    engine::EventSystem::Current();
    auto camNode = engine::Node::Create("MainCamera");
    camNode->SetPosition({0, 0, -10});
    auto cam = camNode->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->isMain = true;
    auto canvas = engine::Node::Create("UICanvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::UiRaycaster>();
    auto button = engine::Node::Create("PlayButton", canvas.get());
    auto image = button->AddComponent<engine::Image>();
    image->SetSprite(buttonSprite);
    image->SizeToPixels();
    button->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -400});
    button->AddComponent<ClickSay>()->ctx = &ctx;

    auto world = std::make_shared<std::optional<engine::Vector3>>();
    const auto poll = PModule::EngineExt::ScreenToWorldPointUpdate(
        [world](int phase, std::optional<engine::Vector3> p) {
            if (phase == 1) *world = p;
        },
        nullptr, nullptr, nullptr, true);

    const engine::Vector3 at = button->GetPosition();
    const engine::Vector2 touch(at.x + 30, at.y + 10);
    engine::Input::Current().Press(0, touch);
    co_await engine::NextFrame{};
    const auto hits = engine::EventSystem::Current().RaycastAll(touch);
    ctx.Say("touch at (" + Num(touch.x) + ", " + Num(touch.y) + ") is over " +
            (hits.empty() ? std::string("no UI element") : "the UI element " + hits.front().node->GetName()));
    if (*world)
        ctx.Say("ScreenToWorldPointUpdate: world point (" + Num((*world)->x) + ", " + Num((*world)->y) +
                ", " + Num((*world)->z) + ")");
    else
        ctx.Fail("the world-point poll reported nothing");
    engine::Input::Current().Release(0);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};

    if (auto host = PModule::PSltCtr::Slt<PModule::PCoroutineCtr>(false)) host->UnscheduleUpdate(poll);
    engine::DestroyImmediate(canvas.get());
    engine::DestroyImmediate(camNode.get());
}

}  // namespace player::demo
