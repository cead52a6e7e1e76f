/*
 * Turns scripted results, failures and replies into method handlers on the engine's native host.
 * Answer, Fail and Reply edit one Script per class and method, and the handler reads it at call
 * time, so a script can change between calls. Calls and ArgsOf filter the host's own record.
 */
#include "support/FakeNative.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace test {

namespace {

// The fallback also covers text that did not parse and a member that is not a string.
std::string Member(const nlohmann::json& j, const char* key, const char* fallback) {
    if (j.is_object())
        if (auto it = j.find(key); it != j.end() && it->is_string()) return it->get<std::string>();
    return fallback;
}

}  // namespace

FakeNative::FakeNative(engine::Engine& engine) : host_(engine.Native()) {}

FakeNative& FakeNative::Class(const std::string& name) {
    host_.DefineFallback(
        name, [](const engine::NativeCall& c) { return engine::NativeHost::DefaultAnswer(c.ret); });
    return *this;
}

// The first use registers the handler; later uses return the same Script, so results and replies
// for one method combine.
FakeNative::Script& FakeNative::ScriptOf(const std::string& cls, const std::string& method) {
    auto& slot = scripts_[{cls, method}];
    if (slot) return *slot;
    slot = std::make_shared<Script>();
    // The handler stays with the host, so it holds the script weakly and gives the default answer
    // once this object is gone.
    std::weak_ptr<Script> weak = slot;
    engine::NativeHost* host = &host_;
    host_.DefineMethod(cls, method, [weak, host](const engine::NativeCall& c) -> base::Value {
        auto s = weak.lock();
        if (!s) return engine::NativeHost::DefaultAnswer(c.ret);
        // Checked first: a failing call sends no replies and uses up no result.
        if (s->fails) throw std::runtime_error(s->fail);
        for (const auto& [text, frames] : s->replies) {
            // Exceptions are off, so an argument that is not JSON gives a discarded value and
            // Member returns its fallbacks.
            auto j = nlohmann::json::parse(c.Arg(), nullptr, false);
            std::string body = text;
            const std::string notify = Member(j, "notify", "");
            // 8 is the length of "{notify}". Without a "notify" value in the request the
            // placeholder is replaced by nothing.
            for (auto at = body.find("{notify}"); at != std::string::npos; at = body.find("{notify}", at))
                body.replace(at, 8, notify);
            host->Messages().Send(Member(j, "gameobject", kAppNode), Member(j, "method", kAppMethod), body,
                                  frames);
        }
        if (s->results.empty()) return engine::NativeHost::DefaultAnswer(c.ret);
        // With two results, successive calls take indexes 0, 1, 1. The list is known to be
        // non-empty here, so size() - 1 cannot wrap.
        const std::size_t i = std::min(s->next, s->results.size() - 1);
        ++s->next;
        return s->results[i];
    });
    return *slot;
}

FakeNative& FakeNative::Answer(const std::string& cls, const std::string& method,
                               std::vector<base::Value> results) {
    // A new list starts again from its first result; a failure set by Fail stays in force.
    Script& s = ScriptOf(cls, method);
    s.results = std::move(results);
    s.next = 0;
    return *this;
}

FakeNative& FakeNative::Fail(const std::string& cls, const std::string& method, std::string why) {
    Script& s = ScriptOf(cls, method);
    s.fails = true;
    s.fail = std::move(why);
    return *this;
}

FakeNative& FakeNative::Reply(const std::string& cls, const std::string& method, std::string text,
                              int afterFrames) {
    // Replies add up: each call sends all of them, in the order they were added.
    ScriptOf(cls, method).replies.emplace_back(std::move(text), afterFrames);
    return *this;
}

FakeNative& FakeNative::Press(int button, int afterFrames) {
    host_.PopUps().AutoPress(button, afterFrames);
    return *this;
}

void FakeNative::Send(std::string text, int afterFrames) {
    host_.Messages().Send(kAppNode, kAppMethod, std::move(text), afterFrames);
}

std::vector<engine::NativeCall> FakeNative::Calls(std::string_view cls) const {
    std::vector<engine::NativeCall> out;
    for (const auto& c : host_.Calls())
        if (cls.empty() || c.className == cls) out.push_back(c);
    return out;
}

std::vector<std::string> FakeNative::ArgsOf(std::string_view cls, std::string_view method) const {
    std::vector<std::string> out;
    for (const auto& c : host_.Calls())
        if (c.className == cls && c.method == method) out.push_back(c.Arg());
    return out;
}

}  // namespace test
