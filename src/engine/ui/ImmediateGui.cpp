/*
 * Records a frame's immediate-mode drawing and replays it when the frame is rendered. Posted input
 * waits in a queue until RunPass, which swaps it into the pass and lets each enabled drawer append
 * calls there. The renderer then gets a single overlay item standing for the whole list, and Draw
 * turns each call into a mesh. The recorded calls stay until the next pass clears them, so drawing
 * again repeats the same picture.
 */
#include "engine/ui/ImmediateGui.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/object/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawing.h"

namespace engine {

// The returned reference points into calls_, so it holds only until the next Add, which may
// reallocate the vector. The clip is copied into the call, so a later PopClip does not change
// calls already recorded.
GuiCall& GuiPass::Add(GuiCall::Kind kind, Rect rect) {
    GuiCall& c = calls_.emplace_back();
    c.kind = kind;
    c.rect = rect;
    if (!clips_.empty()) c.clip = clips_.back();
    return c;
}

void GuiPass::DrawTexture(Rect rect, AnyTexturePtr texture, Color tint) {
    if (measuring_) return;
    GuiCall& c = Add(GuiCall::Kind::Texture, rect);
    c.texture = std::move(texture);
    c.color = tint;
}

void GuiPass::FillRect(Rect rect, Color color) {
    if (measuring_) return;
    Add(GuiCall::Kind::Fill, rect).color = color;
}

void GuiPass::DrawText(Rect rect, std::string text, int fontSize, Color color, TextAlign alignment,
                       FontPtr font, bool wrap) {
    if (measuring_) return;
    GuiCall& c = Add(GuiCall::Kind::Text, rect);
    c.text = std::move(text);
    c.fontSize = fontSize;
    c.color = color;
    c.alignment = alignment;
    c.font = std::move(font);
    c.wrap = wrap;
}

// Intersects with the enclosing clip: inside {0, 0, 100, 100}, pushing {80, 80, 50, 50} stores
// {80, 80, 20, 20}. Rectangles that do not overlap give size 0, not a negative one, because Draw
// takes a negative width to mean no clip.
void GuiPass::PushClip(Rect rect) {
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        const float x0 = std::max(o.x, rect.x), y0 = std::max(o.y, rect.y);
        const float x1 = std::min(o.xMax(), rect.xMax()), y1 = std::min(o.yMax(), rect.yMax());
        rect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(rect);
}

void GuiPass::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void GuiDrawer::OnEnable() {
    Engine::Current().Service<ImmediateGui>().drawers_.push_back(this);
}

// Has to run before the drawer goes away, since drawers_ holds plain pointers.
void GuiDrawer::OnDisable() {
    std::erase(Engine::Current().Service<ImmediateGui>().drawers_, this);
}

ImmediateGui::ImmediateGui(Engine& engine)
    : engine_(engine), renderer_((engine.Service<UiDrawing>(), engine.Service<Renderer>())) {
    // The UI's service comes first, so its pass runs before this one.
    renderer_.AddSource(this);
    // PrepareFrame calls RunPass too; passFrame_ turns the second call in a frame into a no-op.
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

void ImmediateGui::PostScroll(Vector2 position, Vector2 delta) {
    GuiEvent e;
    e.kind = GuiEvent::Kind::Scroll;
    e.position = position;
    e.delta = delta;
    pending_.push_back(std::move(e));
}

// The running_ test comes first, so a drawer that calls back in cannot restart the pass, even with
// force. A forced pass in the same frame replaces the earlier calls and sees only events posted
// since.
void ImmediateGui::RunPass(bool force) {
    const std::int64_t frame = engine_.GetTime().frames;
    if (running_ || (!force && passFrame_ == frame)) return;
    running_ = true;
    passFrame_ = frame;
    pass_.calls_.clear();
    pass_.events_.clear();
    // Events posted while drawers run land in the emptied queue and wait for the next pass.
    pass_.events_.swap(pending_);
    // The last pointer event wins. A scroll also carries a position but does not move the pointer.
    for (const GuiEvent& e : pass_.events_)
        if (e.kind == GuiEvent::Kind::PointerDown || e.kind == GuiEvent::Kind::PointerUp ||
            e.kind == GuiEvent::Kind::PointerMove) {
            pass_.pointer_ = e.position;
            pass_.hasPointer_ = true;
        }
    pass_.screen_ = {static_cast<float>(engine_.Screen().width), static_cast<float>(engine_.Screen().height)};
    // Drawers may enable or disable others while drawing, which changes drawers_. The loop walks a
    // copy and looks each pointer up in the live list before touching it; one enabled during the
    // pass starts with the next.
    const auto drawers = drawers_;
    for (GuiDrawer* d : drawers) {
        if (std::find(drawers_.begin(), drawers_.end(), d) == drawers_.end() || !d->IsActiveAndEnabled())
            continue;
        try {
            if (d->MeasuresFirst()) {
                std::vector<GuiEvent> heard;
                heard.swap(pass_.events_);
                pass_.measuring_ = true;
                // Puts the events back and ends measuring when the block is left, also by an
                // exception, so the drawers that follow still get their input.
                struct Back {
                    GuiPass& p;
                    std::vector<GuiEvent>& heard;
                    ~Back() {
                        p.measuring_ = false;
                        p.events_.swap(heard);
                    }
                } back{pass_, heard};
                d->DrawGui(pass_);
            }
            // Clips are tracked while measuring as well; any left open would cut the drawing run.
            pass_.clips_.clear();
            d->DrawGui(pass_);
        } catch (const std::exception& e) {
            // A failing drawer loses only the rest of its own run: calls it has already recorded
            // stay, and the next drawer goes on.
            engine_.ReportError("immediate-mode interface", e.what());
        }
        pass_.clips_.clear();
    }
    running_ = false;
}

void ImmediateGui::CollectOverlay(std::vector<DrawItem>& out) {
    if (!pass_.calls_.empty()) out.push_back({this, &pass_, std::numeric_limits<int>::max(), 0});
}

void ImmediateGui::Draw(const DrawItem&, DrawView& view) {
    // Flips y: with h = 600, a rectangle at y = 10 and 20 high gets its bottom edge at 600 - 10 -
    // 20 = 570.
    const float h = static_cast<float>(view.Target().Height());
    for (const GuiCall& c : pass_.calls_) {
        // From the top-left origin to the screen's bottom-left one.
        const Rect r{c.rect.x, h - c.rect.y - c.rect.height, c.rect.width, c.rect.height};
        mesh_.Clear();
        const Texture* texture = nullptr;
        RasterState state;
        if (c.clip.width >= 0) {
            // Rounds outwards so partly covered pixels stay inside: x from 10.4 to 20.2 becomes 10
            // to 21, a width of 11. In y the top and bottom edges swap roles because of the flip.
            const float x0 = std::floor(c.clip.x), x1 = std::ceil(c.clip.xMax());
            const float y0 = std::floor(h - c.clip.yMax()), y1 = std::ceil(h - c.clip.y);
            state.clip = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                          static_cast<int>(y1 - y0)};
            if (state.clip.width <= 0 || state.clip.height <= 0) continue;
        }
        if (c.kind == GuiCall::Kind::Text) {
            TextLayoutSettings s;
            s.font = c.font;
            s.fontSize = c.fontSize;
            s.alignment = c.alignment;
            // The layout is built around a pivot at the origin; the matrix below moves it to the
            // rectangle's corner.
            s.generationExtents = {r.width, r.height};
            s.pivot = {0, 0};
            s.color = c.color;
            if (!c.wrap) s.horizontalOverflow = HorizontalFit::Overflow;
            BuildGlyphMesh(mesh_, TextLayout::Generate(c.text, s), 1.0f, 1.0f);
            view.DrawMesh(Matrix4::Compose({r.x, r.y, 0}, Quaternion::identity, Vector3::one), mesh_, nullptr,
                          nullptr, state);
            continue;
        }
        const Rgba8 col(c.color);
        mesh_.AddQuad({{r.xMin(), r.yMin(), 0}, col, {0, 0}}, {{r.xMin(), r.yMax(), 0}, col, {0, 1}},
                      {{r.xMax(), r.yMax(), 0}, col, {1, 1}}, {{r.xMax(), r.yMin(), 0}, col, {1, 0}});
        if (c.kind == GuiCall::Kind::Texture) {
            // A texture call without a texture draws nothing, whereas a fill goes on with a null
            // texture and its plain colour.
            if (!c.texture) continue;
            texture = c.texture.get();
        }
        view.DrawMesh(Matrix4::identity, mesh_, texture, nullptr, state);
    }
}

}  // namespace engine
