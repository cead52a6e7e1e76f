/*
 * Runs the policy consent box. Awake wires the two answer buttons, the row of age buttons and the
 * underlined text, and Start wires the links inside the text. Both kinds of link end in OpenPage,
 * which takes the address from the engine's settings. The chosen age lives in ageIndex, which the
 * age buttons write and the accept button reads.
 */
#include "scene/ui/Bp_policy_inner.h"

#include "core/EngineExt.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/UnderLineText2.h"

namespace PModule {

namespace {

constexpr const char* kPanel = "Bp_policy_inner";

// Having no engine, no settings, no such entry or an entry that is not text all give an empty
// string, so callers have one case to test.
std::string Setting(const char* name) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    const base::Value* v = e && e->Settings() ? e->Settings()->Find(name) : nullptr;
    return v && v->IsString() ? v->AsString() : std::string();
}

// If either node is absent or no longer live, the marker stays where it is.
void MoveMarker(engine::Node* marker, engine::Node* onto) {
    if (marker && marker->IsLive() && onto && onto->IsLive()) marker->SetPosition(onto->GetPosition());
}

}  // namespace

// An empty callback is ignored and the earlier one stays, so this method cannot clear it.
void Bp_policy_inner::SetEndCallback(EndCb callback) {
    if (callback) endCallback = std::move(callback);
}

bool Bp_policy_inner::OpenPage(int link) {
    // Any number but 0 and 1 gives a null name, and the next line turns that into false.
    const char* setting = link == 0 ? "privacyPolicyUrl" : link == 1 ? "termsOfServiceUrl" : nullptr;
    if (!setting) return false;
    const std::string url = Setting(setting);
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (url.empty() || !e) return false;
    e->Native().Urls().Open(url);
    return true;
}

void Bp_policy_inner::Awake() {
    engine::Node* root = GetNode();
    auto self = engine::Ref<Bp_policy_inner>(SharedAs<Bp_policy_inner>());
    PUICtr::BindEventTriggerByName(
        root, "Button_1",
        [self](engine::Ref<engine::Node>) {
            // The panel is closed before the callback runs, so a callback that opens another panel
            // does so after this one was told to go.
            if (auto pnl = PSltCtr::Slt<PPnlCtr>(false)) pnl->PanelOffByName(kPanel, true, 0);
            if (auto* p = self.Raw(); p && p->endCallback) p->endCallback(1, p->ageIndex);
        },
        4);
    PUICtr::BindEventTriggerByName(
        root, "Button_0",
        [](engine::Ref<engine::Node>) {
            // Declining does not call endCallback; the application just quits.
            if (auto pnl = PSltCtr::Slt<PPnlCtr>(false)) pnl->PanelOffByName(kPanel, true, 0);
            PSys::Quit();
        },
        4);
    // Resets the choice to the third entry, as children count from 0. With fewer than three age
    // buttons the marker is not moved, yet ageIndex is still 2.
    ageIndex = 2;
    engine::Node* marker = EngineExt::GetNodeFromChild(root, "Chosen");
    engine::Node* ages = EngineExt::GetNodeFromChild(root, "Node_AgeBtn");
    auto markerRef = engine::Ref<engine::Node>::FromRaw(marker);
    if (ages) {
        const auto children = ages->Children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            engine::Node* button = children[i].get();
            if (static_cast<int>(i) == ageIndex) MoveMarker(marker, button);
            // Copied into the closure, so each button keeps its own number after the loop has
            // moved on.
            const int index = static_cast<int>(i);
            PUICtr::BindBtn(button, [self, markerRef, index](engine::Ref<engine::Node> pressed) {
                MoveMarker(markerRef.Get(), pressed.Get());
                if (auto* p = self.Get()) p->ageIndex = index;
            });
        }
    }
    // These ranges count from 1 and OpenPage from 0: range 1 opens link 0, the privacy policy, and
    // range 2 opens link 1, the terms.
    if (auto u = EngineExt::GetCpnt<UnderLineText2>(root, "Text_Content"))
        u->BindBtnCallback([](int range) { OpenPage(range - 1); });
}

void Bp_policy_inner::Start() {
    // Here the index already counts from 0 and is passed on unshifted.
    PUICtr::TextTmpBindLink(GetNode(), "Text_Content", [](int index, std::string) { OpenPage(index); });
}

void Bp_policy_inner::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using B = Bp_policy_inner;
    engine::ComponentClass<B>("PModule.Bp_policy_inner")
        .Base<engine::Component>()
        .Field("endCallback", &B::endCallback)
        .Field("ageIndex", &B::ageIndex)
        .Method("SetEndCallback", &B::SetEndCallback)
        .Params({"callback"});
}

}  // namespace PModule
