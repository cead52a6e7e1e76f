/*
 * Describes the button, pointer triggers, input actions, UI skeleton and UI input module to the
 * type registry by name. Members whose C++ signature suits a caller are bound directly. The others
 * go through small lambdas that convert event kinds from integers or turn references into shared
 * pointers. The selectable types are registered first, since the button names one as its base.
 */
#include "engine/ui/UiInputTypes.h"

#include "engine/object/TypeBinding.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputActions.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSkeleton.h"

namespace engine {

void RegisterUiInputTypes() {
    static bool done = false;
    // The flag is set before the first registration, so a repeated call, even one made while this
    // one runs, returns without registering a type twice.
    if (done) return;
    done = true;
    using base::TypeKind;
    RegisterSelectableTypes();
    // Add's result goes back to the caller, while RemoveClickListener takes a 32-bit id;
    // RemoveAllClickListeners needs none and empties the whole list.
    ComponentClass<Button>("engine.Button", "engine")
        .Base<Selectable>()
        .Method("AddClickListener",
                [](Button& b, std::function<void()> f) { return b.OnClick().Add(std::move(f)); })
        .Params({"call"})
        .Method("RemoveClickListener", [](Button& b, std::uint32_t id) { return b.OnClick().Remove(id); })
        .Params({"id"})
        .Method("RemoveAllClickListeners", [](Button& b) { b.OnClick().Clear(); })
        .Method("Press", &Button::Press);
    ComponentClass<PointerTriggers>("engine.PointerTriggers", "engine")
        .Base<Component>()
        .Method("AddListener",
                [](PointerTriggers& t, int kind, std::function<void(std::shared_ptr<PointerEventData>)> f) {
                    // The event hands its data over by reference, but the bound callback takes a
                    // shared pointer. shared_from_this recovers the existing ownership, so a
                    // callback may keep the data after the event; the data must therefore already
                    // be owned by a shared_ptr.
                    return t.Entry(static_cast<PointerEventKind>(kind)).Add([f](PointerEventData& d) {
                        f(std::static_pointer_cast<PointerEventData>(d.shared_from_this()));
                    });
                })
        .Params({"eventID", "call"})
        .Method("RemoveListener",
                [](PointerTriggers& t, int kind, std::uint32_t id) {
                    return t.Entry(static_cast<PointerEventKind>(kind)).Remove(id);
                })
        .Params({"eventID", "id"})
        .Method("Clear", &PointerTriggers::Clear);

    // Without a factory the type cannot be made through the registry; its name and enabled flag
    // stay reachable on existing actions.
    base::ClassBuilder<NamedAction>("engine.NamedAction", TypeKind::Plain, "engine")
        .NoFactory()
        .Field("name", &NamedAction::name)
        .Field("enabled", &NamedAction::enabled);
    base::ClassBuilder<InputActionAsset>("engine.InputActionAsset", TypeKind::Asset, "engine")
        .Base<Object>()
        .Method("FindAction",
                [](InputActionAsset& a, std::string map, std::string action) { return a.Find(map, action); })
        .Params({"mapName", "actionName"})
        .Method("Enable", &InputActionAsset::Enable);
    ComponentClass<UiSkeleton>("engine.UiSkeleton", "engine")
        .Base<Graphic>()
        .Property("animationState", [](UiSkeleton& s) { return s.AnimationState(); });
    ComponentClass<UiInputModule>("engine.UiInputModule", "engine")
        .Base<Component>()
        .Field("actionsAsset", &UiInputModule::actionsAsset)
        .Field("point", &UiInputModule::point)
        .Field("leftClick", &UiInputModule::leftClick)
        .Field("middleClick", &UiInputModule::middleClick)
        .Field("rightClick", &UiInputModule::rightClick)
        .Field("scrollWheel", &UiInputModule::scrollWheel)
        .Field("move", &UiInputModule::move)
        .Field("submit", &UiInputModule::submit)
        .Field("cancel", &UiInputModule::cancel)
        .Field("trackedDevicePosition", &UiInputModule::trackedDevicePosition)
        .Field("trackedDeviceOrientation", &UiInputModule::trackedDeviceOrientation);
}

}  // namespace engine
