/*
 * Implements a slider that maps a value in a range to the anchors of a fill and a handle, and maps
 * pointer drags and directional moves back to the value. Input ends in Set, which clamps, stores,
 * redraws and then notifies listeners. UpdateCachedReferences must run before UpdateVisuals
 * whenever the fill or handle changes, since drawing and dragging depend on the cached parent
 * rects. Pointer positions pass through a display correction first, so a drag stays tied to the
 * display where it was pressed. The last function registers the slider and its helper types.
 */
#include "scene/ui/widgets/PSlider.h"

#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Displays.h"
#include "engine/ui/RectFlip.h"

namespace PModule {

using engine::Vector2;
using engine::Vector3;

namespace {

// Halves go to the even neighbour.
float RoundEven(float v) {
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

}  // namespace

// The result is also used as an index into vectors, so Horizontal must stay 0 for x and Vertical 1
// for y.
PSlider::Axis PSlider::GetAxis() const {
    return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? Axis::Horizontal
                                                                                          : Axis::Vertical;
}

// Setting the same rect again is a no-op. The caches are rebuilt before drawing, and that step may
// reset m_FillRect to null when the rect sits on the slider's own node.
void PSlider::SetFillRect(engine::RectTransform* r) {
    auto ref = engine::Ref<engine::RectTransform>::FromRaw(r);
    if (ref == m_FillRect) return;
    m_FillRect = ref;
    UpdateCachedReferences();
    UpdateVisuals();
}

void PSlider::SetHandleRect(engine::RectTransform* r) {
    auto ref = engine::Ref<engine::RectTransform>::FromRaw(r);
    if (ref == m_HandleRect) return;
    m_HandleRect = ref;
    UpdateCachedReferences();
    UpdateVisuals();
}

void PSlider::SetDirectionValue(Direction d) {
    if (d == m_Direction) return;
    m_Direction = d;
    UpdateVisuals();
}

// Set pulls the value into the new range and notifies if it changed. The separate redraw is needed
// because Set returns early when the value survives: with value 5 in 0 to 10, raising the minimum
// to 2 keeps 5 but moves the normalized position from 0.5 to 0.375.
void PSlider::SetMinValue(float v) {
    if (v == m_MinValue) return;
    m_MinValue = v;
    Set(m_Value, true);
    UpdateVisuals();
}

void PSlider::SetMaxValue(float v) {
    if (v == m_MaxValue) return;
    m_MaxValue = v;
    Set(m_Value, true);
    UpdateVisuals();
}

// Turning this on rounds the current value and notifies if that changed it; turning it off keeps
// the rounded value, as the fraction is not stored.
void PSlider::SetWholeNumbers(bool v) {
    if (v == m_WholeNumbers) return;
    m_WholeNumbers = v;
    Set(m_Value, true);
    UpdateVisuals();
}

// Rounds on reading too, because m_Value is also a registered field and can be written without
// passing through Set.
float PSlider::GetValue() const {
    return m_WholeNumbers ? RoundEven(m_Value) : m_Value;
}

// An almost empty range gives 0 instead of dividing by a difference near zero.
float PSlider::GetNormalizedValue() const {
    if (engine::Scalar::NearlyEqual(m_MinValue, m_MaxValue)) return 0;
    return engine::Scalar::Clamp01((GetValue() - m_MinValue) / (m_MaxValue - m_MinValue));
}

// The fraction is clamped before the unbounded interpolation, so the result stays between the
// limits: 0.25 on a range of 0 to 10 asks for 2.5.
void PSlider::SetNormalizedValue(float v) {
    SetValue(engine::Scalar::LerpUnbounded(m_MinValue, m_MaxValue, engine::Scalar::Clamp01(v)));
}

float PSlider::ClampValue(float input) const {
    // Below the minimum gives the minimum, above the maximum the maximum, in that order, so a
    // minimum above the maximum gives one of the two and never anything else.
    float v = input < m_MinValue ? m_MinValue : (input > m_MaxValue ? m_MaxValue : input);
    if (m_WholeNumbers) v = RoundEven(v);
    return v;
}

void PSlider::Set(float input, bool sendCallback) {
    // NaN fails both comparisons in ClampValue and would come through unchanged, then count as
    // different from any stored value.
    if (std::isnan(input)) return;
    const float v = ClampValue(input);
    if (v == m_Value) return;
    // The value is stored and drawn before listeners run, so a listener that reads the slider sees
    // the new state. One that calls Set with the same value stops at the equality test above,
    // which ends the recursion.
    m_Value = v;
    UpdateVisuals();
    if (sendCallback && m_OnValueChanged) {
        auto self = shared_from_this();  // a listener may destroy the slider
        m_OnValueChanged->Invoke(v);
    }
}

// Finds each driven rect's parent, whose area is the track that the anchors divide. A rect on the
// slider's own node is rejected, since driving its anchors would resize or move the slider itself;
// the reference is then cleared, as it is when it no longer resolves.
void PSlider::UpdateCachedReferences() {
    engine::Node* own = GetNode();
    engine::RectTransform* fill = m_FillRect.Get();
    if (fill && fill->GetNode() != own) {
        fillTransform = engine::Ref<engine::Node>::FromRaw(fill->GetNode());
        fillImage = engine::Ref<engine::Image>(fill->GetComponent<engine::Image>());
        if (engine::Node* p = fill->GetNode()->GetParent())
            fillContainerRect = engine::Ref<engine::RectTransform>(p->GetComponent<engine::RectTransform>());
    } else {
        m_FillRect = nullptr;
        fillContainerRect = nullptr;
        fillImage = nullptr;
    }
    engine::RectTransform* handle = m_HandleRect.Get();
    if (handle && handle->GetNode() != own) {
        handleTransform = engine::Ref<engine::Node>::FromRaw(handle->GetNode());
        if (engine::Node* p = handle->GetNode()->GetParent())
            handleContainerRect =
                engine::Ref<engine::RectTransform>(p->GetComponent<engine::RectTransform>());
    } else {
        m_HandleRect = nullptr;
        handleContainerRect = nullptr;
    }
}

// Draws the current value without changing it or notifying. The fill and the handle are each
// skipped unless both the rect and its container resolve. Only the sliding axis is altered; the
// other keeps anchors 0 to 1.
void PSlider::UpdateVisuals() {
    const float v = GetNormalizedValue();
    const int axis = static_cast<int>(GetAxis());
    if (fillContainerRect.Get() && m_FillRect.Get()) {
        Vector2 aMin = Vector2::zero, aMax = Vector2::one;
        engine::Image* image = fillImage.Get();
        // The small-value rule scales the fill's node; the image's node when there is one.
        engine::Node* scaled = image ? image->GetNode() : fillTransform.Get();
        // A Filled image shows the value through its fill amount, so its anchors stay stretched
        // over the whole container.
        if (image && image->GetImageType() == engine::ImageType::Filled) {
            image->SetFillAmount(v);
        } else if (ReverseValue()) {
            // A reversed fill grows from the far end: at 0.3 it spans 0.7 to 1.
            aMin[axis] = 1 - v;
        } else if (v < minValueToScale) {
            // Below minValueToScale the fill keeps that minimum length and its node shrinks evenly
            // instead. With minValueToScale 0.1 and minValueNoScale 0.02, a value of 0.05 gives
            // scale 0.5, 0.01 gives 0.2, and 0 hides the fill with scale 0. The divisor is above
            // zero here, because v is at least 0 and smaller than it.
            aMax[axis] = minValueToScale;
            const float s =
                engine::Scalar::NearlyEqual(v, 0) ? 0 : std::max(v, minValueNoScale) / minValueToScale;
            if (scaled) scaled->SetLocalScale(Vector3(s, s, s));
        } else {
            aMax[axis] = v;
            // Restores full size after the value leaves the small range; without this the fill
            // would keep its last reduced scale.
            if (scaled) scaled->SetLocalScale(Vector3::one);
        }
        m_FillRect->SetAnchorMin(aMin);
        m_FillRect->SetAnchorMax(aMax);
    }
    if (handleContainerRect.Get() && m_HandleRect.Get()) {
        Vector2 aMin = Vector2::zero, aMax = Vector2::one;
        // Equal minimum and maximum anchors place the handle at one point along the axis.
        aMin[axis] = aMax[axis] = ReverseValue() ? 1 - v : v;
        m_HandleRect->SetAnchorMin(aMin);
        m_HandleRect->SetAnchorMax(aMax);
    }
}

bool PSlider::MayDrag(const engine::PointerEventData& e) const {
    return IsActiveAndEnabled() && IsInteractable() && e.button == 0;
}

// A press on the handle records where it was grabbed and leaves the value alone; a press elsewhere
// moves the value at once. The offset is cleared first, so a grab from an earlier press cannot
// shift this one.
void PSlider::HandlePointerDown(engine::PointerEventData& e) {
    if (!MayDrag(e)) return;
    Selectable::HandlePointerDown(e);
    offset = Vector2::zero;
    const Vector2 press = e.pointerPressRaycast.screenPosition;
    engine::RectTransform* handle = m_HandleRect.Get();
    if (handleContainerRect.Get() && handle &&
        engine::RectScreen::ContainsScreenPoint(*handle, press, e.enterEventCamera.Get())) {
        Vector2 local;
        // The grab point within the handle is subtracted during the drag, so the handle does not
        // jump to the pointer. If the conversion fails, the offset stays zero.
        if (engine::RectScreen::ScreenToLocalOnRect(*handle, press, e.pressEventCamera.Get(), local))
            offset = local;
        return;
    }
    // A press on the track moves the value there.
    UpdateDrag(e, e.pressEventCamera.Get());
}

void PSlider::OnInitializePotentialDrag(engine::PointerEventData& e) {
    // Without the threshold, dragging starts with the first small movement.
    e.useDragThreshold = false;
}

void PSlider::OnDrag(engine::PointerEventData& e) {
    if (!MayDrag(e)) return;
    UpdateDrag(e, e.pressEventCamera.Get());
}

// Measures the pointer along the handle's container, or the fill's when there is no handle
// container, and turns it into a fraction of the length. Any failed step leaves the value as it
// was.
void PSlider::UpdateDrag(const engine::PointerEventData& e, const engine::Camera* camera) {
    engine::RectTransform* clickRect =
        handleContainerRect.Get() ? handleContainerRect.Get() : fillContainerRect.Get();
    const int axis = static_cast<int>(GetAxis());
    if (!clickRect) return;
    const engine::Rect r = clickRect->GetRect();
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones before the division.
    if (!(r.size()[axis] > 0)) return;
    Vector2 pointer;
    if (!GetRelativeMousePositionForDrag(e, pointer)) return;
    Vector2 local;
    if (!engine::RectScreen::ScreenToLocalOnRect(*clickRect, pointer, camera, local)) return;
    // Shifts the origin from the rect's pivot to its minimum corner. On a track 200 long with a
    // centred pivot, local 20 becomes 120; with a grab offset of 10 the fraction is 110 / 200 =
    // 0.55, or 0.45 when reversed.
    local -= r.position();
    float t = engine::Scalar::Clamp01((local[axis] - offset[axis]) / r.size()[axis]);
    if (ReverseValue()) t = 1 - t;
    SetNormalizedValue(t);
}

// Returns false, leaving position untouched, when the pointer is now on a different display from
// the press. On display 0 the event's own position is used; on others it is the display-relative
// one.
bool PSlider::GetRelativeMousePositionForDrag(const engine::PointerEventData& e, Vector2& position) {
    const Vector3 r = RelativeMouseAtScaled(e.position);
    const int display = static_cast<int>(r.z);
    if (display != e.pointerPressRaycast.displayIndex) return false;
    position = display != 0 ? Vector2(r.x, r.y) : e.position;
    return true;
}

// Returns the position in x and y and the display index in z. When the main display renders at its
// system size, the display service answers directly. Otherwise the point is first tested against
// the main display's area, and only points outside it are converted to system pixels and looked
// up.
Vector3 PSlider::RelativeMouseAtScaled(Vector2 p) {
    engine::Engine& engine = engine::Engine::Current();
    const engine::Displays& displays = engine.Service<engine::Displays>();
    const engine::Display main = displays.Get(0);
    if (main.renderingSize == main.systemSize) return displays.RelativePosition(p);
    const float sw = static_cast<float>(main.systemSize.x), sh = static_cast<float>(main.systemSize.y);
    const float rw = static_cast<float>(main.renderingSize.x), rh = static_cast<float>(main.renderingSize.y);
    float playerW = rw, playerH = rh, ox = 0, oy = 0;
    const bool full = displays.fullScreen;
    if (full && sw > 0 && sh > 0) {
        const float screenW = static_cast<float>(engine.Screen().width);
        const float screenH = static_cast<float>(engine.Screen().height);
        // The rendered picture is narrower than the display, so there are bars left and right. For
        // a 1920 by 1080 display with rendering and screen at 1024 by 768, playerW is about 1365.3
        // and ox about 170.7.
        if (screenH > 0 && screenW / screenH * sh < sw) {
            playerW = sw / sh * rh;
            ox = (playerW - rw) / 2;
        } else {
            playerH = rw / (sw / sh);
            oy = (playerH - rh) / 2;
        }
    }
    // Points on the bars still belong to the main display: in the example above, x from about
    // -170.7 to 1194.7 counts as inside.
    const bool outside = p.x < -ox || p.x > playerW - ox || p.y < -oy || p.y > playerH - oy;
    if (outside && playerW > 0 && playerH > 0) {
        // In full screen the point is scaled to system pixels: x 1536 in the same example becomes
        // (1536 + 170.7) * 1920 / 1365.3, about 2400. In a window it is only shifted, which treats
        // the window as centred on the display.
        const Vector2 q = full ? Vector2((p.x + ox) * sw / playerW, (p.y + oy) * sh / playerH)
                               : Vector2(p.x - (rw - sw) / 2, p.y - (rh - sh) / 2);
        const Vector3 r = displays.RelativePosition(q);
        // A lookup that yields display 0 falls through, and the point is returned unscaled for the
        // main display.
        if (static_cast<int>(r.z) != 0) return r;
    }
    return Vector3(p.x, p.y, 0);
}

// Assigns only on a difference and reports whether it did, so a caller can skip work for an
// unchanged colour. The components are compared exactly, without tolerance.
bool PSlider::SetColor(engine::Color& current, engine::Color value) {
    if (current.r == value.r && current.g == value.g && current.b == value.b && current.a == value.a)
        return false;
    current = value;
    return true;
}

// A move along the slider's axis changes the value when no neighbour is found that way; other
// moves go to the base class as navigation. On a range of 0 to 10 each move changes the value by
// 1, and Set stops it at the limits. When ReverseValue holds, the sign flips, so Left and Down
// raise the value.
void PSlider::HandleMove(engine::MoveEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        Selectable::HandleMove(e);
        return;
    }
    const float step = m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f;
    const bool horizontal = GetAxis() == Axis::Horizontal;
    const float sign = ReverseValue() ? -1.0f : 1.0f;
    switch (e.direction) {
        case engine::MoveDirection::Left:
            if (horizontal && !FindSelectableOnLeft())
                Set(GetValue() - sign * step);
            else
                Selectable::HandleMove(e);
            break;
        case engine::MoveDirection::Right:
            if (horizontal && !FindSelectableOnRight())
                Set(GetValue() + sign * step);
            else
                Selectable::HandleMove(e);
            break;
        case engine::MoveDirection::Up:
            if (!horizontal && !FindSelectableOnUp())
                Set(GetValue() + sign * step);
            else
                Selectable::HandleMove(e);
            break;
        case engine::MoveDirection::Down:
            if (!horizontal && !FindSelectableOnDown())
                Set(GetValue() - sign * step);
            else
                Selectable::HandleMove(e);
            break;
        case engine::MoveDirection::None:
            break;
    }
}

// Under automatic navigation a neighbour along the sliding axis is hidden, so HandleMove adjusts
// the value instead of leaving the slider. Other navigation modes can still lead away from it. The
// three methods below apply the same rule to their own directions.
engine::Selectable* PSlider::FindSelectableOnLeft() {
    if (navigation.mode == engine::NavigationMode::Automatic && GetAxis() == Axis::Horizontal) return nullptr;
    return Selectable::FindSelectableOnLeft();
}

engine::Selectable* PSlider::FindSelectableOnRight() {
    if (navigation.mode == engine::NavigationMode::Automatic && GetAxis() == Axis::Horizontal) return nullptr;
    return Selectable::FindSelectableOnRight();
}

engine::Selectable* PSlider::FindSelectableOnUp() {
    if (navigation.mode == engine::NavigationMode::Automatic && GetAxis() == Axis::Vertical) return nullptr;
    return Selectable::FindSelectableOnUp();
}

engine::Selectable* PSlider::FindSelectableOnDown() {
    if (navigation.mode == engine::NavigationMode::Automatic && GetAxis() == Axis::Vertical) return nullptr;
    return Selectable::FindSelectableOnDown();
}

void PSlider::SetDirection(Direction direction, bool includeRectLayouts) {
    // Both old states are read before SetDirectionValue overwrites the direction, since the layout
    // is changed only by the difference. LeftToRight to BottomToTop, for instance, changes the
    // axis and so swaps the layout's axes. Mirroring uses the new axis and therefore follows the
    // swap.
    const Axis oldAxis = GetAxis();
    const bool oldReverse = ReverseValue();
    SetDirectionValue(direction);
    if (!includeRectLayouts) return;
    auto own = GetComponent<engine::RectTransform>();
    if (!own) return;
    if (GetAxis() != oldAxis) engine::RectFlip::SwapAxes(*own, true);
    if (ReverseValue() != oldReverse) engine::RectFlip::Mirror(*own, static_cast<int>(GetAxis()), true);
    // The turn also turned the anchors this slider drives; they follow the new direction.
    UpdateVisuals();
}

// Handles an m_Value that was written directly, without Set. No previous value is stored, so the
// position still shown by the fill or handle stands in for it and must be read before
// UpdateVisuals overwrites it. With neither rect usable, old equals the current position and
// nobody is notified.
void PSlider::HandleAnimationApplied() {
    m_Value = ClampValue(m_Value);
    const int axis = static_cast<int>(GetAxis());
    float old = GetNormalizedValue();
    if (fillContainerRect.Get() && m_FillRect.Get()) {
        engine::Image* image = fillImage.Get();
        if (image && image->GetImageType() == engine::ImageType::Filled)
            old = image->GetFillAmount();
        else
            old = ReverseValue() ? 1 - m_FillRect->GetAnchorMin()[axis] : m_FillRect->GetAnchorMax()[axis];
    } else if (handleContainerRect.Get() && m_HandleRect.Get()) {
        old = ReverseValue() ? 1 - m_HandleRect->GetAnchorMin()[axis] : m_HandleRect->GetAnchorMin()[axis];
    }
    UpdateVisuals();
    if (old != GetNormalizedValue() && m_OnValueChanged) m_OnValueChanged->Invoke(m_Value);
}

// The two kinds added here are the ones OnPointerEvent dispatches itself, so both methods must
// change together.
bool PSlider::HandlesPointer(engine::PointerEventKind kind) const {
    return kind == engine::PointerEventKind::Drag ||
           kind == engine::PointerEventKind::InitializePotentialDrag || Selectable::HandlesPointer(kind);
}

void PSlider::OnPointerEvent(engine::PointerEventKind kind, engine::PointerEventData& data) {
    if (kind == engine::PointerEventKind::Drag)
        OnDrag(data);
    else if (kind == engine::PointerEventKind::InitializePotentialDrag)
        OnInitializePotentialDrag(data);
    else
        Selectable::OnPointerEvent(kind, data);
}

void PSlider::OnRectSizeChanged() {
    // Size changes while disabled can be ignored, because OnEnable redraws.
    if (IsActiveAndEnabled()) UpdateVisuals();
}

// The caches are rebuilt first, since drawing needs them. Set brings the stored value into range
// without notifying, and the explicit redraw covers the case where the value was already valid and
// Set returned early.
void PSlider::OnEnable() {
    Selectable::OnEnable();
    UpdateCachedReferences();
    Set(m_Value, false);
    UpdateVisuals();
}

void PSlider::OnDisable() {
    Selectable::OnDisable();
}

// Runs its body once. The numbers given for Direction and Axis must match the enums, since they
// are the values exchanged through the registry.
void RegisterSliderTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using S = PSlider;
    using RectRef = engine::Ref<engine::RectTransform>;
    base::RegisterEnum<S::Direction>(
        "UITool.PSlider.Direction",
        {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}}, "UITool");
    base::RegisterEnum<S::Axis>("UITool.PSlider.Axis", {{"Horizontal", 0}, {"Vertical", 1}}, "UITool");
    base::ClassBuilder<S::SliderEvent>("UITool.PSlider.SliderEvent", base::TypeKind::Plain, "UITool")
        .Base<base::Object>()
        .Method("AddListener", &S::SliderEvent::AddListener)
        .Params({"call"})
        .Method("RemoveListener", &S::SliderEvent::RemoveListener)
        .Params({"id"})
        .Method("RemoveAllListeners", &S::SliderEvent::RemoveAllListeners)
        .Method("Invoke", &S::SliderEvent::Invoke)
        .Params({"value"});
    // The m_ fields give direct access to storage and bypass clamping, redrawing and notification,
    // while the properties of similar name go through the setters. Set is registered with a
    // default of true for sendCallback.
    engine::ComponentClass<S>("UITool.PSlider", "UITool")
        .Base<engine::Selectable>()
        .Field("m_FillRect", &S::m_FillRect)
        .Field("m_HandleRect", &S::m_HandleRect)
        .Field("m_Direction", &S::m_Direction)
        .Field("m_MinValue", &S::m_MinValue)
        .Field("m_MaxValue", &S::m_MaxValue)
        .Field("m_WholeNumbers", &S::m_WholeNumbers)
        .Field("m_Value", &S::m_Value)
        .Field("minValueToScale", &S::minValueToScale)
        .Field("minValueNoScale", &S::minValueNoScale)
        .Field("m_OnValueChanged", &S::m_OnValueChanged)
        .Property(
            "fillRect", [](S& s) { return RectRef::FromRaw(s.GetFillRect()); },
            [](S& s, RectRef r) { s.SetFillRect(r.Get()); })
        .Property(
            "handleRect", [](S& s) { return RectRef::FromRaw(s.GetHandleRect()); },
            [](S& s, RectRef r) { s.SetHandleRect(r.Get()); })
        .Property("direction", &S::GetDirection, &S::SetDirectionValue)
        .Property("minValue", &S::GetMinValue, &S::SetMinValue)
        .Property("maxValue", &S::GetMaxValue, &S::SetMaxValue)
        .Property("wholeNumbers", &S::GetWholeNumbers, &S::SetWholeNumbers)
        .Property("value", &S::GetValue, &S::SetValue)
        .Property("normalizedValue", &S::GetNormalizedValue, &S::SetNormalizedValue)
        .Property("onValueChanged", &S::GetOnValueChanged, &S::SetOnValueChanged)
        .Method("Set", &S::Set, {true})
        .Params({"input", "sendCallback"})
        .Method("SetValueWithoutNotify", &S::SetValueWithoutNotify)
        .Params({"input"})
        .Method("SetDirection", &S::SetDirection)
        .Params({"direction", "includeRectLayouts"})
        .Method("Rebuild", &S::Rebuild)
        .Params({"executing"})
        .Method("LayoutComplete", &S::LayoutComplete)
        .Method("GraphicUpdateComplete", &S::GraphicUpdateComplete)
        .Method("HandleAnimationApplied", &S::HandleAnimationApplied)
        .Static("SetColor", &S::SetColor)
        .Params({"currentValue", "newValue"})
        .Static("SetStruct",
                [](base::Value& current, base::Value v) { return S::SetStruct(current, std::move(v)); })
        .Params({"currentValue", "newValue"})
        .Static("SetClass",
                [](base::Value& current, base::Value v) { return S::SetStruct(current, std::move(v)); })
        .Params({"currentValue", "newValue"})
        .Static("RelativeMouseAtScaled", &S::RelativeMouseAtScaled)
        .Params({"position"})
        .Static("GetRelativeMousePositionForDrag",
                [](std::shared_ptr<engine::PointerEventData> e, Vector2& position) {
                    // A null event gives false before it can be dereferenced.
                    return e && S::GetRelativeMousePositionForDrag(*e, position);
                })
        .Params({"eventData", "position"});
}

}  // namespace PModule
