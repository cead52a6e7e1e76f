#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Value.h"
#include "core/NotifyKey.h"
#include "core/PAutoId.h"
#include "core/PSlt.h"

namespace PModule {

// A listener: the event name, its id, its order key and the callback, which receives the event
// name, the listener id and the sender's argument list (the same shared list, possibly null).
using NotifyCallback = std::function<void(const std::string& name, std::uint32_t id, const base::Args& args)>;

class PNotifyItem : public base::Object {
public:
    std::string name;
    std::uint32_t id = 0;
    std::uint32_t orderId = 0;
    NotifyCallback callback;

private:
    friend class PNotifyCtr;
    // Set once the listener has left its list, so a send that still holds it skips it.
    bool removed_ = false;
};

// The publish-and-subscribe bus between the controllers and the scripts. Sends are synchronous,
// on the caller's thread (the main thread), in ascending order key; errors raised by a listener
// are not caught and reach the sender.
class PNotifyCtr : public PSlt {
public:
    // Registers a listener and returns its id (999 upward), or 0 when `unique` is 1 and the name
    // already has a listener, or when the callback is empty. An `orderId` of 0 means the new id;
    // `unique` 2 removes the name's listeners first.
    std::uint32_t AddNotify(const std::string& name, NotifyCallback callback, std::uint32_t orderId = 0,
                            int unique = 0);
    // The script form: the function is called with three arguments, the event name, the listener
    // id and the argument list itself (null when the sender passed none), so that it can write
    // answers into the list.
    std::uint32_t AddNotify(const std::string& name, base::FunctionPtr callback, std::uint32_t orderId = 0,
                            int unique = 0);

    // Calls the listeners registered when the send starts, skipping those removed meanwhile.
    void SendNotify(const std::string& name, const base::Args& args = nullptr);
    void SendNotifyByArgs(const std::string& name, const base::Args& args) { SendNotify(name, args); }

    bool RemoveNotify(std::uint32_t id);
    bool RemoveNotifyByName(const std::string& name);
    // Forgets every list; a send in progress goes on with the list it holds.
    void RemoveNotifyAll();
    bool IsExistNotify(std::uint32_t id) const;
    // Listeners registered now, of every name.
    std::size_t ListenerCount() const { return idIndex_.size(); }

    void OnDestroySlt() override;

    static void RegisterTypes();

private:
    using ItemList = std::vector<std::shared_ptr<PNotifyItem>>;

    PAutoId ids_{999, 0xFFFFFFFEu};
    // Lists are shared so that a send keeps walking its list after the bus has forgotten it.
    std::unordered_map<std::string, std::shared_ptr<ItemList>> lists_;
    std::unordered_map<std::uint32_t, std::string> idIndex_;
};

// Registers the event bus, the time controller and the general helpers with the type registry.
void RegisterBusTimeUtilTypes();

}  // namespace PModule
