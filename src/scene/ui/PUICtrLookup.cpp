/*
 * Finds UI components, cameras and input assets by name, orders and resizes nodes, and runs camera
 * zooms. Name lookups end in null when nothing matches, and the methods built on them then do
 * nothing. A zoom talks to its camera only through notifications and keeps its schedule id in the
 * custom data of the node component that runs it.
 */
#include <cstdio>

#include "base/Text.h"
#include "core/EngineExt.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputActions.h"
#include "engine/ui/RectTransform.h"
#include "res/manager/PResCtr.h"
#include "scene/node/PNodeBdl.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/SlicedFilledImage.h"

namespace PModule {

namespace {

const std::string kZoomSid = "_CamZoomSID";

// An empty name stands for the root node itself, so callers can address a node directly or by a
// child's name.
engine::Node* Found(engine::Node* rootNode, const std::string& nodeName) {
    if (!rootNode || !rootNode->IsLive()) return nullptr;
    return nodeName.empty() ? rootNode : EngineExt::GetNodeFromChild(rootNode, nodeName);
}

// A zero leaves that axis as it is: w = 0 and h = 50 turn 120 by 80 into 120 by 50. The current
// size is read before either axis is written.
void Resize(engine::RectTransform* rt, float w, float h) {
    if (!rt) return;
    engine::Vector2 size = rt->GetRect().size();
    if (w != 0) size.x = w;
    if (h != 0) size.y = h;
    rt->SetSizeAlong(0, size.x);
    rt->SetSizeAlong(1, size.y);
}

}  // namespace

SlicedFilledImage* PUICtr::GetImageSF(engine::Node* rootNode, const std::string& nodeName) {
    engine::Node* n = Found(rootNode, nodeName);
    return n ? n->GetComponent<SlicedFilledImage>().get() : nullptr;
}

engine::Camera* PUICtr::GetCameraByName(const std::string& camName) {
    if (camName.empty()) return nullptr;
    engine::Node* n = EngineExt::GetNodeFromRoot(camName);
    return n ? n->GetComponent<engine::Camera>().get() : nullptr;
}

std::shared_ptr<engine::InputActionAsset> PUICtr::GetInputAction(const std::string& fileName, int resType,
                                                                 const std::optional<std::string>& suffix) {
    auto res = PSltCtr::Slt<PResCtr>(true);
    return res ? res->LoadRes<engine::InputActionAsset>(fileName, resType, suffix.value_or("")) : nullptr;
}

// Counts UTF-16 units, not bytes or visible characters: an accented letter in one code point
// counts 1, an emoji outside the basic plane 2.
int PUICtr::GetStrLength(const std::string& s) {
    return static_cast<int>(base::Utf16Length(s));
}

void PUICtr::ChangeSibling(engine::Node* tr, int order) {
    if (!tr || !tr->IsLive()) return;
    // The value 999 is reserved and passed on as -1, so it cannot be used as a real index.
    if (order == 0)
        tr->SetSiblingIndex(0);
    else if (order == 999)
        tr->SetSiblingIndex(-1);
    else
        tr->SetSiblingIndex(order);
}

// Builds a sortable key from the sibling indices on the path from the root to the node. With
// maxNum 3, child 10 of root 2 gives "002010". The padding makes 9 sort before 10, so maxNum must
// cover the digits of the largest index.
std::string PUICtr::GetSublingGlobal(engine::Node* tr, int maxNum) {
    std::string out;
    if (!tr) return out;
    // The limit of 99 keeps a padded number, its sign and the terminator within the 128-byte
    // buffer.
    const int width = maxNum < 0 ? 0 : (maxNum > 99 ? 99 : maxNum);
    for (engine::Node* n = tr; n; n = n->GetParent()) {
        char digits[128];
        const int index = n->GetSiblingIndex();
        std::snprintf(digits, sizeof digits, index < 0 ? "-%0*d" : "%0*d", width, index < 0 ? -index : index);
        // The walk goes upward, so each ancestor is put in front.
        out.insert(0, digits);
    }
    return out;
}

// An ancestor's key is a prefix of its descendants' keys and therefore sorts before them. A null
// node has an empty key and comes first. Both keys must use the same maxNum to be comparable.
int PUICtr::CompareSublingGlobal(engine::Node* tr1, engine::Node* tr2, int maxNum) {
    const int c = GetSublingGlobal(tr1, maxNum).compare(GetSublingGlobal(tr2, maxNum));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Sets the size delta directly, so a zero here is a real value and not a request to keep the axis.
void PUICtr::SetSizeGameObject(engine::Node* obj, engine::Vector2 size) {
    if (!obj || !obj->IsLive()) return;
    if (auto rt = obj->GetComponent<engine::RectTransform>()) rt->SetSizeDelta(size);
}

void PUICtr::ResizeImage(engine::Node* rootNode, const std::string& nodeName, float w, float h) {
    if (engine::Image* img = GetImage(rootNode, nodeName)) Resize(img->GetRectTransform(), w, h);
}

void PUICtr::ResizeImageSF(engine::Node* rootNode, const std::string& nodeName, float w, float h) {
    if (SlicedFilledImage* img = GetImageSF(rootNode, nodeName)) Resize(img->GetRectTransform(), w, h);
}

void PUICtr::ZoomCameraByName(PNodeBdl* bdl, const std::string& camName, float t, float to) {
    if (!bdl || !bdl->IsLive()) return;
    auto notify = PSltCtr::Slt<PNotifyCtr>(true);
    // The camera node that answers writes its zoom into the first element.
    auto zoom = base::MakeList({0.0});
    if (notify) notify->SendNotify("sys_camnode_getzoom", base::MakeArgs({camName, base::Value(zoom)}));
    // The answer is read right after the notification, so it has to be written during that call.
    // If nobody answers, the zoom starts from the initial 0.
    const float from = zoom->empty() ? 0.0f : zoom->front().AsFloat();
    // One id is kept per component, whatever the camera name, so a new zoom replaces the one
    // started before it. Without this, two schedules could send competing values.
    base::Value running;
    if (bdl->TryGetCustomData(kZoomSid, running))
        bdl->Unschedule(static_cast<std::uint32_t>(running.AsInt64()), true);
    // The camera name is captured by value because the schedule outlives this call.
    const std::uint32_t id = bdl->ScheduleCount(t, from, to, [camName](float value, std::uint32_t) {
        if (auto n = PSltCtr::Slt<PNotifyCtr>(false))
            n->SendNotify("sys_camnode_setzoom",
                          base::MakeArgs({camName, base::Value(static_cast<double>(value))}));
    });
    bdl->SetCustomData(kZoomSid, base::Value(static_cast<std::int64_t>(id)));
}

void PUICtr::ZoomCameraByName(engine::Node* tr, const std::string& nodeName, const std::string& camName,
                              float t, float to) {
    engine::Node* n = Found(tr, nodeName);
    if (auto bdl = n ? n->GetComponent<PNodeBdl>() : nullptr) ZoomCameraByName(bdl.get(), camName, t, to);
}

}  // namespace PModule
