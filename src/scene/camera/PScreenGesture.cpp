/*
 * Sorts one-finger strokes into edge sweeps and middle sweeps and posts their steps as
 * notifications. Switching a gesture on starts one shared screen reader, and switching the last
 * one off stops it. The reader feeds OnScreenPoint, which picks a candidate at touch-down from the
 * start zone, keeps it in gestureTp, and decides at release by the distance travelled. The zones
 * come from InitPos, which runs again when the screen size or a zone width changes.
 */
#include "scene/camera/PScreenGesture.h"

#include "core/EngineExt.h"
#include "core/PCoroutineCtr.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/object/TypeBinding.h"
#include "scene/screen/PScreenCtr.h"

namespace PModule {

using engine::Vector2;

namespace {
constexpr const char* kGestureEvent = "ui_screengesture_ongesture";
}

void PScreenGesture::Switch(int type, bool on) {
    // Bit i drives the flag open(i+1): type 5 is 1 + 4 and so changes open1 and open3.
    bool* opens[] = {&open1, &open2, &open3, &open4, &open5, &open6, &open7, &open8};
    for (int i = 0; i < 8; ++i)
        if (type & (1 << i)) *opens[i] = on;
}

bool PScreenGesture::AllOff() const {
    return !(open1 || open2 || open3 || open4 || open5 || open6 || open7 || open8);
}

void PScreenGesture::StartGesture(int type) {
    Switch(type, true);
    if (m_UpdateId != 0) return;
    std::weak_ptr<base::Object> weak = weak_from_this();
    m_UpdateId = EngineExt::ScreenPointUpdate(
        [this, weak](int phase, Vector2 pos) {
            // The weak pointer is tested before the object is touched, so a call arriving after
            // its end does nothing.
            if (weak.lock()) OnScreenPoint(phase, pos);
        },
        nullptr, nullptr, 0.8f);
}

void PScreenGesture::StopReader() {
    if (m_UpdateId == 0) return;
    if (auto routines = PSltCtr::Slt<PCoroutineCtr>(false)) routines->UnscheduleUpdate(m_UpdateId, 1);
    m_UpdateId = 0;
}

void PScreenGesture::StopGesture(int type) {
    Switch(type, false);
    if (AllOff()) StopReader();
}

void PScreenGesture::StopGesture() {
    Switch(0xFF, false);
    StopReader();
}

void PScreenGesture::SetRt(int type, int rt) {
    // Here the type is an edge number, 3 for the right edge, not the bit value used by
    // StartGesture.
    switch (type) {
        case 1:
            rt1 = rt;
            break;
        case 2:
            rt2 = rt;
            break;
        case 3:
            rt3 = rt;
            break;
        case 4:
            rt4 = rt;
            break;
        default:
            break;
    }
    InitPos();
}

void PScreenGesture::InitPos() {
    const engine::Int2 size = PSltCtr::Slt<PScreenCtr>()->GetScreenSize();
    // On a 1920 by 1080 screen with widths of 10 the limits are 10, 1070, 1910 and 10.
    pos1 = rt1;
    pos2 = size.y - rt2;
    pos3 = size.x - rt3;
    pos4 = rt4;
}

void PScreenGesture::Post(int type, Vector2 pos, int phase) const {
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(false))
        bus->SendNotify(kGestureEvent, base::MakeArgs({base::Value(type), base::Conv<Vector2>::To(m_StartPos),
                                                       base::Conv<Vector2>::To(pos), base::Value(phase)}));
}

void PScreenGesture::OnScreenPoint(int phase, Vector2 pos) {
    const Vector2 start = m_StartPos;
    switch (phase) {
        case 1:
            m_StartPos = pos;
            // The left edge is tested first, so a touch in the bottom left corner counts as left.
            // The zone is chosen even if its gesture is off; that is checked at release.
            if (pos.x < pos1)
                gestureTp = LeftSweep;
            else if (pos.y > pos2)
                gestureTp = TopSweep;
            else if (pos.x > pos3)
                gestureTp = RightSweep;
            else if (pos.y < pos4)
                gestureTp = BottomSweep;
            else
                gestureTp = (open5 ? 16 : 0) + (open6 ? 32 : 0) + (open7 ? 64 : 0) + (open8 ? 128 : 0);
            Post(0, pos, phase);
            break;
        case 2:
            // The middle candidates form a mask above 8, such as 16 + 64 = 80 with open5 and open7
            // on. An edge candidate is reported as 0 until release.
            Post(gestureTp > 8 ? gestureTp : 0, pos, phase);
            break;
        case 3:
            if (gestureTp == 0) {
                Post(0, pos, phase);
            } else if (gestureTp <= 8) {
                // The distance is measured inward from the edge, so a stroke back towards it is
                // negative and fails.
                float d = 0;
                bool on = false;
                switch (gestureTp) {
                    case LeftSweep:
                        d = pos.x - start.x, on = open1;
                        break;
                    case TopSweep:
                        d = start.y - pos.y, on = open2;
                        break;
                    case RightSweep:
                        d = start.x - pos.x, on = open3;
                        break;
                    default:
                        d = pos.y - start.y, on = open4;
                        break;
                }
                // NaN distances fail the comparison and count as too short.
                if (!on || !(d >= static_cast<float>(minDis))) gestureTp = 0;
                Post(gestureTp, pos, phase);
            } else {
                const float m = static_cast<float>(minDis);
                // The first direction that is long enough wins, not the longest: with all four on
                // and minDis 25, a stroke of 40 right and 60 up is left to right.
                if (open5 && pos.x - start.x > m)
                    gestureTp = MidL2RSweep;
                else if (open6 && start.y - pos.y > m)
                    gestureTp = MidT2BSweep;
                else if (open7 && start.x - pos.x > m)
                    gestureTp = MidR2LSweep;
                else if (open8 && pos.y - start.y > m)
                    gestureTp = MidB2TSweep;
                Post(gestureTp, pos, phase);
            }
            break;
        case 4:
            Post(0, pos, phase);
            break;
        default:
            break;
    }
}

void PScreenGesture::OnInitSlt() {
    PSlt::OnInitSlt();
    std::weak_ptr<base::Object> weak = weak_from_this();
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(false))
        m_SizeNotifyId =
            bus->AddNotify(NotifyKey::ui_screennode_sizechanged,
                           NotifyCallback([this, weak](const std::string&, std::uint32_t, const base::Args&) {
                               if (weak.lock()) InitPos();
                           }));
    // The first limits are set here rather than waiting for a size change.
    InitPos();
}

void PScreenGesture::OnDestroySlt() {
    PSlt::OnDestroySlt();
    StopReader();
    if (m_SizeNotifyId != 0)
        if (auto bus = PSltCtr::Slt<PNotifyCtr>(false)) bus->RemoveNotify(m_SizeNotifyId);
    m_SizeNotifyId = 0;
}

}  // namespace PModule
