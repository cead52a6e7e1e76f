/*
 * Keeps named classes of handlers and dispatches static calls to them. OpenClass gives out a
 * handle with the class name and this host's serial; CallStatic checks that handle, records the
 * call, picks a handler and checks the kind of its answer. Refused calls and handler failures
 * derived from std::exception reach the caller as NativeError.
 */
#include "engine/device/NativeHost.h"

#include <atomic>

namespace engine {

namespace {

std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    // The first serial is 1, so a default NativeClassRef, whose host is 0, matches no host.
    return ++serial;
}

const char* KindText(NativeReturn r) {
    switch (r) {
        case NativeReturn::Bool:
            return "a boolean";
        case NativeReturn::Int:
            return "an integer";
        case NativeReturn::Text:
            return "a text";
        default:
            return "nothing";
    }
}

bool Fits(const base::Value& v, NativeReturn r) {
    switch (r) {
        case NativeReturn::Nothing:
            return true;
        case NativeReturn::Bool:
            return v.IsBool();
        case NativeReturn::Int:
            return v.IsInt();
        case NativeReturn::Text:
            return v.IsString() || v.IsNull();
    }
    return false;
}

}  // namespace

const std::string& NativeCall::Arg() const {
    // Static, so that the returned reference outlives the call.
    static const std::string kNone;
    return args.empty() ? kNone : args.front();
}

NativeHost::NativeHost() : serial_(NextSerial()), popUps_(urls_) {}

void NativeHost::DefineClass(const std::string& name) {
    // A class that is already defined keeps its methods, fallback and open count.
    classes_.try_emplace(name);
}

void NativeHost::DefineMethod(const std::string& className, const std::string& method, Method fn) {
    classes_[className].methods[method] = std::move(fn);
}

void NativeHost::DefineFallback(const std::string& className, Method fn) {
    classes_[className].fallback = std::move(fn);
}

bool NativeHost::HasClass(std::string_view name) const {
    return classes_.find(name) != classes_.end();
}

NativeClassRef NativeHost::OpenClass(std::string_view name) {
    auto it = classes_.find(name);
    if (it == classes_.end()) throw NativeError("no native class " + std::string(name));
    ++it->second.opened;
    return {std::string(name), serial_};
}

int NativeHost::OpenCount(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? 0 : it->second.opened;
}

base::Value NativeHost::DefaultAnswer(NativeReturn ret) {
    switch (ret) {
        case NativeReturn::Bool:
            return false;
        case NativeReturn::Int:
            return 0;
        default:
            return {};
    }
}

base::Value NativeHost::CallStatic(const NativeClassRef& cls, std::string_view method,
                                   std::vector<std::string> args, NativeReturn ret) {
    const std::string where = cls.name + "." + std::string(method);
    if (cls.host != serial_) throw NativeError(where + ": the class handle belongs to another native host");
    auto it = classes_.find(cls.name);
    if (it == classes_.end()) throw NativeError("no native class " + cls.name);
    if (args.size() > 1) throw NativeError(where + ": takes no argument or one text");
    // Recorded before the handler is looked up, so a call to an unknown method still shows in
    // Calls(), while one refused by the checks above does not. With the cap at 4096, the 4097th
    // record pushes out the oldest.
    calls_.push_back({cls.name, std::string(method), std::move(args), ret});
    if (calls_.size() > CallRecordCap()) calls_.pop_front();
    // The handler may define or remove classes, so it runs from a copy.
    Method fn;
    // The fallback serves only names without an entry; an entry whose handler is empty ends in the
    // error below.
    if (auto m = it->second.methods.find(method); m != it->second.methods.end())
        fn = m->second;
    else
        fn = it->second.fallback;
    if (!fn) throw NativeError("no native method " + where);
    // A copy, because the handler may call ClearCalls or make further calls that push this record
    // out.
    const NativeCall call = calls_.back();
    base::Value answer;
    try {
        answer = fn(call);
    } catch (const NativeError&) {
        // Passed on unchanged, so an error from a nested native call keeps its own message instead
        // of being wrapped in this method's name.
        throw;
    } catch (const std::exception& e) {
        throw NativeError(where + " failed: " + e.what());
    }
    // The answer is dropped unchecked, so a handler may return any kind here.
    if (ret == NativeReturn::Nothing) return {};
    if (!Fits(answer, ret))
        throw NativeError(where + " answered " + base::KindName(answer.Kind()) + ", not " + KindText(ret));
    return answer;
}

}  // namespace engine
