#include "scene/camera/CameraTypes.h"

#include <string>

#include "engine/object/TypeBinding.h"
#include "scene/camera/PInputNode.h"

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

}  // namespace

void RegisterCameraTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterInputNode();
}

}  // namespace PModule
