/*
 * Plays or stops a sound effect, either at start or when the control on the same node is used.
 * Start picks the mode from opType: 2 stops, 1 plays, and other values attach a listener that
 * leads to Play. Play and Stop act at once or go through Delay, which records the scheduled ids in
 * pending_. OnDestroy cancels those ids and removes the listener.
 */
#include "scene/ui/widgets/PButtonClick.h"

#include "base/Bind.h"
#include "core/PCoroutineCtr.h"
#include "core/PSltCtr.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "scene/anim/PAudioCtr.h"

namespace PModule {

void PButtonClick::Start() {
    if (!clickItem) clickItem = std::make_shared<PButtonClickItem>();
    if (opType == 2) return Stop();
    if (opType == 1) return Play();
    // Filled in just for the listening mode. The start-time modes keep an empty name, which
    // StopNow needs in order to fall back to the audio key.
    if (clickItem->fileName.empty()) clickItem->fileName = kDefaultFile;
    engine::Node* node = GetNode();
    if (!node) return;
    // The first of a button, a toggle and a drop-down on the node is heard.
    std::weak_ptr<PButtonClick> weak = std::static_pointer_cast<PButtonClick>(shared_from_this());
    // The listeners hold a weak pointer, so the control's event does not keep this component
    // alive.
    if (auto button = node->GetComponent<engine::Button>()) {
        listenerId_ = button->OnClick().Add([weak] {
            if (auto c = weak.lock(); c && c->IsLive()) c->ButtonClick();
        });
    } else if (auto toggle = node->GetComponent<engine::Toggle>()) {
        listenerId_ = toggle->ValueChanged().Add([weak](bool on) {
            if (auto c = weak.lock(); c && c->IsLive()) c->ToggleChanged(on);
        });
    } else if (auto dropdown = node->GetComponent<engine::Dropdown>()) {
        listenerId_ = dropdown->ValueChanged().Add([weak](int i) {
            if (auto c = weak.lock(); c && c->IsLive()) c->DropdownChanged(i);
        });
    }
}

void PButtonClick::ButtonClick() {
    Play();
}

void PButtonClick::ToggleChanged(bool) {
    Play();
}

void PButtonClick::DropdownChanged(int) {
    Play();
}

void PButtonClick::Play() {
    // A delay of 0 or less runs at once, within the same call.
    if (clickItem && clickItem->delay > 0)
        scheduleId_ = Delay(&PButtonClick::PlayNow);
    else
        PlayNow();
}

void PButtonClick::Stop() {
    if (clickItem && clickItem->delay > 0)
        scheduleId_ = Delay(&PButtonClick::StopNow);
    else
        StopNow();
}

void PButtonClick::PlayNow() {
    auto audio = PSltCtr::Slt<PAudioCtr>(true);
    if (!audio || !clickItem) return;
    // Stopping the file's running effect first keeps repeated clicks from overlapping.
    if (clickItem->unique) audio->StopEffByFileName(clickItem->fileName);
    audio->PlayEff(clickItem->audioKey, clickItem->fileName, clickItem->loop, 1, 1, nullptr, 0, 0);
}

void PButtonClick::StopNow() {
    auto audio = PSltCtr::Slt<PAudioCtr>(true);
    if (!audio || !clickItem) return;
    // The file name wins over the audio key; with both empty nothing is stopped.
    if (!clickItem->fileName.empty())
        audio->StopEffByFileName(clickItem->fileName);
    else if (!clickItem->audioKey.empty())
        audio->StopEffsByAudioKey(clickItem->audioKey);
}

// Runs the action once after the delay and returns its id, or 0 if nothing was scheduled. Both
// callers test clickItem first, as it is read here without a check. Clicks may come faster than
// the delay: with a delay of 0.5, clicks at 0 and 0.2 leave two ids in pending_, while scheduleId_
// holds the newer.
std::uint32_t PButtonClick::Delay(void (PButtonClick::*action)()) {
    auto co = PSltCtr::Slt<PCoroutineCtr>(true);
    if (!co) return 0;
    std::weak_ptr<PButtonClick> weak = std::static_pointer_cast<PButtonClick>(shared_from_this());
    const std::uint32_t id = co->ScheduleOnce(
        clickItem->delay,
        [weak, action](std::uint32_t done) {
            auto self = weak.lock();
            if (!self || !self->IsLive()) return;
            self->pending_.erase(done);
            // An older delay that ends must not wipe the id of a newer one still waiting.
            if (self->scheduleId_ == done) self->scheduleId_ = 0;
            ((*self).*action)();
        },
        0, nullptr);
    if (id) pending_.insert(id);
    return id;
}

void PButtonClick::OnDestroy() {
    // Every pending delay goes, not only the newest.
    if (auto co = PSltCtr::Slt<PCoroutineCtr>(false))
        for (std::uint32_t id : pending_) co->Unschedule(id, true);
    pending_.clear();
    scheduleId_ = 0;
    if (engine::Node* node = GetNode(); node && listenerId_) {
        // The controls are looked up in the same order as in Start, so the id goes back to the
        // kind of event that issued it.
        if (auto button = node->GetComponent<engine::Button>())
            button->OnClick().Remove(listenerId_);
        else if (auto toggle = node->GetComponent<engine::Toggle>())
            toggle->ValueChanged().Remove(listenerId_);
        else if (auto dropdown = node->GetComponent<engine::Dropdown>())
            dropdown->ValueChanged().Remove(listenerId_);
    }
    listenerId_ = 0;
}

void RegisterPButtonClickTypes() {
    using I = PButtonClickItem;
    base::ClassBuilder<I>("PModule.PButtonClickItem", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("fileName", &I::fileName)
        .Field("unique", &I::unique)
        .Field("audioKey", &I::audioKey)
        .Field("loop", &I::loop)
        .Field("delay", &I::delay);
    using C = PButtonClick;
    engine::ComponentClass<C>("PModule.PButtonClick")
        .Base<engine::Component>()
        .Field("clickItem", &C::clickItem)
        .Field("opType", &C::opType)
        .Method("ButtonClick", &C::ButtonClick)
        .Method("ToggleChanged", &C::ToggleChanged)
        .Params({"value"})
        .Method("DropdownChanged", &C::DropdownChanged)
        .Params({"index"});
}

}  // namespace PModule
