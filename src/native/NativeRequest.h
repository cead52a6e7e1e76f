#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "base/Value.h"

namespace PModule {

// Where the native part sends its answers: the application controller's node and method.
inline constexpr const char* kNativeAnswerNode = "singleton_PModule.PAppCtr";
inline constexpr const char* kNativeAnswerMethod = "ReceiveNativeMsg";

// The one text argument of a bridge call: a JSON object of texts, written compactly with its keys
// in the order they were added. Values that are JSON themselves travel as strings.
class NativeRequest {
public:
    // A request whose answer comes later: it begins with the return address ("gameobject" and
    // "method"); the event names follow as the bridge adds them.
    static NativeRequest Answered();

    NativeRequest& Add(std::string_view key, std::string_view value) &;
    NativeRequest&& Add(std::string_view key, std::string_view value) && {
        return std::move(Add(key, value));
    }
    const std::string& Text();
    // As the single argument of a call.
    base::List Arg() { return {base::Value(Text())}; }

private:
    std::string text_ = "{";
    bool closed_ = false;
};

}  // namespace PModule
