/*
 * Plays one clip from the content folder and prints what it decodes to as the frames go by. The
 * whole file is read and decoded first, then a node gets a video source and the component that
 * ties it to the game's screen. A loop then polls the source once per engine frame, while a
 * callback on its end event sets the flag that stops the loop.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/anim/Video.h"
#include "engine/object/Node.h"
#include "scene/anim/PVideo.h"
#include "scene/screen/PScreenCtr.h"

namespace player::demo {

namespace {

std::string Fixed(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

}  // namespace

// A short Theora clip decoded frame by frame on the UI camera's far plane: each new frame's time
// and the grey level it decoded to, then the end.
engine::Routine VideoStep(Context& ctx) {
    std::ifstream in(ctx.ContentDir() + "/video/countdown.ogv", std::ios::binary);
    // A file that cannot be opened gives an empty buffer here, so the only check is the one on the
    // decoded clip.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::string error;
    auto clip = engine::VideoClip::Decode(bytes, &error);
    if (!clip) {
        ctx.Fail("the clip did not load: " + error);
        co_return;
    }
    ctx.Say("countdown.ogv: " + std::to_string(clip->Width()) + "x" + std::to_string(clip->Height()) +
            " pixels, " + std::to_string(clip->FrameCount()) + " frames at " + Fixed(clip->FrameRate()) +
            " a second, " + Fixed(clip->Length()) + " s");
    auto node = engine::Node::Create("Video");
    auto video = node->AddComponent<engine::VideoSource>();
    video->output = engine::VideoOutput::FarPlane;
    video->SetClip(clip);
    node->AddComponent<PModule::PVideo>();
    auto screen = PModule::PSltCtr::Slt<PModule::PScreenCtr>(false);
    // The camera is tested for null first, so that two missing cameras do not count as a match.
    const bool onUi = screen && video->GetTargetCamera() && video->GetTargetCamera() == screen->GetUiCamera();
    ctx.Say(onUi ? "drawn on the far plane of the UI camera" : "no UI camera: decoded without being drawn");
    bool ended = false;
    video->Ended().Add([&](engine::VideoSource& v) {
        ended = true;
        ctx.Say("end at " + Fixed(v.GetTime()) + " s, ends so far " + std::to_string(v.EndCount()));
    });
    video->Play();
    std::int64_t shown = -1;
    // The cap of 2000 engine frames keeps a clip that never ends from holding up the demo.
    for (int frame = 0; frame < 2000 && !ended; ++frame) {
        // Several engine frames can show the same picture, so only a changed frame number prints;
        // starting from -1 lets frame 0 count as new.
        if (video->GetFrame() != shown && video->Picture()) {
            shown = video->GetFrame();
            const auto* p = video->Picture();
            ctx.Say("time " + Fixed(video->GetTime()) + " s: frame " + std::to_string(shown) + ", grey " +
                    std::to_string(p->GetPixel(p->Width() / 2, p->Height() - 1).r));
        }
        co_await engine::NextFrame{};
    }
    if (!ended) ctx.Fail("the clip did not reach its end");
    if (!video->LastError().empty()) ctx.Fail("the clip did not decode: " + video->LastError());
    engine::Engine::Current().DestroyImmediate(node.get());
}

}  // namespace player::demo
