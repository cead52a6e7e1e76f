// The texts step: a tip whose "<u>" links are underlined and clicked, a label underlined by a copy,
// a title bent along a circle, and a picture of them saved in the data folder.

#include <cmath>
#include <string>

#include "Demo.h"
#include "engine/io/FileUtil.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/ui/widgets/TextProOnACurve.h"
#include "scene/ui/widgets/UnderLineText.h"
#include "scene/ui/widgets/UnderLineText2.h"

namespace player::demo {

namespace {

template <class T>
std::shared_ptr<T> TextAt(const char* name, engine::Node* parent, engine::Vector2 size, engine::Vector2 at,
                          const char* text) {
    auto t = engine::Node::Create(name, parent)->AddComponent<T>();
    t->GetRectTransform()->SetSizeDelta(size);
    t->GetRectTransform()->SetAnchoredPosition(at);
    t->SetFontSize(36);
    t->SetText(text);
    return t;
}

engine::Routine Frames(int n) {
    for (int i = 0; i < n; ++i) co_await engine::NextFrame{};
}

}  // namespace

engine::Routine TextStep(Context& ctx) {
    using namespace PModule;
    auto canvas = engine::Node::Create("DemoTextsCanvas");
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
    canvas->AddComponent<engine::CanvasScaler>();

    // A tip with two links: the tags go, the runs are underlined and each gets a button.
    auto tip = TextAt<engine::Text>("Tip", canvas.get(), {900, 120}, {0, 300},
                                    "Read the <u>terms</u> and <u>privacy policy</u>.");
    auto links = tip->GetNode()->AddComponent<UnderLineText2>();
    links->useUnderline = links->useCustomLineIndexArray = links->useTag_u = links->useRectBtns = true;
    links->lineColor = {255, 200, 0, 255};
    int clicked = 0;
    links->BindBtnCallback([&clicked](int n) { clicked = n; });
    co_await Frames(4);
    ctx.Say("tip: \"" + tip->GetText() + "\", " + std::to_string(links->RectBtns().size()) +
            " underlined links");
    int buttons = 0;
    for (auto& child : tip->GetNode()->Children()) {
        if (!child->GetName().starts_with("_underlineBtn")) continue;
        if (++buttons == 2) child->GetComponent<engine::Button>()->Press();
    }
    ctx.Say("a click on the second link reports " + std::to_string(clicked));
    if (clicked != 2) ctx.Fail("the second link did not report its number");

    // A label underlined by a copy of itself.
    auto label = TextAt<engine::Text>("Label", canvas.get(), {600, 60}, {0, 150}, "Underlined by a copy");
    label->SetHorizontalOverflow(engine::HorizontalFit::Overflow);
    engine::Node::Create("Underliner", canvas.get())->AddComponent<UnderLineText>()->CreateLink(label.get());
    engine::Node* line = label->GetNode()->Find("Underline");
    const std::string fill = line ? line->GetComponent<engine::Text>()->GetText() : std::string();
    ctx.Say("the copy underlines it with " + std::to_string(fill.size()) + " \"_\"");

    // A title on a circle: the middle upright at the top, the ends turned down the sides.
    auto title =
        TextAt<engine::RichText>("Title", canvas.get(), {800, 100}, {0, -250}, "PModule on a circle");
    auto curve = title->GetNode()->AddComponent<TextProOnACircle>();
    curve->m_radius = 300;
    co_await Frames(2);
    const auto& info = title->Layout();
    std::string turns;
    for (const auto& c : info.characters) {
        if (!c.isVisible) continue;
        const auto* v = &title->GetMesh().Vertices()[static_cast<std::size_t>(c.vertexIndex)];
        const float degrees =
            std::atan2(v[2].position.y - v[3].position.y, v[2].position.x - v[3].position.x) * 57.29578f;
        turns += (turns.empty() ? "" : " ") + std::to_string(static_cast<int>(std::lround(degrees)));
    }
    ctx.Say("title letters turned by (degrees): " + turns);

    // What the screen shows, saved as a picture.
    auto& renderer = engine::Renderer::Current();
    renderer.DrawFrame();
    const auto& screen = renderer.Screen();
    std::vector<engine::Rgba8> pixels;
    const std::string path = ctx.DataDir() + "/demo-texts.png";
    bool saved = false;
    if (renderer.ReadScreenPixels({0, 0, screen.Width(), screen.Height()}, pixels)) {
        engine::Texture2D copy(screen.Width(), screen.Height());
        copy.MutablePixels() = std::move(pixels);
        const auto png = copy.EncodePng();
        saved = !png.empty() &&
                engine::WriteFileAtomic(path, {reinterpret_cast<const char*>(png.data()), png.size()});
    }
    ctx.Say(saved ? "saved " + path : "the picture could not be saved");
    if (!saved) ctx.Fail("the picture was not saved");
    ctx.Engine().Destroy(canvas.get());
}

}  // namespace player::demo
