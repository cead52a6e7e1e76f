/*
 * Makes three UI components and two enums known to the script side, each enum just before the
 * component it goes with. A component is described by a builder that ties script names to C++
 * members, so a script reads the same fields and calls the same methods as C++ code does. The
 * whole registration runs once, whatever the number of calls.
 */
#include "scene/ui/UiFitTypes.h"

#include "engine/object/TypeBinding.h"
#include "scene/ui/PLodFilter.h"
#include "scene/ui/PUITimer.h"
#include "scene/ui/UIAdjustSize.h"

namespace PModule {

void RegisterUiFitTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using NodeRef = engine::Ref<engine::Node>;

    using U = UIAdjustSize;
    // The strings are the names scripts use, so a member renamed in C++ has to keep its string
    // here.
    engine::ComponentClass<U>("PModule.UIAdjustSize")
        .Base<engine::Component>()
        .Field("m_MaxWidth", &U::m_MaxWidth)
        .Field("m_MaxHeight", &U::m_MaxHeight)
        .Field("m_FontSizeMin", &U::m_FontSizeMin)
        .Field("originScale", &U::originScale, false)
        .Field("rect", &U::rect, false)
        .Field("widthAtMinFont", &U::widthAtMinFont, false)
        .Field("fitter", &U::fitter, false)
        .Field("minFontScale", &U::minFontScale, false)
        .Method("SetFontSizeMin", &U::SetFontSizeMin)
        .Params({"s"})
        .Method("ResetFontSizeMin", &U::ResetFontSizeMin)
        .Method("FitBoth", &U::FitBoth)
        .Method("FitWidth", &U::FitWidth)
        .Method("FitHeight", &U::FitHeight);

    // The names and numbers are written out rather than read from the C++ enum, so a change to
    // TimerType has to be repeated here.
    base::RegisterEnum<TimerType>("PModule.TimerType", {{"CountDown", 0}, {"Timing", 1}});
    using T = PUITimer;
    engine::ComponentClass<T>("PModule.PUITimer")
        .Base<engine::Component>()
        .Field("linkText", &T::linkText)
        .Field("timerType", &T::timerType)
        .Field("autoLink", &T::autoLink)
        .Field("endTs", &T::endTs)
        .Field("beginTs", &T::beginTs)
        .Static("FormatSeconds", &T::FormatSeconds)
        .Params({"t"});

    // Each level is one bit, LODn being 1 shifted left by n - 1, so LOD4 is 8 and several levels
    // fit in one mask: LOD1 with LOD3 is 1 + 4 = 5.
    base::RegisterEnum<LodLayer>("PModule.LodLayer", {{"NONE", 0},
                                                      {"LOD1", 1},
                                                      {"LOD2", 2},
                                                      {"LOD3", 4},
                                                      {"LOD4", 8},
                                                      {"LOD5", 16},
                                                      {"LOD6", 32},
                                                      {"LOD7", 64},
                                                      {"LOD8", 128},
                                                      {"LOD9", 256},
                                                      {"LOD10", 512}});
    using L = PLodFilter;
    // Reading onLodChange gives a copy of the function list and assigning it replaces the whole
    // list, so a script that adds a function has to read, append and write back. LayerShown and
    // LayerHidden have a getter alone, so this binding offers no way to assign them.
    engine::ComponentClass<L>("PModule.PLodFilter")
        .Base<engine::Component>()
        .StaticProperty(
            "onLodChange", [] { return PLodFilter::onLodChange(); },
            [](std::vector<base::FunctionPtr> v) { PLodFilter::onLodChange() = std::move(v); })
        .StaticProperty("LayerShown", [] { return PLodFilter::LayerShown; })
        .StaticProperty("LayerHidden", [] { return PLodFilter::LayerHidden; })
        .Field("lodLayer", &L::lodLayer)
        .Field("currentLayer", &L::currentLayer, false)
        .Method("OnLodChange", &L::OnLodChange)
        .Params({"mask"})
        .Method("SetLayerRecursive", [](L& l, NodeRef node, int layer,
                                        bool isRoot) { l.SetLayerRecursive(node.Get(), layer, isRoot); })
        .Params({"node", "layer", "isRoot"});
}

}  // namespace PModule
