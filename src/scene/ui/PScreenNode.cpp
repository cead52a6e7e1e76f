#include "scene/ui/PScreenNode.h"

#include <algorithm>

#include "core/NotifyKey.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/object/TypeBinding.h"
#include "scene/screen/PScreenCtr.h"

namespace PModule {

void PScreenNode::AddSizeListener(const base::FunctionPtr& callback) {
    if (callback) listeners_.push_back(callback);
}

bool PScreenNode::RemoveSizeListener(const base::FunctionPtr& callback) {
    auto it = std::find(listeners_.rbegin(), listeners_.rend(), callback);
    if (it == listeners_.rend()) return false;
    listeners_.erase(std::next(it).base());
    return true;
}

void PScreenNode::OnScreenSizeChanged() {
    auto self = shared_from_this();
    engine::Int2 size{0, 0};
    if (auto screen = PSltCtr::Slt<PScreenCtr>(false)) size = screen->ScreenAdjust(-1, true);
    const engine::Vector2 asFloat{static_cast<float>(size.x), static_cast<float>(size.y)};
    const auto listeners = listeners_;
    const base::Value arg = base::ToValue(asFloat);
    for (const auto& fn : listeners) base::CallWith(fn, arg);
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(true))
        bus->SendNotify(NotifyKey::ui_screennode_sizechanged, base::MakeArgs({base::ToValue(size)}));
}

}  // namespace PModule
