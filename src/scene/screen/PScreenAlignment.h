#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/RectTransform.h"

namespace PModule {

enum class PScreenAlignmentType : std::int32_t { None = -1, Horizontal = 0, Vertical = 1, Auto = 2 };

// Which safe-area insets a node keeps clear of (flags; the attachment uses the same values).
enum class PScreenAlignmentSafeArea : std::int32_t { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };
enum class PScreenAttachSafeArea : std::int32_t { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };

// The screen edges a node stays attached to (flags).
enum class PScreenAttachType : std::int32_t { Left = 1, Top = 2, Right = 4, Bottom = 8 };

// The safe-area insets (left, top, right, bottom) a flag set selects; a side that is not selected,
// or whose inset is not a finite number, is 0.
engine::Vector4 SelectedInsets(int flags, engine::Vector4 safeArea);

// Resizes and rescales its rectangle so that it fills the real screen, kept inside the safe area
// when asked. The authored placement is taken once, when the component wakes; every adjustment
// starts from it.
class PScreenAlignment : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rect;
    engine::Vector2 originPos{0, 0};
    engine::Vector2 originSize{0, 0};
    engine::Vector3 originScale{1, 1, 1};
    PScreenAlignmentType alignmentType = PScreenAlignmentType::Horizontal;
    PScreenAlignmentSafeArea safeArea = static_cast<PScreenAlignmentSafeArea>(15);
    bool customScreenSize = false;

    void AdjustAlignment();

    void Awake() override;
};

}  // namespace PModule
