/*
 * Turns the wall clock into text on each update: the time is cut to whole Unix seconds, a
 * difference is taken against one of the two stored timestamps, and the result is formatted. Start
 * can fill the text link that Update reads, and without a text Update does nothing.
 */
#include "scene/ui/PUITimer.h"

#include <limits>

#include "engine/object/Engine.h"

namespace PModule {

namespace {

std::string TwoDigits(std::int64_t v) {
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

// a - b, held at the ends of the range where it would not fit.
std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

std::string PUITimer::FormatSeconds(std::int64_t t) {
    if (t < 0) return "--:--:--";
    // Hours are not wrapped into days: 90061 gives "25:01:01".
    return TwoDigits(t / 3600) + ":" + TwoDigits(t % 3600 / 60) + ":" + TwoDigits(t % 60);
}

void PUITimer::Start() {
    if (autoLink) linkText = GetComponent<engine::RichText>();
}

void PUITimer::Update() {
    engine::RichText* text = linkText.Get();
    if (!text) return;
    const std::int64_t now = engine::Engine::Current().GetWallClock().NowUnixMs() / 1000;
    // This holds for both modes, so counting up also needs a nonzero endTs.
    if (endTs == 0) return;
    if (timerType == TimerType::CountDown)
        text->SetText(FormatSeconds(SaturatingSub(endTs, now)));
    else if (timerType == TimerType::Timing)
        text->SetText(FormatSeconds(SaturatingSub(now, beginTs)));
}

}  // namespace PModule
