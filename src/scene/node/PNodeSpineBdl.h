#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/PAutoId.h"
#include "engine/anim/Skeleton.h"
#include "engine/object/Component.h"

namespace PModule {

// The skeleton registry of one node: every callback attached to the animation state of the
// node's skeleton, by id, so that one can be detached by id, all of one kind at once, and all of
// them when the node's bundle goes. Owned by the node's PNodeBdl.
class PNodeSpineBdl : public base::Object {
public:
    using EntryCb = std::function<void(engine::SkeletonEntryPtr)>;
    using EventCb = std::function<void(engine::SkeletonEntryPtr, engine::SkeletonEvent)>;

    // `anim` is the node's world or UI skeleton; its animation state is taken now.
    explicit PNodeSpineBdl(const std::shared_ptr<engine::Component>& anim);

    PAutoId idGen{1, 0xFFFFFFFEu};
    engine::Ref<engine::Component> animComponent;  // empty after DestroyBdl
    engine::SkeletonStatePtr animState;

    std::uint32_t GetId();
    // Files `d` under the notification name and attaches it ("Start", "Interrupt", "End",
    // "Dispose", "Complete"; another name is filed but never called). False after DestroyBdl
    // and for an id already filed under that name.
    bool AddCallback(std::uint32_t id, const std::string& callbackName, EntryCb d);
    // Files `d` under the event name and attaches it to the state's user events.
    bool AddCallbackEvt(std::uint32_t id, const std::string& eventName, EventCb d);
    bool RemoveCallback(std::uint32_t id);
    bool RemoveCallbackEvt(std::uint32_t id);
    // Detaches every handler of that notification, the registry's and any other's; false when
    // the registry never filed that name, or the notification had no handler.
    bool RemoveCallbackAll(const std::string& callbackName);
    // Detaches the registry's callbacks of that event name only.
    bool RemoveCallbackAllEvt(const std::string& eventName);
    void DestroyBdl();

    bool IsDestroyed() const { return !animComponent.Shared(); }
    // Callbacks filed under a name (0 when none), for inspection.
    std::size_t Filed(const std::string& name) const;

private:
    template <class Cb>
    struct Filed_ {
        Cb cb;
        std::uint32_t handle = 0;  // the handler's id on the state's notification; 0 when unattached
    };
    template <class Cb>
    using Tables = std::vector<std::pair<std::string, std::map<std::uint32_t, Filed_<Cb>>>>;

    template <class Cb>
    static std::map<std::uint32_t, Filed_<Cb>>* TableOf(Tables<Cb>& t, const std::string& name, bool make);
    engine::Signal<engine::SkeletonEntryPtr>* Notification(const std::string& name) const;

    std::unique_ptr<Tables<EntryCb>> callbacks;
    std::unique_ptr<Tables<EventCb>> eventCallbacks;
};

}  // namespace PModule
