#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "engine/device/NativeMessages.h"
#include "engine/device/PopUpPlugin.h"
#include "engine/device/UrlOpener.h"

namespace engine {

// A native call that could not be made: an unknown class or method, a failing method, an
// argument the native part does not take or a result of the wrong kind.
class NativeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the caller of a static method expects back.
enum class NativeReturn : std::uint8_t { Nothing, Bool, Int, Text };

// One static call as the native part received it.
struct NativeCall {
    std::string className;
    std::string method;
    std::vector<std::string> args;  // none or one text
    NativeReturn ret = NativeReturn::Nothing;

    // The only argument, or an empty text when there was none.
    const std::string& Arg() const;
};

// A handle on one native class, from NativeHost::OpenClass.
struct NativeClassRef {
    std::string name;
    std::uint64_t host = 0;  // the serial of the host that opened it
};

// The phone's native part, in process: named classes whose static methods take no argument or
// one text and answer nothing, a bool, a 32-bit integer, a text or null; the queue through which
// it answers named nodes later; its pop-up plug-in and its URL opener. The methods are handlers
// that a deployment (the player's phone) or a test installs. Calls are made on the main thread;
// messages, pop-up presses and URLs may come from any thread.
class NativeHost {
public:
    using Method = std::function<base::Value(const NativeCall& call)>;

    NativeHost();
    NativeHost(const NativeHost&) = delete;
    NativeHost& operator=(const NativeHost&) = delete;

    // Unique per host in a process, so a handle from an earlier run is told apart.
    std::uint64_t Serial() const { return serial_; }

    // A class of the native part, without methods yet.
    void DefineClass(const std::string& name);
    // A method of a class (defining the class when needed); replaces an earlier handler.
    void DefineMethod(const std::string& className, const std::string& method, Method fn);
    // Answers every method of the class that has no handler of its own.
    void DefineFallback(const std::string& className, Method fn);
    bool HasClass(std::string_view name) const;

    // Throws NativeError when the native part has no such class.
    NativeClassRef OpenClass(std::string_view name);
    // Calls a static method of an opened class. Throws NativeError for an unknown method, a
    // handler that fails, more than one argument, or an answer of another kind than `ret` (a
    // text query may answer null).
    base::Value CallStatic(const NativeClassRef& cls, std::string_view method, std::vector<std::string> args,
                           NativeReturn ret);

    // The calls so far, oldest first; only the latest `CallRecordCap()` are kept.
    const std::deque<NativeCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    static constexpr std::size_t CallRecordCap() { return 4096; }
    // How often a class was opened.
    int OpenCount(std::string_view name) const;

    // Nothing, false, 0 or null text: what an answer of that kind is when nobody says otherwise.
    static base::Value DefaultAnswer(NativeReturn ret);

    NativeMessages& Messages() { return messages_; }
    PopUpPlugin& PopUps() { return popUps_; }
    UrlOpener& Urls() { return urls_; }

private:
    struct Class {
        std::map<std::string, Method, std::less<>> methods;
        Method fallback;
        int opened = 0;
    };

    std::uint64_t serial_;
    std::map<std::string, Class, std::less<>> classes_;
    std::deque<NativeCall> calls_;
    NativeMessages messages_;
    PopUpPlugin popUps_;
    UrlOpener urls_;
};

}  // namespace engine
