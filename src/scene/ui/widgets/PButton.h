#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace PModule {

// Which events a PButton reports (flags).
enum class PButtonType { None = 0, Press = 1, Click = 2, Drag = 4, LongPress = 8, DragOrdinary = 16 };
enum class PButtonEvtType {
    None = 0,
    Press = 1,
    Click = 2,
    ClickCancel = 3,
    Drag = 4,
    DragStart = 5,
    DragEnd = 6,
    LongPress = 8,
    DragOrdinary = 16,
    DragStartOrdinary = 17,
    DragEndOrdinary = 18,
};
// Axes measured for the drag threshold (flags).
enum class PButtonDragDirection { Horizontal = 1, Vertical = 2 };

// What scripts set on a PButton when they bind it.
class PButtonConfig : public base::Object {
public:
    int pButtonType = 0;
    int dragDirection = 0;
    float longPressTime = 0;
    float dragDistance = 0;
    bool passThrough = true;
};

// A button that reports press, click, click cancel, long press and drags (thresholded and
// ordinary) to one callback, accepts presses only inside its touch areas when it has some, and
// passes pointer events on to what lies under it (pass-through), so it may cover another control
// without blocking it. Areas are (x, y, w, h): w × h centred on (x, y), in the button's own space
// measured from its rectangle's centre.
class PButton : public engine::Button {
public:
    using PointerRef = std::shared_ptr<engine::PointerEventData>;
    // (event type, the button's node, the pointer event, pass-through index, touch-area index)
    using BtnEvtCb = std::function<void(int, engine::Ref<engine::Node>, PointerRef, int, int)>;

    float GetLongPressTime() const { return m_LongPressTime; }
    void SetLongPressTime(float t) { m_LongPressTime = t; }
    int GetButtonType() const { return m_ButtonType; }
    void SetButtonType(int t) { m_ButtonType = t; }
    int GetDragDirection() const { return m_DragDirection; }
    void SetDragDirection(int d) { m_DragDirection = d; }
    float GetDragDistance() const { return m_DragDistance; }
    void SetDragDistance(float d) {
        m_DragDistance = d;
        dragDistanceSq_ = d * d;
    }
    const BtnEvtCb& GetBtnEvt() const { return m_BtnEvt; }
    void SetBtnEvt(BtnEvtCb cb) { m_BtnEvt = std::move(cb); }
    bool GetPassThrough() const { return m_PassThrough; }
    void SetPassThrough(bool on) { m_PassThrough = on; }
    const std::vector<engine::Vector4>& GetPassThroughAreas() const { return m_PassThroughAreas; }
    void SetPassThroughAreas(std::vector<engine::Vector4> a) { m_PassThroughAreas = std::move(a); }
    const std::vector<engine::Vector4>& GetTouchAreas() const { return m_TouchAreas; }
    void SetTouchAreas(std::vector<engine::Vector4> a) { m_TouchAreas = std::move(a); }
    bool GetCanTouchAreaOut() const { return m_CanTouchAreaOut; }
    void SetCanTouchAreaOut(bool on) { m_CanTouchAreaOut = on; }

    // With `isWorld`, (x, y) is a world point.
    void AddTouchArea(float x, float y, float w, float h, bool isWorld);
    void ClearTouchAreas() { m_TouchAreas.clear(); }
    // Also turns pass-through on.
    void AddPassThrough(float x, float y, float w, float h, bool isWorldPos);
    // Also turns pass-through off.
    void ClearPassThroughAreas();

    // Sends the event to the first node under the button that handles it; that node or null.
    engine::Node* PassEvent(engine::PointerEventData& data, engine::PointerEventKind kind);
    // From `node` up, the first node that handles the kind, which gets the event; or null.
    engine::Node* PassEventParent(engine::Node* node, engine::PointerEventData& data,
                                  engine::PointerEventKind kind);
    // The component T of the first hit under the button that has one.
    template <class T>
    std::shared_ptr<T> PassEventCpnt(engine::PointerEventData& data) {
        for (engine::Node* n : NodesBelow(data.position))
            if (auto c = n->GetComponent<T>()) return c;
        return nullptr;
    }

    // Reports `type` when it is in the button's type: 0 inactive or not interactable, 2 not in
    // the type, 1 reported.
    int Fire(PButtonEvtType type, engine::PointerEventData& data);

    bool HandlesPointer(engine::PointerEventKind kind) const override;
    void OnPointerEvent(engine::PointerEventKind kind, engine::PointerEventData& data) override;
    void Awake() override;
    void Update() override;

    // Run-time state, for tests and scripts that look.
    int ClickAllowed() const { return clickAllowed_; }
    int TouchIndex() const { return touchIndex_; }
    int PassIndex() const { return passIndex_; }
    int EvtType() const { return evtType_; }

private:
    bool Has(PButtonType t) const { return (m_ButtonType & static_cast<int>(t)) != 0; }
    void Send(PButtonEvtType type, engine::PointerEventData& data, bool withIndices);
    engine::Vector2 LocalPoint(engine::Vector2 screen) const;
    engine::Vector2 LocalOfWorld(float x, float y) const;
    int AreaIndex(const std::vector<engine::Vector4>& areas, engine::Vector2 p) const;
    int Check(engine::PointerEventKind kind, engine::PointerEventData& data, bool onlyCheck,
              const engine::Vector2* point);
    std::vector<engine::Node*> NodesBelow(engine::Vector2 screen) const;
    void Give(engine::Node* n, engine::PointerEventKind kind, engine::PointerEventData& data);
    void FireLongPress();

    void Route(engine::PointerEventKind kind, engine::PointerEventData& data);
    void OnDown(engine::PointerEventData& data);
    void OnUp(engine::PointerEventData& data);
    void OnBeginDrag(engine::PointerEventData& data);
    void OnDrag(engine::PointerEventData& data);
    void OnEndDrag(engine::PointerEventData& data);

    float m_LongPressTime = 1;
    int m_ButtonType = static_cast<int>(PButtonType::Click);
    int m_DragDirection = static_cast<int>(PButtonDragDirection::Horizontal);
    float m_DragDistance = 5;
    BtnEvtCb m_BtnEvt;
    bool m_PassThrough = true;
    std::vector<engine::Vector4> m_PassThroughAreas;
    std::vector<engine::Vector4> m_TouchAreas;
    bool m_CanTouchAreaOut = false;

    int clickAllowed_ = 0;
    int touchIndex_ = 0;
    int passIndex_ = -2;
    int evtType_ = 0;
    bool longPressRunning_ = false;
    float longPressElapsed_ = 0;
    PointerRef longPressData_;
    float dragDistanceSq_ = 25;
    engine::Ref<engine::Node> passedNode_;
    engine::Ref<engine::Node> passedSelectable_;
    bool dragStarted_ = false;
    int passing_ = 0;
};

void RegisterPButtonTypes();

}  // namespace PModule
