/*
 * Files skeleton animation callbacks under a name and an id, and connects them to the signals of
 * the animation state. Entry callbacks go to the signal their name selects, while event callbacks
 * all share one signal. The handle a signal returns is stored beside the callback, so removal by
 * id can disconnect exactly that one. DestroyBdl clears the signals first and then drops the
 * tables.
 */
#include "scene/node/PNodeSpineBdl.h"

#include <array>
#include <string_view>

namespace PModule {

namespace {

using engine::SkeletonNotification;

constexpr std::array<std::pair<std::string_view, SkeletonNotification>, 5> kNames = {{
    {"Start", SkeletonNotification::Start},
    {"Interrupt", SkeletonNotification::Interrupt},
    {"End", SkeletonNotification::End},
    {"Dispose", SkeletonNotification::Dispose},
    {"Complete", SkeletonNotification::Complete},
}};

}  // namespace

PNodeSpineBdl::PNodeSpineBdl(const std::shared_ptr<engine::Component>& anim)
    : animComponent(anim),
      callbacks(std::make_unique<Tables<EntryCb>>()),
      eventCallbacks(std::make_unique<Tables<EventCb>>()) {
    // For a null component or one that is not an animated skeleton the state stays null; callbacks
    // can still be filed then, but are connected to nothing.
    if (auto* s = dynamic_cast<engine::AnimatedSkeleton*>(anim.get())) animState = s->AnimationState();
}

std::uint32_t PNodeSpineBdl::GetId() {
    return idGen.AutoId();
}

template <class Cb>
std::map<std::uint32_t, PNodeSpineBdl::Filed_<Cb>>* PNodeSpineBdl::TableOf(Tables<Cb>& t,
                                                                           const std::string& name,
                                                                           bool make) {
    // A linear search in order of creation. A table emptied by a removal stays in the list, so its
    // name keeps its place.
    for (auto& [n, table] : t)
        if (n == name) return &table;
    if (!make) return nullptr;
    t.emplace_back(name, std::map<std::uint32_t, Filed_<Cb>>{});
    return &t.back().second;
}

engine::Signal<engine::SkeletonEntryPtr>* PNodeSpineBdl::Notification(const std::string& name) const {
    if (!animState) return nullptr;
    // The match is exact, case included: "Complete" finds a signal, "complete" gives null.
    for (const auto& [n, kind] : kNames)
        if (n == name) return &animState->On(kind);
    return nullptr;
}

bool PNodeSpineBdl::AddCallback(std::uint32_t id, const std::string& callbackName, EntryCb d) {
    if (IsDestroyed()) return false;
    auto* table = TableOf(*callbacks, callbackName, true);
    // Ids are checked within one name only, so id 7 may stand under both "Start" and "End", but a
    // second 7 under "Start" is refused.
    if (table->count(id)) return false;
    Filed_<EntryCb> f{std::move(d), 0};
    // A name without a signal keeps handle 0: the callback is filed and true is returned, yet
    // nothing will call it.
    if (auto* n = Notification(callbackName)) f.handle = n->Add(f.cb);
    table->emplace(id, std::move(f));
    return true;
}

bool PNodeSpineBdl::AddCallbackEvt(std::uint32_t id, const std::string& eventName, EventCb d) {
    if (IsDestroyed()) return false;
    auto* table = TableOf(*eventCallbacks, eventName, true);
    if (table->count(id)) return false;
    Filed_<EventCb> f{std::move(d), 0};
    // The event name serves only as the filing key here; callbacks of all names are connected to
    // the same signal.
    if (animState) f.handle = animState->OnEvent().Add(f.cb);
    table->emplace(id, std::move(f));
    return true;
}

bool PNodeSpineBdl::RemoveCallback(std::uint32_t id) {
    if (IsDestroyed()) return false;
    for (auto& [name, table] : *callbacks) {
        auto it = table.find(id);
        if (it == table.end()) continue;
        // Read before the erase, which destroys the entry holding it.
        const std::uint32_t handle = it->second.handle;
        table.erase(it);
        if (auto* n = Notification(name); n && handle) n->Remove(handle);
        // Stops at the first table holding the id. With 7 under "Start" and then "End", one call
        // removes the "Start" entry and a second call the other.
        return true;
    }
    return false;
}

bool PNodeSpineBdl::RemoveCallbackEvt(std::uint32_t id) {
    if (IsDestroyed()) return false;
    for (auto& [name, table] : *eventCallbacks) {
        auto it = table.find(id);
        if (it == table.end()) continue;
        const std::uint32_t handle = it->second.handle;
        table.erase(it);
        if (animState && handle) animState->OnEvent().Remove(handle);
        return true;
    }
    return false;
}

bool PNodeSpineBdl::RemoveCallbackAll(const std::string& callbackName) {
    if (!callbacks) return false;
    auto* table = TableOf(*callbacks, callbackName, false);
    if (!table) return false;
    table->clear();
    auto* n = Notification(callbackName);
    // The table is already emptied here, so false can also mean that the name has no signal or
    // that nothing was connected to it.
    if (!n || n->Size() == 0) return false;
    // Drops every listener of this signal, including those added to it elsewhere.
    n->Clear();
    return true;
}

bool PNodeSpineBdl::RemoveCallbackAllEvt(const std::string& eventName) {
    if (!eventCallbacks) return false;
    auto* table = TableOf(*eventCallbacks, eventName, false);
    if (!table) return false;
    // Disconnects one handle at a time, because clearing the shared signal would also cut off
    // callbacks filed under other event names.
    if (animState)
        for (const auto& [id, f] : *table)
            if (f.handle) animState->OnEvent().Remove(f.handle);
    table->clear();
    return true;
}

void PNodeSpineBdl::DestroyBdl() {
    if (IsDestroyed()) return;
    // Has to come before the resets: the names come from the tables, and Notification needs the
    // animation state.
    for (const auto& [name, table] : *callbacks)
        if (auto* n = Notification(name)) n->Clear();
    if (animState) animState->OnEvent().Clear();
    animComponent.Reset();
    animState.reset();
    callbacks.reset();
    eventCallbacks.reset();
}

// Adds up both kinds: two entry callbacks and one event callback under the same name give 3. After
// DestroyBdl the result is 0.
std::size_t PNodeSpineBdl::Filed(const std::string& name) const {
    std::size_t n = 0;
    if (callbacks)
        for (const auto& [k, t] : *callbacks)
            if (k == name) n += t.size();
    if (eventCallbacks)
        for (const auto& [k, t] : *eventCallbacks)
            if (k == name) n += t.size();
    return n;
}

}  // namespace PModule
