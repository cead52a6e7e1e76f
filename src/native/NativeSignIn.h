#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Value.h"
#include "native/NativeRequest.h"

namespace PModule {

class NativeStaticClass;

// The callback a sign-in request leaves behind, called with the answer object.
using SignInCb = std::function<void(const base::Value& answer)>;

// One listened-for answer of a sign-in bridge: its event, its log line and the slot it empties
// (null: the answer is only logged).
struct SignInAnswer {
    const char* event;
    const char* logLine;
    SignInCb* slot;
};

// A sign-in request: logs its line (when it has one), leaves the callback in its slot (replacing
// a waiting one, also with an empty callback) and calls the native method with the request.
void AskSignIn(NativeStaticClass& java, const char* logLine, SignInCb& slot, SignInCb callback,
               const char* method, NativeRequest request);

// Registers one listener per answer on the event bus, in order. The listeners hold the bridge
// weakly: one left behind on the bus by a destroyed bridge does nothing.
void ListenSignInAnswers(const std::shared_ptr<base::Object>& bridge, std::vector<SignInAnswer> answers);

}  // namespace PModule
