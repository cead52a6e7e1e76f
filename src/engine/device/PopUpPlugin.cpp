#include "engine/device/PopUpPlugin.h"

#include <algorithm>

namespace engine {

int PopUpPlugin::Show(PopUp popUp, Answer answer) {
    std::lock_guard lock(mu_);
    popUp.id = nextId_++;
    const int id = popUp.id;
    Open o{std::move(popUp), std::move(answer), -1, autoButton_};
    if (autoButton_ >= 0) o.autoDue = frames_ + std::max(0, autoFrames_);
    open_.push_back(std::move(o));
    return id;
}

std::vector<PopUp> PopUpPlugin::Showing() const {
    std::lock_guard lock(mu_);
    std::vector<PopUp> out;
    out.reserve(open_.size());
    for (const Open& o : open_) out.push_back(o.popUp);
    return out;
}

bool PopUpPlugin::PressLocked(std::size_t index, int button) {
    Open& o = open_[index];
    if (button < 0 || static_cast<std::size_t>(button) >= o.popUp.buttons.size()) return false;
    if (o.popUp.kind == PopUpKind::RateUs && button == 0) urls_.Open(o.popUp.link);
    pressed_.push_back({std::move(o.answer), button});
    open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool PopUpPlugin::Press(int id, int button) {
    std::lock_guard lock(mu_);
    for (std::size_t i = 0; i < open_.size(); ++i)
        if (open_[i].popUp.id == id) return PressLocked(i, button);
    return false;
}

void PopUpPlugin::AutoPress(int button, int afterFrames) {
    std::lock_guard lock(mu_);
    autoButton_ = button;
    autoFrames_ = afterFrames;
}

std::pair<int, int> PopUpPlugin::AutoPressing() const {
    std::lock_guard lock(mu_);
    return {autoButton_, autoFrames_};
}

void PopUpPlugin::Deliver() {
    std::vector<Pressed> ready;
    {
        std::lock_guard lock(mu_);
        ++frames_;
        for (std::size_t i = 0; i < open_.size();) {
            const Open& o = open_[i];
            if (o.autoDue < 0 || o.autoDue >= frames_ || o.popUp.buttons.empty()) {
                ++i;
                continue;
            }
            const int last = static_cast<int>(o.popUp.buttons.size()) - 1;
            PressLocked(i, std::min(o.autoButton, last));
        }
        ready.swap(pressed_);
    }
    for (Pressed& p : ready)
        if (p.answer) p.answer(p.button);
}

}  // namespace engine
