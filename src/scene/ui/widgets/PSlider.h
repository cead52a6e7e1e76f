#pragma once

#include <memory>

#include "engine/math/Math.h"
#include "engine/object/Signal.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace PModule {

// The slider of the UI: a value between a minimum and a maximum shown by a fill and a handle,
// changed by drags, presses on the track and keyboard or gamepad moves. Near zero the fill
// keeps a minimum length and is shrunk by a uniform scale instead, so a fill with rounded or
// sliced ends still looks right: below `minValueToScale` (of the normalised value) its anchors
// stay at that length and its node is scaled by max(v, minValueNoScale) / minValueToScale, and
// exactly 0 hides it. A reversed slider and a filled image fill the ordinary way.
//
// The value changes only through Set; the event fires on every change made through the value,
// the normalised value, the bounds, whole numbers, drags, presses and moves, never through
// SetValueWithoutNotify or enabling.
class PSlider : public engine::Selectable, public engine::RectSizeObserver {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // The value-changed event: listeners hear the new value.
    class SliderEvent : public base::Object {
    public:
        std::uint32_t AddListener(std::function<void(float)> f) { return signal_.Add(std::move(f)); }
        bool RemoveListener(std::uint32_t id) { return signal_.Remove(id); }
        void RemoveAllListeners() { signal_.Clear(); }
        std::size_t ListenerCount() const { return signal_.Size(); }
        void Invoke(float v) { signal_.Invoke(v); }

    private:
        engine::Signal<float> signal_;
    };

    // ---- serialised fields ----
    engine::Ref<engine::RectTransform> m_FillRect;
    engine::Ref<engine::RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_MinValue = 0;
    float m_MaxValue = 1;
    bool m_WholeNumbers = false;
    float m_Value = 0;
    float minValueToScale = 0.06f;
    float minValueNoScale = 0.03f;
    std::shared_ptr<SliderEvent> m_OnValueChanged = std::make_shared<SliderEvent>();

    // ---- properties ----
    engine::RectTransform* GetFillRect() const { return m_FillRect.Get(); }
    void SetFillRect(engine::RectTransform* r);
    engine::RectTransform* GetHandleRect() const { return m_HandleRect.Get(); }
    void SetHandleRect(engine::RectTransform* r);
    Direction GetDirection() const { return m_Direction; }
    void SetDirectionValue(Direction d);
    float GetMinValue() const { return m_MinValue; }
    void SetMinValue(float v);
    float GetMaxValue() const { return m_MaxValue; }
    void SetMaxValue(float v);
    bool GetWholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool v);
    virtual float GetValue() const;
    virtual void SetValue(float v) { Set(v, true); }
    float GetNormalizedValue() const;
    void SetNormalizedValue(float v);
    const std::shared_ptr<SliderEvent>& GetOnValueChanged() const { return m_OnValueChanged; }
    void SetOnValueChanged(std::shared_ptr<SliderEvent> e) { m_OnValueChanged = std::move(e); }

    Axis GetAxis() const;
    bool ReverseValue() const {
        return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
    }

    // ---- operations ----
    virtual void Set(float input, bool sendCallback = true);
    virtual void SetValueWithoutNotify(float input) { Set(input, false); }
    // With `includeRectLayouts`, an axis change swaps the layout of the slider's rectangle and
    // those below it, and a change of the reversed state mirrors them on the new axis.
    void SetDirection(Direction direction, bool includeRectLayouts);
    virtual void Rebuild(int) {}
    virtual void LayoutComplete() {}
    virtual void GraphicUpdateComplete() {}

    // Where a drag's pointer lies on the display it started on; false when it moved to another.
    static bool GetRelativeMousePositionForDrag(const engine::PointerEventData& eventData,
                                                engine::Vector2& position);
    // A screen point corrected for a rendering size other than the main display's own: (x, y,
    // display index).
    static engine::Vector3 RelativeMouseAtScaled(engine::Vector2 position);
    static bool SetColor(engine::Color& currentValue, engine::Color newValue);
    template <class T>
    static bool SetStruct(T& currentValue, T newValue) {
        if (currentValue == newValue) return false;
        currentValue = std::move(newValue);
        return true;
    }
    template <class T>
    static bool SetClass(std::shared_ptr<T>& currentValue, std::shared_ptr<T> newValue) {
        if (currentValue == newValue) return false;
        currentValue = std::move(newValue);
        return true;
    }

    // ---- handlers ----
    virtual void OnInitializePotentialDrag(engine::PointerEventData& eventData);
    virtual void OnDrag(engine::PointerEventData& eventData);
    void HandlePointerDown(engine::PointerEventData& eventData) override;
    void HandleMove(engine::MoveEventData& eventData) override;
    engine::Selectable* FindSelectableOnLeft() override;
    engine::Selectable* FindSelectableOnRight() override;
    engine::Selectable* FindSelectableOnUp() override;
    engine::Selectable* FindSelectableOnDown() override;
    void HandleAnimationApplied() override;
    bool HandlesPointer(engine::PointerEventKind kind) const override;
    void OnPointerEvent(engine::PointerEventKind kind, engine::PointerEventData& data) override;
    void OnRectSizeChanged() override;

    void OnEnable() override;
    void OnDisable() override;

    // The offset of the last press inside the handle.
    engine::Vector2 GrabOffset() const { return offset; }

private:
    bool MayDrag(const engine::PointerEventData& eventData) const;
    void UpdateCachedReferences();
    void UpdateVisuals();
    void UpdateDrag(const engine::PointerEventData& eventData, const engine::Camera* camera);
    float ClampValue(float input) const;

    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Node> fillTransform;
    engine::Ref<engine::RectTransform> fillContainerRect;
    engine::Ref<engine::Node> handleTransform;
    engine::Ref<engine::RectTransform> handleContainerRect;
    engine::Vector2 offset;
};

void RegisterSliderTypes();

}  // namespace PModule
