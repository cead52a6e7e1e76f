#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Text.h"

namespace PModule {

enum class TimerType : std::int32_t { CountDown = 0, Timing = 1 };

// Shows, each frame, the time left to `endTs` or the time since `beginTs` (Unix seconds, UTC) as
// hours, minutes and seconds in a rich text. Scripts write its fields; an `endTs` of 0 shows
// nothing.
class PUITimer : public engine::Component {
public:
    engine::Ref<engine::RichText> linkText;
    TimerType timerType = TimerType::CountDown;
    bool autoLink = true;
    std::int64_t endTs = 0;
    std::int64_t beginTs = 0;

    // "--:--:--" below 0; otherwise hours (at least two digits), minutes and seconds.
    static std::string FormatSeconds(std::int64_t t);

    void Start() override;
    void Update() override;
};

}  // namespace PModule
