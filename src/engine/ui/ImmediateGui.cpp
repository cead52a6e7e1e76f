#include "engine/ui/ImmediateGui.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/object/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawing.h"

namespace engine {

void GuiPass::DrawTexture(Rect rect, AnyTexturePtr texture, Color tint) {
    GuiCall c;
    c.kind = GuiCall::Kind::Texture;
    c.rect = rect;
    c.texture = std::move(texture);
    c.color = tint;
    calls_.push_back(std::move(c));
}

void GuiPass::FillRect(Rect rect, Color color) {
    GuiCall c;
    c.kind = GuiCall::Kind::Fill;
    c.rect = rect;
    c.color = color;
    calls_.push_back(std::move(c));
}

void GuiPass::DrawText(Rect rect, std::string text, int fontSize, Color color, TextAlign alignment,
                       FontPtr font) {
    GuiCall c;
    c.kind = GuiCall::Kind::Text;
    c.rect = rect;
    c.text = std::move(text);
    c.fontSize = fontSize;
    c.color = color;
    c.alignment = alignment;
    c.font = std::move(font);
    calls_.push_back(std::move(c));
}

void GuiDrawer::OnEnable() {
    Engine::Current().Service<ImmediateGui>().drawers_.push_back(this);
}

void GuiDrawer::OnDisable() {
    std::erase(Engine::Current().Service<ImmediateGui>().drawers_, this);
}

ImmediateGui::ImmediateGui(Engine& engine)
    : engine_(engine), renderer_((engine.Service<UiDrawing>(), engine.Service<Renderer>())) {
    // The UI's service comes first, so its pass runs before this one.
    renderer_.AddSource(this);
    hook_ = engine.AddFrameHook(FramePhase::AfterLateUpdate, [this] { RunPass(); });
}

ImmediateGui::~ImmediateGui() {
    engine_.RemoveFrameHook(hook_);
    renderer_.RemoveSource(this);
}

void ImmediateGui::PostPointer(GuiEvent::Kind kind, Vector2 position) {
    GuiEvent e;
    e.kind = kind;
    e.position = position;
    pending_.push_back(std::move(e));
}

void ImmediateGui::PostText(std::string text) {
    GuiEvent e;
    e.kind = GuiEvent::Kind::Text;
    e.text = std::move(text);
    pending_.push_back(std::move(e));
}

void ImmediateGui::RunPass(bool force) {
    const std::int64_t frame = engine_.GetTime().frames;
    if (running_ || (!force && passFrame_ == frame)) return;
    running_ = true;
    passFrame_ = frame;
    pass_.calls_.clear();
    pass_.events_.clear();
    pass_.events_.swap(pending_);
    pass_.screen_ = {static_cast<float>(engine_.Screen().width), static_cast<float>(engine_.Screen().height)};
    const auto drawers = drawers_;
    for (GuiDrawer* d : drawers) {
        if (std::find(drawers_.begin(), drawers_.end(), d) == drawers_.end() || !d->IsActiveAndEnabled())
            continue;
        try {
            d->DrawGui(pass_);
        } catch (const std::exception& e) {
            engine_.ReportError("immediate-mode interface", e.what());
        }
    }
    running_ = false;
}

void ImmediateGui::CollectOverlay(std::vector<DrawItem>& out) {
    if (!pass_.calls_.empty()) out.push_back({this, &pass_, std::numeric_limits<int>::max(), 0});
}

void ImmediateGui::Draw(const DrawItem&, DrawView& view) {
    const float h = static_cast<float>(view.Target().Height());
    for (const GuiCall& c : pass_.calls_) {
        // From the top-left origin to the screen's bottom-left one.
        const Rect r{c.rect.x, h - c.rect.y - c.rect.height, c.rect.width, c.rect.height};
        mesh_.Clear();
        const Texture* texture = nullptr;
        if (c.kind == GuiCall::Kind::Text) {
            TextLayoutSettings s;
            s.font = c.font;
            s.fontSize = c.fontSize;
            s.alignment = c.alignment;
            s.generationExtents = {r.width, r.height};
            s.pivot = {0, 0};
            s.color = c.color;
            BuildGlyphMesh(mesh_, TextLayout::Generate(c.text, s), 1.0f, 1.0f);
            view.DrawMesh(Matrix4::Compose({r.x, r.y, 0}, Quaternion::identity, Vector3::one), mesh_, nullptr,
                          nullptr, {});
            continue;
        }
        const Rgba8 col(c.color);
        mesh_.AddQuad({{r.xMin(), r.yMin(), 0}, col, {0, 0}}, {{r.xMin(), r.yMax(), 0}, col, {0, 1}},
                      {{r.xMax(), r.yMax(), 0}, col, {1, 1}}, {{r.xMax(), r.yMin(), 0}, col, {1, 0}});
        if (c.kind == GuiCall::Kind::Texture) {
            if (!c.texture) continue;
            texture = c.texture.get();
        }
        view.DrawMesh(Matrix4::identity, mesh_, texture, nullptr, {});
    }
}

}  // namespace engine
