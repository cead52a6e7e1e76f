#include "scene/camera/CameraTypes.h"

#include <string>

#include "engine/object/TypeBinding.h"
#include "scene/camera/PInputNode.h"
#include "scene/camera/PScreenGesture.h"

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

}  // namespace

void RegisterCameraTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterInputNode();
    RegisterScreenGesture();
}

}  // namespace PModule
