#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"
#include "engine/device/NativeHost.h"

namespace PModule {

// A handle on one class of the phone's native part, through which its static methods are called
// by name. The methods take no argument or one text; a failing call (no such class or method, a
// method that fails, an answer of another kind) throws engine::NativeError to the caller.
class NativeStaticClass : public base::Object {
public:
    // Opens the class on the current engine's native host.
    explicit NativeStaticClass(std::string javaClass);

    const std::string& ClassName() const { return ref_.name; }

    void CallStatic(const std::string& methodName, const base::List& args = {});
    // T is bool, std::int32_t or std::optional<std::string> (a text, or null).
    template <class T>
    T CallStatic(const std::string& methodName, const base::List& args = {});

    // The handle a bridge class shares between all its uses: made on the first use in a run (the
    // life of one engine) and kept for the rest of it.
    static NativeStaticClass& Shared(std::shared_ptr<NativeStaticClass>& slot, const char* javaClass);

    static void RegisterTypes();

private:
    base::Value Call(const std::string& methodName, const base::List& args, engine::NativeReturn ret);

    engine::NativeClassRef ref_;
};

template <>
bool NativeStaticClass::CallStatic<bool>(const std::string& methodName, const base::List& args);
template <>
std::int32_t NativeStaticClass::CallStatic<std::int32_t>(const std::string& methodName,
                                                         const base::List& args);
template <>
std::optional<std::string> NativeStaticClass::CallStatic<std::optional<std::string>>(
    const std::string& methodName, const base::List& args);

// The handle of a bridge class (Bridge::kJavaClass names its native class).
template <class Bridge>
NativeStaticClass& JavaOf() {
    static std::shared_ptr<NativeStaticClass> slot;
    return NativeStaticClass::Shared(slot, Bridge::kJavaClass);
}

}  // namespace PModule
