/*
 * Registers the canvas size component and the screen controller, so that both can be used by name.
 * The component's size event is assembled by hand from three closures, while the controller is a
 * long chain of methods. Wrappers stand between the two worlds: raw engine pointers going out
 * become references, and references coming in become raw pointers. The names given to Params
 * follow the order of the arguments.
 */
#include "scene/screen/ScreenTypes.h"

#include "engine/object/TypeBinding.h"
#include "scene/screen/PScreenCtr.h"
#include "scene/ui/PScreenNode.h"

namespace PModule {

// Later calls return at once, since the flag is set before anything is registered.
void RegisterScreenTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using S = PScreenCtr;
    using CamRef = engine::Ref<engine::Camera>;
    using NodeRef = engine::Ref<engine::Node>;
    // Stands for "no camera" as the default of the last argument of EnablePostProcessing.
    const base::Value null;

    // An event has no single member to point at, so it is described by closures that list, add and
    // remove handlers. Each casts self first; for an object that is not a PScreenNode the list is
    // empty and the other two do nothing.
    base::EventInfo sizeEvent;
    sizeEvent.name = "OnSizeChangedEvent";
    sizeEvent.handlerType = base::Conv<base::FunctionPtr>::Type();
    // Builds a new list on each call, so changing the result does not change which listeners the
    // node holds.
    sizeEvent.handlers = [](const base::Value& self) {
        base::List out;
        if (auto n = self.As<PScreenNode>())
            for (const auto& fn : n->SizeListeners()) out.push_back(base::Value(fn));
        return out;
    };
    sizeEvent.add = [](const base::Value& self, const base::Value& fn) {
        if (auto n = self.As<PScreenNode>()) n->AddSizeListener(fn.AsFunction());
    };
    // Removal hands the node a function value, so a caller should keep the one it added in order
    // to pass it again.
    sizeEvent.remove = [](const base::Value& self, const base::Value& fn) {
        if (auto n = self.As<PScreenNode>()) n->RemoveSizeListener(fn.AsFunction());
    };
    // The event description is moved into the class entry and must not be used after this
    // statement.
    engine::ComponentClass<PScreenNode>("PModule.PScreenNode")
        .Base<engine::Component>()
        .Event(std::move(sizeEvent))
        .Method("OnScreenSizeChanged", &PScreenNode::OnScreenSizeChanged);

    // Braced values after a method are defaults for its last parameters. ScreenAdjust has {-1,
    // true} for alignment and immediately, and SetBaseCameraColor has {999.0f} for a alone, so r,
    // g and b must be given. A changed signature needs its defaults and its Params list changed
    // with it.
    base::ClassBuilder<S>("PModule.PScreenCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Property(
            "SizeLock", [](S& s) { return s.SizeLock; }, [](S& s, int v) { s.SizeLock = v; })
        .Method("Init", &S::Init)
        .Method("InitInputSystem", &S::InitInputSystem)
        .Method("InitCanvas", [](S& s) { return engine::Ref<engine::Canvas>::FromRaw(s.InitCanvas()); })
        .Method("InitCanvasStatic", [](S& s, NodeRef node) { s.InitCanvasStatic(node.Get()); })
        .Params({"node"})
        .Method("InitScreenSizeModel", &S::InitScreenSizeModel, {-1})
        .Params({"alignment"})
        .Method("InitAlignment", &S::InitAlignment, {-1})
        .Params({"alignment"})
        .Method("InitSafeArea", &S::InitSafeArea)
        .Method("ScreenAdjust", &S::ScreenAdjust, {-1, true})
        .Params({"alignment", "immediately"})
        .Method("GetCanvas", [](S& s) { return engine::Ref<engine::Canvas>::FromRaw(s.GetCanvas()); })
        .Method("GetCanvasStatic",
                [](S& s) { return engine::Ref<engine::Canvas>::FromRaw(s.GetCanvasStatic()); })
        .Method("GetUiCamera", [](S& s) { return CamRef::FromRaw(s.GetUiCamera()); })
        .Method("GetBaseCamera", [](S& s) { return CamRef::FromRaw(s.GetBaseCamera()); })
        .Method("GetCanvasScaler",
                [](S& s) { return engine::Ref<engine::CanvasScaler>::FromRaw(s.GetCanvasScaler()); })
        .Method("GetScreenSize", &S::GetScreenSize)
        .Method("GetScreenSizeModel", &S::GetScreenSizeModel)
        .Method("GetScreenSizeAdj", &S::GetScreenSizeAdj)
        .Method("GetSafeArea", &S::GetSafeArea)
        .Method("GetScreenRatio", &S::GetScreenRatio, {-1})
        .Params({"alignment"})
        .Method("GetScreenEdge", &S::GetScreenEdge, {-1})
        .Params({"alignment"})
        // The margin comes back after the ratio.
        .Method("GetScreenRatioAndMargin",
                [](S& s, int alignment, engine::Vector2 size, engine::Vector4& margin) {
                    // The controller returns ratio and margin as a pair. The wrapper splits it:
                    // the ratio is the return value and the margin goes out through the reference
                    // parameter.
                    auto [ratio, m] = s.GetScreenRatioAndMargin(alignment, size);
                    margin = m;
                    return ratio;
                })
        .Params({"alignment", "size", "margin"})
        .Method("GetScreenRatioAndMargin",
                [](S& s, int alignment, float width, float height, engine::Vector4& margin) {
                    // Second form under the same name. It takes four arguments where the other
                    // takes three, because width and height come separately instead of as one
                    // vector.
                    auto [ratio, m] = s.GetScreenRatioAndMargin(alignment, width, height);
                    margin = m;
                    return ratio;
                })
        .Params({"alignment", "width", "height", "margin"})
        .Method("KeepAwake", &S::KeepAwake)
        .Params({"keepAwake"})
        .Method("MultiTouchEnabled", &S::MultiTouchEnabled)
        .Params({"enable"})
        .Method("SetBaseCameraColor", &S::SetBaseCameraColor, {999.0f})
        .Params({"r", "g", "b", "a"})
        .Method("EnablePostProcessing",
                [](S& s, bool enable, CamRef c) { s.EnablePostProcessing(enable, c.Get()); }, {null})
        .Params({"enable", "c"})
        .Method("RegistCanvasSizeEvent", &S::RegistCanvasSizeEvent)
        .Params({"callback"})
        .Method("UnregistCanvasSizeEvent", &S::UnregistCanvasSizeEvent)
        .Params({"callback"})
        .Method("ChangeBaseCamera",
                [](S& s, int flag, CamRef cam) { return s.ChangeBaseCamera(flag, cam.Get()); })
        .Params({"flag", "cam"})
        .Method("OnDestroySlt", &S::OnDestroySlt);
}

}  // namespace PModule
