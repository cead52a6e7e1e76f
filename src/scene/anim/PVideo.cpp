/*
 * Points a camera-plane video source at the UI camera when its component awakes; a node with no
 * video source, or with another output mode, stays unchanged.
 */
#include "scene/anim/PVideo.h"

#include "core/PSltCtr.h"
#include "engine/anim/Video.h"
#include "engine/object/Node.h"
#include "scene/screen/PScreenCtr.h"

namespace PModule {

void PVideo::Awake() {
    engine::Node* n = GetNode();
    auto video = n ? n->GetComponent<engine::VideoSource>() : nullptr;
    if (!video) return;
    if (video->output != engine::VideoOutput::FarPlane && video->output != engine::VideoOutput::NearPlane)
        return;
    video->SetTargetCamera(PSltCtr::Slt<PScreenCtr>()->GetUiCamera());
}

}  // namespace PModule
