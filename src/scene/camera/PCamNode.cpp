/*
 * Sets up a group of cameras for the screen's aspect and then serves requests that name one of
 * them. On waking, each configured camera is resolved, adapted, given its gestures and backed up;
 * then the prime camera is chosen and the notify callbacks are registered, so a request finds
 * finished backups. Choosing a prime camera changes priorities and gesture locks, and a reset puts
 * back the backed-up values. Teardown takes the camera off the screen controller and removes the
 * callbacks. The small components at the end orient nodes towards cameras or targets and set
 * camera and canvas options.
 */
#include "scene/camera/PCamNode.h"

#include <cmath>

#include "base/Text.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/object/Orientation.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/CameraRenderData.h"
#include "engine/ui/Canvas.h"
#include "scene/screen/PScreenCtr.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

using engine::Vector2;
using engine::Vector3;

namespace {

// A missing argument becomes an empty name, which ResetCams takes as a request for all cameras.
std::string NameOf(const base::Args& a, std::size_t i) {
    return a && a->size() > i ? base::ToText((*a)[i]) : std::string();
}

// A missing number reads as 0: a zoom request then goes to the narrow limit, and a pan range
// shrinks to its center.
float FloatOf(const base::Args& a, std::size_t i) {
    return a && a->size() > i ? (*a)[i].AsFloat() : 0.0f;
}

// Cameras are matched by the current name of their node, so renaming the node changes the name
// that requests must use.
bool Named(const PCamCfg& cfg, const std::string& name) {
    const engine::Node* n = cfg.camTransform.Get();
    return n && n->GetName() == name;
}

}  // namespace

// Aspects are taken as the longer side over the shorter in the screen's orientation, so a portrait
// screen needs ratios such as 9:16. With 16:9 and 4:3, a 1600 by 1000 screen has aspect 1.6, which
// is 0.6 of the way from 1.333 to 1.778; the sine of 54 degrees gives about 0.81.
float PCamNode::AdaptFactor(float w, float h, Vector2 ratioLong, Vector2 ratioShort) {
    float L, S, a;
    if (w > h) {
        L = ratioLong.x / ratioLong.y;
        S = ratioShort.x / ratioShort.y;
        a = w / h;
    } else {
        L = ratioLong.y / ratioLong.x;
        S = ratioShort.y / ratioShort.x;
        a = h / w;
    }
    // A zero screen side or ratio part can make a quotient infinite or NaN; the short aspect's
    // value is used then.
    if (!std::isfinite(a) || !std::isfinite(L) || !std::isfinite(S)) return 0;
    if (a > L) return 1;
    if (a < S) return 0;
    // Both aspects alike and the screen at them: the long aspect's value.
    if (L == S) return 1;
    const float v = std::sin((a - S) / (L - S) * 3.1415927f / 2);
    return std::isfinite(v) ? v : 0.0f;
}

void PCamNode::Awake() {
    auto cam = GetComponent<engine::Camera>();
    // Stored before InitCams, which reads this camera's projection when it adapts a lens.
    m_Camera = cam;
    if (cam) {
        // The camera becomes an overlay only if the screen controller accepts it. DestroyBdl makes
        // the matching call with 2.
        if (PSltCtr::Slt<PScreenCtr>()->ChangeBaseCamera(1, cam.get())) {
            auto data = GetComponent<engine::CameraRenderData>();
            if (!data) data = GetNode()->AddComponent<engine::CameraRenderData>();
            data->role = engine::CameraRole::Overlay;
        }
        cam->transparencySortMode = transparencySortMode;
        cam->transparencySortAxis = transparencySortAxis;
    }
    InitCams();
    InitNotify();
}

void PCamNode::InitCams() {
    if (!camsArr) return;
    // The screen size is read once, on waking; a later resize does not adapt the cameras again.
    const engine::Int2 size = PSltCtr::Slt<PScreenCtr>()->GetScreenSize();
    const float inter =
        AdaptFactor(static_cast<float>(size.x), static_cast<float>(size.y), ratioLong, ratioShort);
    for (const auto& cfg : *camsArr)
        if (cfg) InitCamCfg(*cfg, inter);
    // Runs after the loop because it compares the virtual cameras the loop has resolved, and
    // because the backups must hold the locks from before this choice.
    InitCamPrime();
}

// Order matters: the camera is resolved, then adapted, then its gestures start, and the backup
// comes last. The gestures derive their zoom limits and pan center from the adapted values, and
// the backup includes any shift their start made.
void PCamNode::InitCamCfg(PCamCfg& cfg, float inter) {
    if (!cfg.camTransform.Get()) cfg.camTransform = engine::Ref<engine::Node>(NodePtr());
    engine::Node* n = cfg.camTransform.Get();
    if (!n) return;
    // A virtual camera wins over a plain one on the same node. The other reference is cleared so
    // that later code, which tests cam1 first, works on the right camera.
    if (auto v = n->GetComponent<engine::VirtualCamera>()) {
        cfg.cam1 = v;
        cfg.cam2 = {};
    } else if (auto c = n->GetComponent<engine::Camera>()) {
        cfg.cam2 = c;
        cfg.cam1 = {};
    } else {
        // A node with neither kind of camera gets no adaptation, no gesture start and no backup.
        return;
    }
    const float t = engine::Scalar::Clamp01(inter);
    const Vector3 s = cfg.ratioShortValue, l = cfg.ratioLongValue;
    // Field of view and orthographic size use only the x component of the ratio values. Short 60
    // and long 40 at a factor of 0.81 give 43.8.
    const float x = s.x + (l.x - s.x) * t;
    switch (cfg.adjTp) {
        case PCamAdjType::Pos:
            n->SetLocalPosition(s + (l - s) * t);
            break;
        case PCamAdjType::FieldView:
            if (auto* v = cfg.cam1.Get()) {
                // For a virtual camera, the projection is decided by the camera on this node, not
                // by the lens.
                const engine::Camera* own = m_Camera.Get();
                if (own && own->orthographic)
                    v->lensOrthographicSize = x;
                else
                    v->lensFieldOfView = x;
            } else if (auto* c = cfg.cam2.Get()) {
                if (c->orthographic)
                    c->orthographicSize = x;
                else
                    c->fieldOfView = x;
            }
            break;
        default:
            break;
    }
    if (!cfg.camGesture) cfg.camGesture = std::make_shared<PCamGesture>();
    cfg.camGesture->InitCamGesture(*this, cfg, inter);
    cfg.attrBackup.pos = n->GetLocalPosition();
    if (auto* v = cfg.cam1.Get()) {
        cfg.attrBackup.fieldOfView = v->lensFieldOfView;
        cfg.attrBackup.priority = v->priority;
    } else if (auto* c = cfg.cam2.Get()) {
        cfg.attrBackup.fieldOfView = c->fieldOfView;
    }
    cfg.attrBackup.isLock = cfg.camGesture->GetLock();
}

// Only virtual cameras compete, and the strict comparison lets the first in the array win a tie:
// priorities 10, 20, 20 choose the second. Without a virtual camera the locks stay as they are.
void PCamNode::InitCamPrime() {
    if (!camsArr) return;
    PCamCfg* chosen = nullptr;
    for (const auto& cfg : *camsArr)
        if (cfg && cfg->cam1.Get() && (!chosen || cfg->cam1.Get()->priority > chosen->cam1.Get()->priority))
            chosen = cfg.get();
    if (!chosen) return;
    // Plain cameras are locked here too once a virtual one is chosen, unless their lock type is
    // LockWithoutPriority.
    for (const auto& cfg : *camsArr)
        if (cfg && cfg->camGesture && cfg->camGesture->lockType == PCamGesture::LockType::LockWithPriority)
            cfg->camGesture->SetLock(cfg.get() != chosen);
}

// The loop does not stop at a match, because the other virtual cameras must return to their
// backed-up priority and be locked. An unknown name therefore leaves no camera raised and gives
// null. If several share the name, all are raised and the last is returned.
engine::VirtualCamera* PCamNode::SetCamPrime(const std::string& camName) {
    if (!camsArr) return nullptr;
    engine::VirtualCamera* result = nullptr;
    for (const auto& cfg : *camsArr) {
        engine::VirtualCamera* v = cfg ? cfg->cam1.Get() : nullptr;
        if (!v) continue;
        const bool withPriority =
            cfg->camGesture && cfg->camGesture->lockType == PCamGesture::LockType::LockWithPriority;
        if (Named(*cfg, camName)) {
            v->priority = 999;
            result = v;
            if (withPriority) cfg->camGesture->SetLock(false);
        } else {
            v->priority = cfg->attrBackup.priority;
            if (withPriority) cfg->camGesture->SetLock(true);
        }
    }
    return result;
}

// The first match in array order wins when names repeat.
std::shared_ptr<PCamCfg> PCamNode::GetCamCfgByName(const std::string& camName) const {
    if (!camsArr) return nullptr;
    for (const auto& cfg : *camsArr)
        if (cfg && Named(*cfg, camName)) return cfg;
    return nullptr;
}

engine::Node* PCamNode::GetCamTransByName(const std::string& camName) const {
    auto cfg = GetCamCfgByName(camName);
    return cfg ? cfg->camTransform.Get() : nullptr;
}

void PCamNode::ResetCams(const std::string& camName) {
    if (!camsArr) return;
    if (camName.empty()) {
        for (const auto& cfg : *camsArr) ResetCamAttr(cfg.get());
        return;
    }
    ResetCamAttr(GetCamCfgByName(camName).get());
}

// Undoes SetCamPrime's priority as well: a camera raised from 10 to 999 goes back to 10. The
// virtual camera's branch returns before the lock is written, so its gesture keeps the current
// lock.
void PCamNode::ResetCamAttr(PCamCfg* cfg) {
    if (!cfg) return;
    if (auto* v = cfg->cam1.Get()) {
        if (v->GetNode()) v->GetNode()->SetLocalPosition(cfg->attrBackup.pos);
        v->lensFieldOfView = cfg->attrBackup.fieldOfView;
        v->priority = cfg->attrBackup.priority;
        return;
    }
    if (auto* c = cfg->cam2.Get()) {
        if (c->GetNode()) c->GetNode()->SetLocalPosition(cfg->attrBackup.pos);
        c->fieldOfView = cfg->attrBackup.fieldOfView;
    }
    if (cfg->camGesture) cfg->camGesture->SetLock(cfg->attrBackup.isLock);
}

void PCamNode::SetLock(const std::string& camName, bool isLock) {
    if (auto cfg = GetCamCfgByName(camName); cfg && cfg->camGesture) cfg->camGesture->SetLock(isLock);
}

// An unknown camera answers 1, the same as the wide end of the zoom.
float PCamNode::GetZoom(const std::string& camName) const {
    auto cfg = GetCamCfgByName(camName);
    return cfg && cfg->camGesture ? cfg->camGesture->GetZoomRt() : 1.0f;
}

void PCamNode::SetZoom(const std::string& camName, float rt) {
    if (auto cfg = GetCamCfgByName(camName); cfg && cfg->camGesture) cfg->camGesture->SetZoom(rt);
}

void PCamNode::SetPanRange(const std::string& camName, float x, float y) {
    if (auto cfg = GetCamCfgByName(camName); cfg && cfg->camGesture) cfg->camGesture->SetPanRange(x, y);
}

void PCamNode::InitNotify() {
    auto bus = PSltCtr::Slt<PNotifyCtr>();
    if (!bus) return;
    // The callbacks hold the node weakly, so registration does not keep it alive, and they do
    // nothing once it is gone or torn down.
    std::weak_ptr<base::Object> weak = weak_from_this();
    auto on = [weak](auto body) {
        return NotifyCallback([weak, body](const std::string&, std::uint32_t, const base::Args& a) {
            if (auto self = std::static_pointer_cast<PCamNode>(weak.lock()); self && !self->m_IsDestroy)
                body(*self, a);
        });
    };
    m_SetCamPrimeId = bus->AddNotify(
        "sys_camnode_setcamprime", on([](PCamNode& n, const base::Args& a) { n.SetCamPrime(NameOf(a, 0)); }));
    m_ResetCamsId = bus->AddNotify("sys_camnode_resetcams",
                                   on([](PCamNode& n, const base::Args& a) { n.ResetCams(NameOf(a, 0)); }));
    m_SetZoomId =
        bus->AddNotify("sys_camnode_setzoom",
                       on([](PCamNode& n, const base::Args& a) { n.SetZoom(NameOf(a, 0), FloatOf(a, 1)); }));
    m_SetPanRangeId = bus->AddNotify("sys_camnode_setpanrange", on([](PCamNode& n, const base::Args& a) {
                                         n.SetPanRange(NameOf(a, 0), FloatOf(a, 1), FloatOf(a, 2));
                                     }));
    m_GetZoomId = bus->AddNotify("sys_camnode_getzoom", on([](PCamNode& n, const base::Args& a) {
                                     // The answer goes into element 0 of the float array the sender passed.
                                     if (!a || a->size() < 2 || !(*a)[1].IsList()) return;
                                     // The reference reaches the sender's own list, so the write
                                     // below is visible to the sender when the call returns.
                                     const auto& out = (*a)[1].AsList();
                                     if (out->empty() || !(*out)[0].IsNumber()) return;
                                     (*out)[0] = base::Value(n.GetZoom(NameOf(a, 0)));
                                 }));
}

// The base teardown runs on each call, the rest only once. The flag is set before unregistering,
// so a callback that arrives in between is ignored. Ids still at 0 were not registered and are
// skipped.
void PCamNode::DestroyBdl() {
    PNodeBdlBase::DestroyBdl();
    if (m_IsDestroy) return;
    m_IsDestroy = true;
    if (auto screen = PSltCtr::Slt<PScreenCtr>(false)) screen->ChangeBaseCamera(2, m_Camera.Raw());
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(false))
        for (std::uint32_t id : {m_SetCamPrimeId, m_ResetCamsId, m_SetZoomId, m_SetPanRangeId, m_GetZoomId})
            if (id) bus->RemoveNotify(id);
}

// ---- small camera components ----

void CamLookAt::Update() {
    engine::Node* target = tar2LookAt.Get();
    if (target && GetNode()) engine::LookAt(*GetNode(), target->GetPosition(), Vector3::up);
}

// A camera that is already set is kept, so a target given before Start is not replaced by the
// named or main camera.
void Billboard::Start() {
    if (camTarget.Get()) return;
    camTarget = engine::Ref<engine::Camera>::FromRaw(
        cameraName.empty() ? engine::Camera::Main() : PUICtr::GetCameraByName(cameraName));
}

void Billboard::Update() {
    engine::Camera* cam = camTarget.Get();
    engine::Node* n = GetNode();
    if (!cam || !cam->GetNode() || !n) return;
    const engine::Node* cn = cam->GetNode();
    if (axisType == 2) {
        // With lock 2, a node at (3, 5, 4) and a camera at the origin give the direction (3, 0,
        // 4), so the node turns about the vertical axis and stays upright.
        Vector3 d = n->GetPosition() - cn->GetPosition();
        if (axisLock == 1)
            d.x = 0;
        else if (axisLock == 2)
            d.y = 0;
        else
            d.z = 0;
        // A zero direction, as when the node is directly above the camera with lock 2, has no
        // rotation, so the last one is kept.
        if (d.LengthSquared() > 0) n->SetRotation(engine::LookRotation(d, Vector3::up));
        return;
    }
    const engine::Quaternion q = cn->GetRotation();
    // The point looked at lies one step along the camera's forward axis from the node, so the
    // result depends on the camera's rotation and not on its position.
    engine::LookAt(*n, n->GetPosition() + q * Vector3::forward, q * Vector3::up);
}

void Billboard::SetCameraTarget(engine::Camera* c, int aType, int aLock) {
    camTarget = engine::Ref<engine::Camera>::FromRaw(c);
    axisType = aType;
    axisLock = aLock;
}

void Billboard::SetCameraTarget(const std::string& camName, int aType, int aLock) {
    SetCameraTarget(PUICtr::GetCameraByName(camName), aType, aLock);
}

void CameraExtForAnim::Awake() {
    auto cam = GetComponent<engine::Camera>();
    m_Camera = cam;
    if (!cam) return;
    cam->transparencySortMode = transparencySortMode;
    cam->transparencySortAxis = transparencySortAxis;
}

void AttatchCam2WorldCanvas::Start() {
    auto canvas = GetComponent<engine::Canvas>();
    if (!canvas) return;
    // Replaces any camera the canvas already had; canvases in other modes keep theirs.
    if (canvas->renderMode == engine::CanvasMode::World)
        canvas->worldCamera = engine::Ref<engine::Camera>::FromRaw(engine::Camera::Main());
    // The option can only switch overriding on; false leaves the canvas's own setting untouched.
    if (overrideSorting) canvas->overrideSorting = true;
}

}  // namespace PModule
