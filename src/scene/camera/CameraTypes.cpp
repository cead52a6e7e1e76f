#include "scene/camera/CameraTypes.h"

#include <string>

#include "engine/object/TypeBinding.h"
#include "scene/camera/PCamGesture.h"
#include "scene/camera/PCamNode.h"
#include "scene/camera/PInputNode.h"
#include "scene/camera/PScreenGesture.h"
#include "scene/map/MapCamera.h"

namespace PModule {

namespace {

// A listener list of the touch node as a script event.
template <PInputEvent PInputNode::*Member>
base::EventInfo InputEvent(std::string name) {
    base::EventInfo e;
    e.name = std::move(name);
    e.handlerType = base::Conv<base::FunctionPtr>::Type();
    e.handlers = [](const base::Value& self) {
        base::List out;
        if (auto n = self.As<PInputNode>())
            for (const auto& fn : ((*n).*Member).Listeners()) out.push_back(base::Value(fn));
        return out;
    };
    e.add = [](const base::Value& self, const base::Value& fn) {
        if (auto n = self.As<PInputNode>()) ((*n).*Member).Add(fn.AsFunction());
    };
    e.remove = [](const base::Value& self, const base::Value& fn) {
        if (auto n = self.As<PInputNode>()) ((*n).*Member).Remove(fn.AsFunction());
    };
    return e;
}

void RegisterInputNode() {
    using I = PInputNode;
    base::RegisterEnum<I::ETouchState>("PModule.PInputNode.ETouchState",
                                       {{"None", 0}, {"Press", 1}, {"Move", 2}, {"Zoom", 3}});
    engine::ComponentClass<I>("PModule.PInputNode")
        .Base<PNodeBdlBase>()
        .Event(InputEvent<&I::FuncZoom>("FuncZoom"))
        .Event(InputEvent<&I::FuncPan>("FuncPan"))
        .Event(InputEvent<&I::FuncPress>("FuncPress"))
        .Event(InputEvent<&I::FuncSweep>("FuncSweep"))
        .Method("DestroyBdl", &I::DestroyBdl);
}

void RegisterScreenGesture() {
    using G = PScreenGesture;
    base::RegisterEnum<G::GestureType>("PModule.PScreenGesture.GestureType", {{"None", 0},
                                                                              {"LeftSweep", 1},
                                                                              {"TopSweep", 2},
                                                                              {"RightSweep", 4},
                                                                              {"BottomSweep", 8},
                                                                              {"MidL2RSweep", 16},
                                                                              {"MidT2BSweep", 32},
                                                                              {"MidR2LSweep", 64},
                                                                              {"MidB2TSweep", 128}});
    base::ClassBuilder<G>("PModule.PScreenGesture", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Field("rt1", &G::rt1)
        .Field("rt2", &G::rt2)
        .Field("rt3", &G::rt3)
        .Field("rt4", &G::rt4)
        .Field("minDis", &G::minDis)
        .Field("pos1", &G::pos1)
        .Field("pos2", &G::pos2)
        .Field("pos3", &G::pos3)
        .Field("pos4", &G::pos4)
        .Field("open1", &G::open1)
        .Field("open2", &G::open2)
        .Field("open3", &G::open3)
        .Field("open4", &G::open4)
        .Field("open5", &G::open5)
        .Field("open6", &G::open6)
        .Field("open7", &G::open7)
        .Field("open8", &G::open8)
        .Field("gestureTp", &G::gestureTp)
        .Method("StartGesture", &G::StartGesture)
        .Params({"type"})
        .Method("StopGesture", [](G& g, int type) { g.StopGesture(type); })
        .Params({"type"})
        .Method("StopGesture", [](G& g) { g.StopGesture(); })
        .Method("SetRt", &G::SetRt)
        .Params({"type", "rt"})
        .Method("InitPos", &G::InitPos)
        .Method("OnInitSlt", &G::OnInitSlt)
        .Method("OnDestroySlt", &G::OnDestroySlt);
}

void RegisterCamGesture() {
    using G = PCamGesture;
    using V2 = engine::Vector2;
    base::RegisterEnum<PCamGestureType>("PModule.PCamGestureType",
                                        {{"None", 0}, {"Zoom", 1}, {"Pan", 2}, {"Press", 4}, {"Sweep", 8}});
    base::RegisterEnum<PCamGestureNotifyType>("PModule.PCamGestureNotifyType",
                                              {{"None", 0}, {"Zoom", 1}, {"Pan", 2}});
    base::RegisterEnum<G::LockType>("PModule.PCamGesture.LockType",
                                    {{"LockWithPriority", 0}, {"LockWithoutPriority", 1}});
    base::ClassBuilder<G>("PModule.PCamGesture", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("gestureType", &G::gestureType)
        .Field("sendNotify", &G::sendNotify)
        .Field("zoomSpeed", &G::zoomSpeed)
        .Field("zoomDamping", &G::zoomDamping)
        .Field("panDamping", &G::panDamping)
        .Field("zoomRatioLong", &G::zoomRatioLong)
        .Field("zoomRatioShort", &G::zoomRatioShort)
        .Field("panRatioLong", &G::panRatioLong)
        .Field("panRatioShort", &G::panRatioShort)
        .Field("lockType", &G::lockType)
        .Method("InitPress", &G::InitPress)
        .Method("InitSweep", &G::InitSweep)
        .Method("FuncZoom1", &G::FuncZoom1)
        .Params({"increment"})
        .Method("FuncZoom2", &G::FuncZoom2)
        .Params({"increment"})
        .Method("FuncPan", &G::FuncPan)
        .Params({"increment"})
        .Method("FuncPress",
                [](G& g, int type, std::optional<V2> pos, float t) { g.FuncPress(type, pos, t); })
        .Params({"type", "pos", "t"})
        .Method("FuncSweep", [](G& g, int type, std::optional<V2> pos, std::optional<V2> inc,
                                float t) { g.FuncSweep(type, pos, inc, t); })
        .Params({"type", "pos", "increment", "t"})
        .Method("AdjPan", &G::AdjPan)
        .Method("SetZoom", &G::SetZoom)
        .Params({"rt"})
        .Method("GetZoomRt", &G::GetZoomRt)
        .Method("SetPanRange", &G::SetPanRange)
        .Params({"x", "y"})
        .Method("GetLock", &G::GetLock)
        .Method("SetLock", &G::SetLock)
        .Params({"isLock"});
}

void RegisterPanAndZoom() {
    engine::ComponentClass<PanAndZoom>("PModule.PanAndZoom")
        .Base<engine::Component>()
        .Field("panSpeed", &PanAndZoom::panSpeed)
        .Field("zoomSpeed", &PanAndZoom::zoomSpeed)
        .Field("zoomInMax", &PanAndZoom::zoomInMax)
        .Field("zoomOutMax", &PanAndZoom::zoomOutMax);
}

void RegisterCamNode() {
    using N = PCamNode;
    using NodeRef = engine::Ref<engine::Node>;
    using CamRef = engine::Ref<engine::Camera>;
    base::RegisterEnum<PCamAdjType>("PModule.PCamAdjType", {{"None", 0}, {"Pos", 1}, {"FieldView", 2}});
    base::ClassBuilder<PCamAttr>("PModule.PCamAttr", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("pos", &PCamAttr::pos)
        .Field("fieldOfView", &PCamAttr::fieldOfView)
        .Field("priority", &PCamAttr::priority)
        .Field("isLock", &PCamAttr::isLock);
    base::ClassBuilder<PCamCfg>("PModule.PCamCfg", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("adjTp", &PCamCfg::adjTp)
        .Field("camTransform", &PCamCfg::camTransform)
        .Field("ratioLongValue", &PCamCfg::ratioLongValue)
        .Field("ratioShortValue", &PCamCfg::ratioShortValue)
        .Field("camGesture", &PCamCfg::camGesture)
        .Field("attrBackup", &PCamCfg::attrBackup)
        .Field("cam1", &PCamCfg::cam1)
        .Field("cam2", &PCamCfg::cam2);
    engine::ComponentClass<N>("PModule.PCamNode")
        .Base<PNodeBdlBase>()
        .Field("priority", &N::priority)
        .Field("transparencySortMode", &N::transparencySortMode)
        .Field("transparencySortAxis", &N::transparencySortAxis)
        .Field("ratioLong", &N::ratioLong)
        .Field("ratioShort", &N::ratioShort)
        .Field("camsArr", &N::camsArr)
        .Method("GetCamCfgByName", &N::GetCamCfgByName)
        .Params({"camName"})
        .Method("GetCamTransByName",
                [](N& n, const std::string& name) { return NodeRef::FromRaw(n.GetCamTransByName(name)); })
        .Params({"camName"})
        .Method("GetPriority", &N::GetPriority)
        .Method("SetCamPrime",
                [](N& n, const std::string& name) {
                    return engine::Ref<engine::VirtualCamera>::FromRaw(n.SetCamPrime(name));
                })
        .Params({"camName"})
        .Method("InitCamPrime", &N::InitCamPrime)
        .Method("ResetCams", &N::ResetCams)
        .Params({"camName"})
        .Static("ResetCamAttr", [](std::shared_ptr<PCamCfg> cfg) { N::ResetCamAttr(cfg.get()); })
        .Params({"cfg"})
        .Method("SetLock", &N::SetLock)
        .Params({"camName", "isLock"})
        .Method("GetZoom", &N::GetZoom)
        .Params({"camName"})
        .Method("SetZoom", &N::SetZoom)
        .Params({"camName", "rt"})
        .Method("SetPanRange", &N::SetPanRange)
        .Params({"camName", "x", "y"})
        .Method("DestroyBdl", &N::DestroyBdl);
    engine::ComponentClass<CamLookAt>("PModule.CamLookAt")
        .Base<engine::Component>()
        .Field("tar2LookAt", &CamLookAt::tar2LookAt);
    engine::ComponentClass<Billboard>("PModule.Billboard")
        .Base<engine::Component>()
        .Field("camTarget", &Billboard::camTarget)
        .Field("cameraName", &Billboard::cameraName)
        .Field("axisType", &Billboard::axisType)
        .Field("axisLock", &Billboard::axisLock)
        .Method("SetCameraTarget",
                [](Billboard& b, CamRef c, int t, int l) { b.SetCameraTarget(c.Get(), t, l); }, {1, 2})
        .Params({"c", "aType", "aLock"})
        .Method("SetCameraTarget",
                [](Billboard& b, const std::string& name, int t, int l) { b.SetCameraTarget(name, t, l); },
                {1, 2})
        .Params({"camName", "aType", "aLock"});
    engine::ComponentClass<CameraExtForAnim>("PModule.CameraExtForAnim")
        .Base<engine::Component>()
        .Field("transparencySortMode", &CameraExtForAnim::transparencySortMode)
        .Field("transparencySortAxis", &CameraExtForAnim::transparencySortAxis);
    engine::ComponentClass<AttatchCam2WorldCanvas>("PModule.AttatchCam2WorldCanvas")
        .Base<engine::Component>()
        .Field("overrideSorting", &AttatchCam2WorldCanvas::overrideSorting);
}

void RegisterMapCamera() {
    using M = MapCamera;
    using NodeRef = engine::Ref<engine::Node>;
    base::RegisterEnum<M::ETouchState>("PModule.MapCamera.ETouchState", {{"None", 0},
                                                                         {"Choose", 1},
                                                                         {"Move", 2},
                                                                         {"Zoom", 3},
                                                                         {"MoveItem", 4},
                                                                         {"ChooseItem", 5},
                                                                         {"ChooseFloat", 6},
                                                                         {"MoveFloat", 7},
                                                                         {"HoldItem", 8}});
    base::RegisterEnum<M::EHitType>("PModule.MapCamera.EHitType",
                                    {{"None", 0}, {"Back", 1}, {"Item", 2}, {"Float", 3}});
    engine::ComponentClass<M>("PModule.MapCamera")
        .Base<engine::Component>()
        .Field("cameraRoot", &M::cameraRoot)
        .Field("cameraMap", &M::cameraMap)
        .Field("moveBase", &M::moveBase)
        .Field("m_MoveDampening", &M::m_MoveDampening)
        .Field("slideDampening", &M::slideDampening)
        .Field("slideTime", &M::slideTime)
        .Field("AutoMoveDampening", &M::AutoMoveDampening)
        .Field("m_ZoomDampening", &M::m_ZoomDampening)
        .Field("isFollowing", &M::isFollowing)
        .Field("followTarget", &M::followTarget)
        .Field("points", &M::points)
        .Field("hideSwitch", &M::hideSwitch)
        .Field("distance", &M::distance)
        .Field("velocity", &M::velocity)
        .Field("acSpeed", &M::acSpeed)
        .Field("initSpeed", &M::initSpeed)
        .Field("slidingTime", &M::slidingTime)
        .Field("lerpValue", &M::lerpValue)
        .Field("slideLimit", &M::slideLimit)
        .Field("zoomMax", &M::zoomMax)
        .Field("zoomJumpMin", &M::zoomJumpMin)
        .Field("zoomJumpMax", &M::zoomJumpMax)
        .Field("zoomMin", &M::zoomMin)
        .Field("zoomInit", &M::zoomInit)
        .Field("zoomJumpDamp", &M::zoomJumpDamp)
        .Field("speed", &M::speed)
        .StaticField("currentLodLevel", &M::currentLodLevel)
        .Field("BorderUp", &M::BorderUp)
        .Field("BorderLeft", &M::BorderLeft)
        .Field("BorderRight", &M::BorderRight)
        .Field("BorderDown", &M::BorderDown)
        .Field("moveSwitch", &M::moveSwitch)
        .Field("zoomSwitch", &M::zoomSwitch)
        .Method("Init", &M::Init)
        .Method("GetFocusPos", &M::GetFocusPos)
        .Method("ChangeZoom", &M::ChangeZoom)
        .Params({"zoomValue"})
        .Method("ChangeMove", &M::ChangeMove)
        .Params({"zoomValue"})
        .Method("AddLayer", &M::AddLayer)
        .Params({"layer"})
        .Method("RemoveLayer", &M::RemoveLayer)
        .Params({"layer"})
        .Method("ChangeLod", &M::ChangeLod)
        .Params({"levelIndex"})
        .Method("GetZoomValue", &M::GetZoomValue)
        .Method("GetZoomValuePercent", &M::GetZoomValuePercent)
        .Method("FollowTarget", [](M& m, NodeRef go) { m.FollowTarget(go.Get()); })
        .Params({"go"})
        .Method("UnFollow", &M::UnFollow)
        .Method("LoadJson", &M::LoadJson)
        .Params({"blockId"})
        .Method("HitTest", &M::HitTest)
        .Params({"point"});
}

}  // namespace

void RegisterCameraTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterInputNode();
    RegisterScreenGesture();
    RegisterCamGesture();
    RegisterPanAndZoom();
    RegisterCamNode();
    RegisterMapCamera();
}

}  // namespace PModule
