#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Demo.h"
#include "engine/io/FileUtil.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "scene/ui/widgets/PSoftMaskParent.h"
#include "scene/ui/widgets/PolygonImage.h"
#include "scene/ui/widgets/RectMaskImage.h"

namespace player::demo {

namespace {

using engine::Node;
using engine::Rgba8;
using engine::Vector2;

constexpr int kWidth = 760, kHeight = 300;

template <class T>
std::shared_ptr<T> Add(const char* name, Node* parent, Vector2 size, Vector2 at) {
    auto n = Node::Create(name, parent);
    auto g = n->AddComponent<T>();
    auto rt = n->GetComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return g;
}

// Squares of two colours, `cell` pixels a side.
engine::SpritePtr Checker(int size, int cell, Rgba8 a, Rgba8 b) {
    auto t = std::make_shared<engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? a : b);
    return engine::Sprite::Create(t, {0, 0, static_cast<float>(size), static_cast<float>(size)},
                                  {0.5f, 0.5f});
}

// Opaque in the middle, fading to nothing at the rim.
engine::AnyTexturePtr RoundMask(int size) {
    auto t = std::make_shared<engine::Texture2D>(size, size);
    const float c = (static_cast<float>(size) - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / c;
            const float a = std::clamp((1.0f - d) * 2.5f, 0.0f, 1.0f);
            t->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    return t;
}

}  // namespace

engine::Routine MaskImageStep(Context& ctx) {
    auto canvasNode = Node::Create("DemoMasksCanvas");
    auto canvas = canvasNode->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 30000;
    canvas->FollowScreen();
    auto back = Add<engine::Image>("Back", canvasNode.get(), {kWidth, kHeight}, {0, 0});
    back->SetColor({0.12f, 0.12f, 0.15f, 1});

    auto thumb = Add<PModule::RectMaskImage>("Rounded", canvasNode.get(), {200, 200}, {-250, 0});
    thumb->SetSprite(Checker(64, 8, {250, 150, 40, 255}, {40, 90, 200, 255}));
    thumb->Mask({0.1f, 0.1f, 0.1f, 0.1f});
    thumb->SetRadius(32);

    auto frame = Add<PModule::PolygonImage>("ChartFrame", canvasNode.get(), {220, 220}, {0, 0});
    frame->SetCount(6);
    frame->SetColor({0.35f, 0.35f, 0.4f, 1});
    auto chart = Add<PModule::PolygonImage>("Chart", canvasNode.get(), {220, 220}, {0, 0});
    chart->m_ModifierRadius = {0, -30, -10, -55, -20, -40};
    chart->SetCount(6);
    chart->SetFadeOut(3);
    chart->SetColor({0.2f, 0.85f, 0.6f, 1});

    auto picture = Add<engine::Image>("Picture", canvasNode.get(), {200, 200}, {250, 0});
    picture->SetSprite(Checker(40, 5, {240, 240, 240, 255}, {200, 40, 60, 255}));
    auto areaNode = Node::Create("SoftArea", canvasNode.get());
    areaNode->SetActive(false);
    areaNode->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 200});
    areaNode->GetComponent<engine::RectTransform>()->SetAnchoredPosition({250, 0});
    auto soft = areaNode->AddComponent<PModule::PSoftMaskParent>();
    soft->targets.push_back(engine::Ref<Node>::FromRaw(picture->GetNode()));
    soft->AlphaMask = RoundMask(64);
    areaNode->SetActive(true);

    for (int i = 0; i < 2; ++i) co_await engine::NextFrame{};
    ctx.Say(
        "rect-mask image 200 x 200, masks 0.1, radius 32: " + std::to_string(thumb->GetMesh().VertexCount()) +
        " vertices, " + std::to_string(thumb->GetMesh().IndexCount() / 3) + " triangles");
    ctx.Say(
        "polygon chart of 6 corners with a 3-unit rim: " + std::to_string(chart->GetMesh().VertexCount()) +
        " vertices, " + std::to_string(chart->GetMesh().IndexCount() / 3) + " triangles");

    const int sw = ctx.Engine().Screen().width, sh = ctx.Engine().Screen().height;
    const int x0 = sw / 2 - kWidth / 2, y0 = sh / 2 - kHeight / 2;
    engine::Texture2D shot(kWidth, kHeight);
    if (!engine::Renderer::Current().ReadScreenPixels({x0, y0, kWidth, kHeight}, shot.MutablePixels())) {
        ctx.Fail("the screen could not be read");
        co_return;
    }
    // The soft mask: the picture's middle drawn whole, its corner faded out to the background.
    const Rgba8 mid = shot.GetPixel(kWidth / 2 + 250, kHeight / 2);
    const Rgba8 corner = shot.GetPixel(kWidth / 2 + 250 - 95, kHeight / 2 - 95);
    char line[160];
    std::snprintf(line, sizeof line,
                  "soft-masked picture: middle (%d, %d, %d), corner (%d, %d, %d) = the background", mid.r,
                  mid.g, mid.b, corner.r, corner.g, corner.b);
    ctx.Say(line);
    const std::string path = ctx.DataDir() + "/masks.png";
    const auto png = shot.EncodePng();
    if (png.empty() ||
        !engine::WriteFileAtomic(path, {reinterpret_cast<const char*>(png.data()), png.size()})) {
        ctx.Fail("cannot write " + path);
        co_return;
    }
    ctx.Say("saved the three (" + std::to_string(kWidth) + " x " + std::to_string(kHeight) + ") to " + path);
    engine::DestroyImmediate(canvasNode.get());
}

}  // namespace player::demo
