#pragma once

#include <cstdint>
#include <string>

#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/math/Math.h"

namespace PModule {

// Recognises one-finger sweeps across the whole screen: from a thin zone along one of the four
// edges inward, or through the middle in one of four directions. Every touch step and every
// result is posted as "ui_screengesture_ongesture" (type, start, position, phase) while at
// least one gesture is switched on. Zones: left x < pos1, top y > pos2, right x > pos3,
// bottom y < pos4, in pixels from the bottom left.
class PScreenGesture : public PSlt {
public:
    enum GestureType : int {
        None = 0,
        LeftSweep = 1,
        TopSweep = 2,
        RightSweep = 4,
        BottomSweep = 8,
        MidL2RSweep = 16,
        MidT2BSweep = 32,
        MidR2LSweep = 64,
        MidB2TSweep = 128,
    };

    int rt1 = 10, rt2 = 10, rt3 = 10, rt4 = 10;
    int minDis = 25;
    int pos1 = 0, pos2 = 0, pos3 = 0, pos4 = 0;
    bool open1 = false, open2 = false, open3 = false, open4 = false;
    bool open5 = false, open6 = false, open7 = false, open8 = false;
    int gestureTp = 0;

    void StartGesture(int type);
    void StopGesture(int type);
    void StopGesture();
    void SetRt(int type, int rt);
    void InitPos();
    // The reader's call for the first touch: 1 began, 2 moved, 3 ended, 4 held still, 0 none.
    void OnScreenPoint(int phase, engine::Vector2 pos);

    void OnInitSlt() override;
    void OnDestroySlt() override;

    bool Reading() const { return m_UpdateId != 0; }

private:
    void Switch(int type, bool on);
    bool AllOff() const;
    void StopReader();
    void Post(int type, engine::Vector2 pos, int phase) const;

    std::uint32_t m_UpdateId = 0;
    std::uint32_t m_SizeNotifyId = 0;
    engine::Vector2 m_StartPos;
};

}  // namespace PModule
