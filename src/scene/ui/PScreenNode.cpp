/*
 * Relays a canvas size change through the scene in a fixed order: the screen controller recomputes
 * first, the layouts under this node follow, and listeners and the notify bus hear last. Anyone
 * told of the new size therefore finds the layouts already adjusted.
 */
#include "scene/ui/PScreenNode.h"

#include <algorithm>

#include "core/NotifyKey.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "scene/screen/PScreenAlignment.h"
#include "scene/screen/PScreenAttach.h"
#include "scene/screen/PScreenCtr.h"

namespace PModule {

void PScreenNode::AddSizeListener(const base::FunctionPtr& callback) {
    if (callback) listeners_.push_back(callback);
}

bool PScreenNode::RemoveSizeListener(const base::FunctionPtr& callback) {
    auto it = std::find(listeners_.rbegin(), listeners_.rend(), callback);
    if (it == listeners_.rend()) return false;
    // Searching backwards picks the most recent registration, and next(it).base() turns the
    // reverse iterator into a forward one to the same element. From [f, g, f], removing f leaves
    // [f, g].
    listeners_.erase(std::next(it).base());
    return true;
}

void PScreenNode::AdjustLayouts() {
    engine::Node* root = GetNode();
    if (!root) return;
    // One walk over the active part of the canvas, then all alignments before all attachments.
    std::vector<std::shared_ptr<PScreenAlignment>> alignments;
    std::vector<std::shared_ptr<PScreenAttach>> attaches;
    root->Walk([&](engine::Node* n) {
        if (!n->ActiveInTree()) return false;
        for (const auto& c : n->Components()) {
            if (!c->IsLive()) continue;
            if (auto a = std::dynamic_pointer_cast<PScreenAlignment>(c))
                alignments.push_back(std::move(a));
            else if (auto t = std::dynamic_pointer_cast<PScreenAttach>(c))
                attaches.push_back(std::move(t));
        }
        return true;
    });
    for (const auto& a : alignments)
        if (a->IsLive()) a->AdjustAlignment();
    // Liveness is checked again because an earlier adjustment may have destroyed a component
    // collected during the walk.
    for (const auto& t : attaches)
        if (t->IsLive()) t->AdjustAttach();
}

void PScreenNode::OnScreenSizeChanged() {
    // Holds a reference so that a listener destroying this node cannot free it midway.
    auto self = shared_from_this();
    engine::Int2 size{0, 0};
    if (auto screen = PSltCtr::Slt<PScreenCtr>(false)) size = screen->ScreenAdjust(-1, true);
    AdjustLayouts();
    const engine::Vector2 asFloat{static_cast<float>(size.x), static_cast<float>(size.y)};
    // Iterates over a copy, since a listener may add or remove listeners while being called.
    const auto listeners = listeners_;
    const base::Value arg = base::ToValue(asFloat);
    for (const auto& fn : listeners) base::CallWith(fn, arg);
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(true))
        bus->SendNotify(NotifyKey::ui_screennode_sizechanged, base::MakeArgs({base::ToValue(size)}));
}

}  // namespace PModule
