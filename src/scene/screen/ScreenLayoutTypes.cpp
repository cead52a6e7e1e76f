/*
 * Describes three screen components and the enums of their settings to the type registry, so that
 * code that goes by names can reach their fields and methods. One function does all of it: first
 * the enums, then a class entry for each component, built as a chain of calls. Nothing is created
 * or moved on screen here.
 */
#include "scene/screen/ScreenLayoutTypes.h"

#include "engine/object/TypeBinding.h"
#include "scene/screen/PScreenAlignment.h"
#include "scene/screen/PScreenAttach.h"
#include "scene/screen/PUIFollow.h"

namespace PModule {

// The flag is set before the work starts, so a second call returns at once and no name is
// registered twice.
void RegisterScreenLayoutTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using NodeRef = engine::Ref<engine::Node>;
    // Shared by both safe-area enums. Each side has a bit of its own, so Left with Right is 1 + 4
    // = 5, which no single side equals.
    const std::vector<std::pair<std::string, std::int64_t>> sides = {
        {"None", 0}, {"Left", 1}, {"Top", 2}, {"Right", 4}, {"Bottom", 8}};
    // None is -1 here because 0 already means Horizontal; in the side list None is 0.
    base::RegisterEnum<PScreenAlignmentType>("PModule.PScreenAlignmentType",
                                             {{"None", -1}, {"Horizontal", 0}, {"Vertical", 1}, {"Auto", 2}});
    base::RegisterEnum<PScreenAlignmentSafeArea>("PModule.PScreenAlignmentSafeArea", sides);
    base::RegisterEnum<PScreenAttachSafeArea>("PModule.PScreenAttachSafeArea", sides);
    // This enum has no None entry, so it cannot reuse the side list.
    base::RegisterEnum<PScreenAttachType>("PModule.PScreenAttachType",
                                          {{"Left", 1}, {"Top", 2}, {"Right", 4}, {"Bottom", 8}});

    using A = PScreenAlignment;
    engine::ComponentClass<A>("PModule.PScreenAlignment")
        .Base<engine::Component>()
        .Field("rect", &A::rect)
        .Field("originPos", &A::originPos)
        .Field("originSize", &A::originSize)
        .Field("originScale", &A::originScale)
        .Field("alignmentType", &A::alignmentType)
        .Field("safeArea", &A::safeArea)
        .Field("customScreenSize", &A::customScreenSize)
        .Method("AdjustAlignment", &A::AdjustAlignment);

    using T = PScreenAttach;
    engine::ComponentClass<T>("PModule.PScreenAttach")
        .Base<engine::Component>()
        .Field("rect", &T::rect)
        .Field("originPos", &T::originPos)
        .Field("attachType", &T::attachType)
        .Field("safeArea", &T::safeArea)
        .Method("AdjustAttach", &T::AdjustAttach);

    using F = PUIFollow;
    // Init is wrapped because it takes a raw node pointer while callers by name hold a reference;
    // the wrapper unwraps it.
    engine::ComponentClass<F>("PModule.PUIFollow")
        .Base<engine::Component>()
        .Property(
            "Offset", [](F& f) { return f.Offset; }, [](F& f, engine::Vector2 v) { f.Offset = v; })
        .Field("targetCanvas", &F::targetCanvas, false)
        .Field("uIRoot", &F::uIRoot, false)
        .Field("followTar", &F::followTar, false)
        .Field("worldCamera", &F::worldCamera, false)
        .Field("canvasSize", &F::canvasSize, false)
        .Method("Init", [](F& f, NodeRef target, engine::Vector2 offset) { f.Init(target.Get(), offset); })
        .Params({"target", "offset"})
        .Method("UpdatePosition", &F::UpdatePosition)
        .Method("OnCanvasSizeChanged", &F::OnCanvasSizeChanged)
        .Params({"size"});
}

}  // namespace PModule
