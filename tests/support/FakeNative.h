#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Value.h"
#include "engine/object/Engine.h"

namespace test {

// Scripts the engine's native host the way a phone's native part would behave: classes whose
// methods answer the default of their kind unless told otherwise, scripted results and
// failures, answers sent back to the request's return address some frames later, and a player
// who presses a pop-up button. Every call stays recorded by the host.
class FakeNative {
public:
    static constexpr const char* kAppNode = "singleton_PModule.PAppCtr";
    static constexpr const char* kAppMethod = "ReceiveNativeMsg";

    explicit FakeNative(engine::Engine& engine);

    engine::NativeHost& Host() { return host_; }

    // A class whose methods answer false, 0 or null unless scripted.
    FakeNative& Class(const std::string& name);
    // Results of one method, one per call in order; the last one repeats.
    FakeNative& Answer(const std::string& cls, const std::string& method, std::vector<base::Value> results);
    // The method fails (the call reaches the caller as a native error).
    FakeNative& Fail(const std::string& cls, const std::string& method, std::string why);
    // Each call of the method is answered with `text` `afterFrames` frames later, sent to the
    // node and method the request names ("gameobject", "method"), else to the application
    // controller. "{notify}" in the text stands for the request's "notify" value.
    FakeNative& Reply(const std::string& cls, const std::string& method, std::string text,
                      int afterFrames = 1);
    // The player presses `button` of every pop-up shown from now on, `afterFrames` frames later.
    FakeNative& Press(int button, int afterFrames = 1);

    // A message from the native part to the application controller.
    void Send(std::string text, int afterFrames = 0);

    // The calls so far, of one class or of all.
    std::vector<engine::NativeCall> Calls(std::string_view cls = {}) const;
    // Only the arguments (empty text for a call without one) of one method's calls.
    std::vector<std::string> ArgsOf(std::string_view cls, std::string_view method) const;

private:
    struct Script {
        std::vector<base::Value> results;
        std::size_t next = 0;
        std::string fail;
        bool fails = false;
        std::vector<std::pair<std::string, int>> replies;
    };
    Script& ScriptOf(const std::string& cls, const std::string& method);

    engine::NativeHost& host_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Script>> scripts_;
};

}  // namespace test
