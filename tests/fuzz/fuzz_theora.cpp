// Video clips from outside bytes: the Ogg Theora checks, then the first frames decoded into a
// texture. Pictures are kept small so that a huge claimed size is refused, not allocated.
#include "FuzzSupport.h"
#include "base/Limits.h"
#include "engine/anim/Video.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    static const bool limited = [] {
        base::ApplyLimits(
            base::MakeDict({{"imageSide", std::int64_t{512}}, {"imagePixels", std::int64_t{1} << 16}}));
        return true;
    }();
    (void)limited;
    auto clip = engine::VideoClip::Decode(fuzz::Bytes(data, size));
    if (!clip) return 0;
    engine::VideoFrames frames(clip);
    engine::Texture2D picture(clip->Width(), clip->Height());
    const std::int64_t last = std::min<std::int64_t>(clip->FrameCount(), 8);
    for (std::int64_t i = 0; i < last; ++i)
        if (!frames.Decode(i, picture)) break;
    return 0;
}
