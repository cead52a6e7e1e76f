/*
 * Turns touch input into camera movement: listeners on a touch node forward zoom, pan, press and
 * sweep events to a gesture record, which moves or zooms its camera or passes the event on as a
 * notice. Initialization has to come first, since it takes the camera references, the zoom limits
 * and the pan center. Zoom and pan share the view scale: a zoom changes it, then the pan rectangle
 * is rebuilt from it and the camera is pulled back inside. A separate component at the end polls
 * input axes instead and drives a virtual camera from them.
 */
#include "scene/camera/PCamGesture.h"

#include <algorithm>
#include <cmath>

#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "scene/camera/PCamNode.h"
#include "scene/camera/PInputNode.h"

namespace PModule {

using engine::Vector2;
using engine::Vector3;
using engine::Scalar::Clamp01;

namespace {

// Without a running engine the step is 0, so the eased moves below leave the camera where it is.
float FrameTime() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->GetTime().frameDelta : 0.0f;
}

// An absent vector is sent as an empty value, so a listener can tell it from a zero vector.
base::Value Vec(std::optional<Vector2> v) {
    return v ? base::Conv<Vector2>::To(*v) : base::Value();
}

// Where v lies from lo (0) to lo + span (1); 0 on an axis without extent.
float Part(float v, float lo, float span) {
    // A zero span gives infinity or NaN here, which the next line turns into 0. With lo 10 and
    // span 20, v = 15 gives 0.25.
    const float f = (v - lo) / span;
    return span != 0 && std::isfinite(f) ? f : 0.0f;
}

// Indexes into listeners_, so that array needs at least as many elements as there are entries
// here. The two zoom entries register on the same zoom event.
enum Listener { ZoomLens, ZoomCamera, Pan, Press, Sweep };

}  // namespace

bool PCamGesture::HasLens() const {
    return m_Cam1.Get() != nullptr;
}

float PCamGesture::Fov() const {
    if (auto* v = m_Cam1.Get()) return v->lensFieldOfView;
    if (auto* c = m_Cam2.Get()) return c->fieldOfView;
    return 0;
}

// Tries the lens before the plain camera, in the same order as Fov, so a value read and written
// back reaches the same camera.
void PCamGesture::SetFov(float f) {
    if (!std::isfinite(f)) return;
    if (auto* v = m_Cam1.Get())
        v->lensFieldOfView = f;
    else if (auto* c = m_Cam2.Get())
        c->fieldOfView = f;
}

void PCamGesture::Post(const char* name, base::Args args) const {
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(false)) bus->SendNotify(name, args);
}

namespace {

// The record's listener on the touch node; it holds the record weakly, as the touch node may
// outlive it.
class GestureHandler final : public PInputHandler {
public:
    GestureHandler(Kind kind, bool lens, std::weak_ptr<base::Object> record)
        : PInputHandler(kind), lens_(lens), record_(std::move(record)) {}

    void OnZoom(float increment) override {
        if (auto g = Record()) lens_ ? g->FuncZoom1(increment) : g->FuncZoom2(increment);
    }
    void OnPan(Vector2 increment) override {
        if (auto g = Record()) g->FuncPan(increment);
    }
    void OnPress(int type, std::optional<Vector2> pos, float t) override {
        if (auto g = Record()) g->FuncPress(type, pos, t);
    }
    void OnSweep(int type, std::optional<Vector2> pos, std::optional<Vector2> inc, float t) override {
        if (auto g = Record()) g->FuncSweep(type, pos, inc, t);
    }

private:
    std::shared_ptr<PCamGesture> Record() const {
        // The cast is valid because Subscribe hands over only a PCamGesture's own weak pointer.
        // The returned pointer keeps the record alive for the length of the call.
        return std::static_pointer_cast<PCamGesture>(record_.lock());
    }

    bool lens_;
    std::weak_ptr<base::Object> record_;
};

}  // namespace

void PCamGesture::Subscribe(int which) {
    if (!m_InputNode) return;
    base::FunctionPtr& fn = listeners_[which];
    if (!fn) {
        using K = PInputHandler::Kind;
        const K kind = which == Pan     ? K::Pan
                       : which == Press ? K::Press
                       : which == Sweep ? K::Sweep
                                        : K::Zoom;
        // weak_from_this gives an empty pointer unless a shared_ptr owns the record, and the
        // listener would then ignore its events.
        fn = std::make_shared<GestureHandler>(kind, which == ZoomLens, weak_from_this());
    }
    PInputEvent& event = which == Pan     ? m_InputNode->FuncPan
                         : which == Press ? m_InputNode->FuncPress
                         : which == Sweep ? m_InputNode->FuncSweep
                                          : m_InputNode->FuncZoom;
    // Removing first keeps a single registration when initialization runs again.
    event.Remove(fn);
    event.Add(fn);
}

// An inter of 0 selects the short ratios and 1 the long ones. A record without gesture flags
// returns before it takes any reference, so its zoom stays unready.
void PCamGesture::InitCamGesture(PCamNode& node, PCamCfg& cfg, float inter) {
    if (gestureType == 0) return;
    m_CamTransform = cfg.camTransform;
    m_CamName = CamNode() ? CamNode()->GetName() : std::string();
    m_Cam1 = cfg.cam1;
    m_Cam2 = cfg.cam2;
    engine::Node* own = node.GetNode();
    if (!own || !CamNode()) return;
    m_InputNode = own->GetComponent<PInputNode>();
    // The component sits on the camera node's own node, not on the camera's transform, so the
    // gestures of several cameras under one camera node share it.
    if (!m_InputNode) m_InputNode = own->AddComponent<PInputNode>();
    const float t = Clamp01(inter);
    auto lerp = [t](Vector2 s, Vector2 l) { return s + (l - s) * t; };
    // Pan comes before zoom because it resets the view scale to 1 and stores the center and size
    // that AdjPan needs when the zoom part calls it.
    if (Has(PCamGestureType::Pan)) {
        Subscribe(Pan);
        m_PanRatio = lerp(panRatioShort, panRatioLong);
        const Vector3 p = CamNode()->GetLocalPosition();
        m_OriPos = {p.x, p.y};
        m_ViewScale = 1;
        RebuildRect();
    }
    if (Has(PCamGestureType::Zoom)) {
        const Vector2 z = lerp(zoomRatioShort, zoomRatioLong);
        Subscribe(HasLens() ? ZoomLens : ZoomCamera);
        const float f = Fov();
        // The current field of view becomes a pair of limits: 60 degrees with ratios 0.5 and 1
        // gives 120 for x, the wide end, and 60 for y, the narrow end.
        m_ZoomRatio = {f / z.x, f / z.y};
        // A zero ratio makes a limit infinite or NaN; zooming then stays off instead of writing
        // such a value to the camera.
        zoomReady_ =
            std::isfinite(m_ZoomRatio.x) && std::isfinite(m_ZoomRatio.y) && (m_Cam1.Get() || m_Cam2.Get());
        if (zoomReady_ && f != 0) m_ViewScale = m_ZoomRatio.x / f;
        AdjPan();
    }
    if (Has(PCamGestureType::Press)) InitPress();
    if (Has(PCamGestureType::Sweep)) InitSweep();
}

void PCamGesture::InitPress() {
    Subscribe(Press);
}

void PCamGesture::InitSweep() {
    Subscribe(Sweep);
}

// A positive increment narrows the view. With limits 120 and 60, a field of view of 90, damping 10
// and increment 1, the target is 80; a frame of 0.02 s at speed 10 covers a fifth of the way,
// giving 88. The view scale becomes 120 / 88, about 1.36.
void PCamGesture::Zoom(float increment) {
    if (m_Lock || !zoomReady_ || !std::isfinite(increment)) return;
    float f = Fov();
    float target = f - zoomDamping * increment;
    if (target < m_ZoomRatio.y)
        target = m_ZoomRatio.y;
    else if (target > m_ZoomRatio.x)
        target = m_ZoomRatio.x;
    f = f + (target - f) * Clamp01(FrameTime() * zoomSpeed);
    SetFov(f);
    if (f != 0) m_ViewScale = m_ZoomRatio.x / f;
    AdjPan();
    if (Notifies(PCamGestureNotifyType::Zoom))
        Post("sys_camgesture_zoom",
             base::MakeArgs({base::Value(m_CamName), base::Value(increment), base::Value(GetZoomRt())}));
}

void PCamGesture::FuncZoom1(float increment) {
    Zoom(increment);
}

void PCamGesture::FuncZoom2(float increment) {
    Zoom(increment);
}

// The view scale is 1 at the wide zoom limit and grows as the view narrows. A pan ratio of 10 at
// scale 2 gives a half width of 10, so a center at x = 3 allows -7 to 13.
void PCamGesture::RebuildRect() {
    const Vector2 half = m_PanRatio * 0.5f * m_ViewScale;
    m_MinX = m_OriPos.x - half.x;
    m_MaxX = m_OriPos.x + half.x;
    m_MinY = m_OriPos.y - half.y;
    m_MaxY = m_OriPos.y + half.y;
    m_DtX = m_MaxX - m_MinX;
    m_DtY = m_MaxY - m_MinY;
}

Vector2 PCamGesture::Fraction(float x, float y) const {
    return {Part(x, m_MinX, m_DtX), Part(y, m_MinY, m_DtY)};
}

// Runs after each change of the view scale, since zooming out shrinks the rectangle and can leave
// the camera outside it. A camera already inside is not moved and no notice is sent. The second
// argument of the notice is the number 0, where FuncPan sends a vector.
void PCamGesture::AdjPan() {
    if (!Has(PCamGestureType::Pan) || !CamNode()) return;
    RebuildRect();
    const Vector3 p = CamNode()->GetPosition();
    const float x = p.x > m_MaxX ? m_MaxX : (p.x < m_MinX ? m_MinX : p.x);
    const float y = p.y > m_MaxY ? m_MaxY : (p.y < m_MinY ? m_MinY : p.y);
    if (x == p.x && y == p.y) return;
    CamNode()->SetPosition({x, y, p.z});
    if (Notifies(PCamGestureNotifyType::Pan)) {
        const Vector2 f = Fraction(x, y);
        Post("sys_camgesture_pan",
             base::MakeArgs({base::Value(m_CamName), base::Value(0), base::Value(f.x), base::Value(f.y)}));
    }
}

void PCamGesture::FuncPan(Vector2 increment) {
    if (m_Lock || !CamNode() || !std::isfinite(increment.x) || !std::isfinite(increment.y)) return;
    const Vector3 p = CamNode()->GetPosition();
    // The increment is applied along the camera's own axes, so a drag follows its orientation. The
    // result is a position, which is why the step below is taken from target minus p.
    const Vector3 target = CamNode()->TransformPoint({increment.x * panDamping, increment.y * panDamping, 0});
    const float t = Clamp01(FrameTime());
    // std::clamp requires ordered bounds, and a negative pan ratio swaps the edges, hence the min
    // and max.
    const float x =
        std::clamp(p.x + (target.x - p.x) * t, std::min(m_MinX, m_MaxX), std::max(m_MinX, m_MaxX));
    const float y =
        std::clamp(p.y + (target.y - p.y) * t, std::min(m_MinY, m_MaxY), std::max(m_MinY, m_MaxY));
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    // Depth is kept, even if a tilted camera's axes would have changed z.
    CamNode()->SetPosition({x, y, CamNode()->GetPosition().z});
    if (Notifies(PCamGestureNotifyType::Pan)) {
        const Vector2 f = Fraction(x, y);
        Post("sys_camgesture_pan",
             base::MakeArgs({base::Value(m_CamName), base::Conv<Vector2>::To(-increment), base::Value(f.x),
                             base::Value(f.y)}));
    }
}

// Replaces the size but keeps the center and view scale, so x = 20 at scale 1.5 gives a rectangle
// 30 wide. The camera is moved at once if it now lies outside, and the notice carries the distance
// it was moved.
void PCamGesture::SetPanRange(float x, float y) {
    if (m_Lock || !std::isfinite(x) || !std::isfinite(y)) return;
    m_PanRatio = {x, y};
    RebuildRect();
    if (!CamNode()) return;
    const Vector3 p = CamNode()->GetPosition();
    const float nx = p.x > m_MaxX ? m_MaxX : (p.x < m_MinX ? m_MinX : p.x);
    const float ny = p.y > m_MaxY ? m_MaxY : (p.y < m_MinY ? m_MinY : p.y);
    if (nx == p.x && ny == p.y) return;
    CamNode()->SetPosition({nx, ny, p.z});
    if (Notifies(PCamGestureNotifyType::Pan)) {
        const Vector2 f = Fraction(nx, ny);
        Post("sys_camgesture_pan",
             base::MakeArgs({base::Value(m_CamName), base::Conv<Vector2>::To({nx - p.x, ny - p.y}),
                             base::Value(f.x), base::Value(f.y)}));
    }
}

void PCamGesture::SetZoom(float rt) {
    if (m_Lock || !zoomReady_ || !std::isfinite(rt)) return;
    // The inverse of GetZoomRt: 0 is the narrow limit and 1 the wide one, so 0.25 between 60 and
    // 120 gives 75. The value is set directly, without easing.
    SetFov(m_ZoomRatio.y + Clamp01(rt) * (m_ZoomRatio.x - m_ZoomRatio.y));
}

float PCamGesture::GetZoomRt() const {
    // A record without a zoom answers as an unknown camera does.
    if (!zoomReady_) return 1;
    const float span = m_ZoomRatio.x - m_ZoomRatio.y;
    const float r = (Fov() - m_ZoomRatio.y) / span;
    return span != 0 && std::isfinite(r) ? r : 0.0f;
}

void PCamGesture::FuncPress(int type, std::optional<Vector2> pos, float t) {
    if (m_Lock) return;
    Post("sys_camgesture_press",
         base::MakeArgs({base::Value(m_CamName), base::Value(type), Vec(pos), base::Value(t)}));
}

// Posted whatever sendNotify holds, unlike zoom and pan. The increment is negated, as in the pan
// notice.
void PCamGesture::FuncSweep(int type, std::optional<Vector2> pos, std::optional<Vector2> increment, float t) {
    if (m_Lock) return;
    std::optional<Vector2> neg;
    if (increment) neg = -*increment;
    Post("sys_camgesture_sweep",
         base::MakeArgs({base::Value(m_CamName), base::Value(type), Vec(pos), Vec(neg), base::Value(t)}));
}

void PanAndZoom::Awake() {
    m_InputProvider = GetComponent<engine::CameraInputAxes>();
    m_VirtualCamera = GetComponent<engine::VirtualCamera>();
    m_CameraTransform = engine::Ref<engine::Node>::FromRaw(
        m_VirtualCamera.Get() ? m_VirtualCamera.Get()->GetNode() : nullptr);
}

// On a screen 1000 wide, x from 950 up gives +1 and x up to 50 gives -1. The tests are
// independent, so both can hold on a screen of size zero and they cancel out.
Vector2 PanAndZoom::PanDirection(float x, float y, float width, float height) {
    Vector2 d(0, 0);
    if (x >= width * 0.95f) d.x += 1;
    if (y >= height * 0.95f) d.y += 1;
    if (x <= width * 0.05f) d.x -= 1;
    if (y <= height * 0.05f) d.y -= 1;
    return d;
}

void PanAndZoom::Update() {
    const engine::CameraInputAxes* axes = m_InputProvider.Get();
    if (!axes || !m_VirtualCamera.Get()) return;
    const float dt = FrameTime();
    const float x = axes->GetAxisValue(0), y = axes->GetAxisValue(1), z = axes->GetAxisValue(2);
    // Axes resting at exactly 0, 0 count as no pointer, so they do not pan although that point is
    // a screen corner.
    if (x != 0 || y != 0) PanScreen(x, y, dt);
    if (z != 0) ZoomScreen(z, dt);
}

void PanAndZoom::PanScreen(float x, float y, float dt) {
    engine::Node* n = m_CameraTransform.Get();
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!n || !e || !std::isfinite(x) || !std::isfinite(y)) return;
    const Vector2 d =
        PanDirection(x, y, static_cast<float>(e->Screen().width), static_cast<float>(e->Screen().height));
    const Vector3 p = n->GetPosition();
    const Vector3 target = p + Vector3(d.x * panSpeed, d.y * panSpeed, 0);
    // The time step is capped at 1, so a long frame moves the view by at most panSpeed per axis.
    // At speed 2 a frame of 0.02 s moves it 0.04 units.
    const Vector3 moved = p + (target - p) * Clamp01(dt);
    if (std::isfinite(moved.x) && std::isfinite(moved.y)) n->SetPosition(moved);
}

void PanAndZoom::ZoomScreen(float increment, float dt) {
    engine::VirtualCamera* v = m_VirtualCamera.Get();
    if (!v || !std::isfinite(increment)) return;
    const float f = v->lensFieldOfView;
    float target = f - increment;
    if (target < zoomInMax)
        target = zoomInMax;
    else if (target > zoomOutMax)
        target = zoomOutMax;
    // Only the target is clamped, so a lens that starts outside the limits eases into them instead
    // of jumping. From 10 with increment 2, speed 3 and a 0.02 s frame, the result is 9.88.
    const float next = f + (target - f) * Clamp01(zoomSpeed * dt);
    if (std::isfinite(next)) v->lensFieldOfView = next;
}

}  // namespace PModule
