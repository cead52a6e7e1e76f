// The capture step: a panel and a bar on the screen, a screenshot of the screen and a blurred
// capture of the panel (taken before the panel is hidden), both saved in the data folder.

#include <string>

#include "Demo.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/SlicedFilledImage.h"

namespace player::demo {

namespace {

// Builds a small canvas, lets it be drawn for a frame, then asks for two captures that answer
// through callbacks. The callbacks fill local variables, and the coroutine polls those once a
// frame until both are set or a deadline passes. The blurred result is a render texture, so it is
// copied into an ordinary texture before its middle pixel is read and the picture is saved. The
// canvas is destroyed on the failure path as well as at the end.
template <class T>
std::shared_ptr<T> Add(const char* name, engine::Node* parent, engine::Vector2 size, engine::Vector2 at) {
    auto c = engine::Node::Create(name, parent)->AddComponent<T>();
    c->GetRectTransform()->SetSizeDelta(size);
    c->GetRectTransform()->SetAnchoredPosition(at);
    return c;
}

std::string Size(const engine::Texture& t) {
    return std::to_string(t.Width()) + " x " + std::to_string(t.Height());
}

}  // namespace

engine::Routine CaptureStep(Context& ctx) {
    using PModule::PUICtr;
    auto canvasNode = engine::Node::Create("DemoCaptureCanvas");
    auto canvas = canvasNode->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 30000;
    canvas->FollowScreen();
    // Opaque and 4000 units each way, so that it fills the view behind the panel.
    Add<engine::Image>("Back", canvasNode.get(), {4000, 4000}, {0, 0})->SetColor({0.1f, 0.12f, 0.18f, 1});
    auto panel = Add<engine::Image>("Panel", canvasNode.get(), {600, 400}, {0, 0});
    panel->SetColor({0.85f, 0.6f, 0.2f, 1});
    auto title = Add<engine::Text>("Title", panel->GetNode(), {560, 80}, {0, 120});
    title->SetFontSize(48);
    title->SetText("A frosted pop-up");
    auto bar = Add<PModule::SlicedFilledImage>("Bar", panel->GetNode(), {500, 40}, {0, -100});
    auto white = std::make_shared<engine::Texture2D>(32, 32);
    // White pixels let the colour set on the bar show unchanged.
    for (auto& px : white->MutablePixels()) px = {255, 255, 255, 255};
    auto sprite = engine::Sprite::Create(white, {0, 0, 32, 32}, {0.5f, 0.5f});
    // Borders of 12 on each side of a 32-pixel sprite leave a middle of 8 pixels to stretch.
    sprite->SetBorder({12, 12, 12, 12});
    bar->SetSprite(sprite);
    bar->SetColor({0.2f, 0.75f, 0.4f, 1});
    bar->SetFillAmount(0.6f);
    // The new nodes need a frame to be drawn before the screen is captured.
    co_await engine::NextFrame{};

    const std::string shotPath = ctx.DataDir() + "/demo-capture-screen.png";
    const std::string blurPath = ctx.DataDir() + "/demo-capture-blur.png";
    engine::AnyTexturePtr shot, blurred;
    // A null answer is replaced by an empty texture, so the wait below ends at once and the zero
    // width reports the failure.
    PUICtr::ScreenShoot(
        [&shot](engine::AnyTexturePtr t) { shot = t ? t : std::make_shared<engine::Texture2D>(); }, shotPath);
    // Once the pixels are read the pop-up takes over: the panel goes.
    auto hide = [&panel] { panel->GetNode()->SetActive(false); };
    // A null answer here leaves "blurred" unset, and the wait then runs to its deadline. Halving
    // 800 x 600 gives 400 x 300.
    PUICtr::CaptureScreen([&blurred](engine::AnyTexturePtr t) { blurred = t; }, hide, {800, 600}, {0, 0}, 0,
                          base::MakeDict({{"blueSize", 1}, {"downSample", 2}, {"iterations", 2}}));
    const auto late = ctx.Deadline(10);
    while ((!shot || !blurred) && !late()) co_await engine::NextFrame{};
    if (!shot || !blurred || shot->Width() == 0) {
        ctx.Fail("the screenshot or the capture did not come back");
        ctx.Engine().Destroy(canvasNode.get());
        co_return;
    }
    ctx.Say("screenshot of the whole screen, " + Size(*shot) + ", saved " + shotPath);

    // The blurred render texture read back into a picture that can be saved.
    auto target = std::dynamic_pointer_cast<engine::RenderTexture>(blurred);
    auto copy = std::make_shared<engine::Texture2D>(blurred->Width(), blurred->Height());
    // ReadPixels takes its pixels from the active render texture, so the target is set before the
    // call and cleared after it.
    engine::RenderTexture::SetActive(target);
    const bool read = target && copy->ReadPixels({0, 0, copy->Width(), copy->Height()}, 0, 0);
    engine::RenderTexture::SetActive(nullptr);
    // The panel's colour: the pixels were read before the jump hid it.
    const engine::Rgba8 mid = copy->GetPixel(copy->Width() / 2, copy->Height() / 2);
    ctx.Say("blurred capture of the panel at half size, " + Size(*blurred) + ", read before the panel hid: " +
            "colour " + std::to_string(mid.r) + " " + std::to_string(mid.g) + " " + std::to_string(mid.b));
    bool saved = false;
    if (read) PModule::PResCtr::SaveImagePath(copy, blurPath, [&saved] { saved = true; });
    // With no pixels read there is no save to wait for, and the step goes straight to the failure.
    const auto later = ctx.Deadline(10);
    while (read && !saved && !later()) co_await engine::NextFrame{};
    ctx.Say(saved ? "saved " + blurPath : "the blurred capture could not be saved");
    if (!saved) ctx.Fail("the blurred capture was not saved");
    ctx.Engine().Destroy(canvasNode.get());
}

}  // namespace player::demo
