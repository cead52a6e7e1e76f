#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Engine;

// One recorded call of the immediate-mode interface. Rectangles are screen pixels with the
// origin at the top left and y growing downwards, as such interfaces measure.
struct GuiCall {
    enum class Kind { Texture, Fill, Text };
    Kind kind = Kind::Fill;
    Rect rect;
    Rect clip{0, 0, -1, -1};     // the only pixels it may change; none when the width is negative
    AnyTexturePtr texture;       // Texture: stretched over the rectangle
    Color color = Color::white;  // the fill, the text's colour, the texture's tint
    std::string text;            // Text: laid out in the rectangle, markup read
    int fontSize = 14;
    TextAlign alignment = TextAlign::TopLeft;
    FontPtr font;  // the default font when null
    bool wrap = true;
};

// Input the interface reads in its pass, in the same coordinates.
struct GuiEvent {
    // PointerMove: the pointer went over `position` without a press changing.
    enum class Kind { PointerDown, PointerUp, Text, Scroll, PointerMove };
    Kind kind = Kind::PointerDown;
    Vector2 position;
    Vector2 delta;      // Scroll: pixels, y down
    std::string text;   // Text: typed characters; "\b" takes back the last one
    bool used = false;  // a control took it
};

// What a drawer gets each pass: the input since the last pass and the calls to record.
class GuiPass {
public:
    std::vector<GuiEvent>& Events() { return events_; }
    const std::vector<GuiCall>& Calls() const { return calls_; }
    Vector2 ScreenSize() const { return screen_; }
    // The measuring run before the drawing one (drawers that ask for it): no events, nothing drawn.
    bool Measuring() const { return measuring_; }
    // Where the pointer is after this pass's events (where it last was when none moved it); false
    // before any pointer event.
    bool PointerAt(Vector2& at) const {
        at = pointer_;
        return hasPointer_;
    }

    void DrawTexture(Rect rect, AnyTexturePtr texture, Color tint = Color::white);
    void FillRect(Rect rect, Color color);
    void DrawText(Rect rect, std::string text, int fontSize, Color color,
                  TextAlign alignment = TextAlign::TopLeft, FontPtr font = nullptr, bool wrap = true);
    // Calls between these change only pixels inside every rectangle pushed.
    void PushClip(Rect rect);
    void PopClip();

private:
    friend class ImmediateGui;
    GuiCall& Add(GuiCall::Kind kind, Rect rect);
    std::vector<GuiEvent> events_;
    std::vector<GuiCall> calls_;
    std::vector<Rect> clips_;
    Vector2 screen_;
    Vector2 pointer_;
    bool hasPointer_ = false;
    bool measuring_ = false;
};

// A component that records an immediate-mode interface each frame while it is enabled.
class GuiDrawer : public Component {
public:
    virtual void DrawGui(GuiPass& pass) = 0;
    // Drawers that lay controls out (GuiFlow) run twice a pass: measuring, then drawing.
    virtual bool MeasuresFirst() const { return false; }
    void OnEnable() override;
    void OnDisable() override;
};

// The immediate-mode interface of an engine (a service). Once per frame, after the UI's pass,
// every enabled drawer records its calls in the order the drawers were enabled; events posted
// since the previous pass go to each of them. When a frame is drawn, the calls of the last pass
// go onto the screen after everything else, in order.
class ImmediateGui : public DrawSource {
public:
    explicit ImmediateGui(Engine& engine);
    ~ImmediateGui() override;
    ImmediateGui(const ImmediateGui&) = delete;
    ImmediateGui& operator=(const ImmediateGui&) = delete;

    void PostPointer(GuiEvent::Kind kind, Vector2 position);
    void PostText(std::string text);
    void PostScroll(Vector2 position, Vector2 delta);
    // Runs the pass now (once per frame; again only when `force`).
    void RunPass(bool force = false);
    const std::vector<GuiCall>& Calls() const { return pass_.calls_; }

    void PrepareFrame() override { RunPass(); }
    void CollectForCamera(const Camera&, std::vector<DrawItem>&) override {}
    void CollectOverlay(std::vector<DrawItem>& out) override;
    void Draw(const DrawItem& item, DrawView& view) override;

private:
    friend class GuiDrawer;
    Engine& engine_;
    Renderer& renderer_;
    std::uint32_t hook_ = 0;
    std::int64_t passFrame_ = -1;
    bool running_ = false;
    std::vector<GuiDrawer*> drawers_;
    std::vector<GuiEvent> pending_;
    GuiPass pass_;
    VertexList mesh_;
};

}  // namespace engine
