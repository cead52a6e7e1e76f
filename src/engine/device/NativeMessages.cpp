/*
 * Queues texts from any thread and invokes the named method on a component of the named node when
 * Deliver runs. Send stamps each text with a due count; Deliver advances the count, moves the due
 * entries into a batch under the lock and calls the receivers after releasing it. Resolve keeps
 * the last receiver in target_, so a run of texts to the same place skips the search.
 */
#include "engine/device/NativeMessages.h"

#include <algorithm>

#include "engine/device/Console.h"
#include "engine/object/Engine.h"

namespace engine {

namespace {

// The roots of all scenes are tried before any deeper node, so a root in the last scene wins over
// a child in the first. Within each pass the survivor scene comes first.
Node* FindNamed(Engine& engine, std::string_view name) {
    std::vector<Scene*> scenes{engine.SurvivorScene()};
    for (Scene* s : engine.LoadedScenes()) scenes.push_back(s);
    for (Scene* s : scenes)
        for (const auto& r : s->Roots())
            if (r->IsLive() && r->GetName() == name) return r.get();
    Node* found = nullptr;
    for (Scene* s : scenes)
        for (const auto& r : s->Roots()) {
            if (found) return found;
            r->Walk([&](Node* n) {
                if (found) return false;
                if (n->IsLive() && n->GetName() == name) found = n;
                return !found;
            });
        }
    return found;
}

base::MethodPtr FindReceiver(const Component& c, std::string_view method) {
    const base::TypeInfo* type = c.Type();
    if (!type) return nullptr;
    // One argument must be enough for the call: a method with a text and an optional second
    // parameter qualifies, one with two required parameters does not.
    for (const base::MethodPtr& m : type->FindMethods(method, base::Bind::Instance | base::Bind::Public))
        if (!m->params.empty() && m->RequiredCount() <= 1) return m;
    return nullptr;
}

}  // namespace

void NativeMessages::Send(std::string node, std::string method, std::string text, int afterFrames) {
    std::lock_guard lock(mu_);
    // With drains_ at 5 and no delay, due is 5 and the next drain, number 6, delivers it; a delay
    // of 2 gives 7, delivered by drain 8. Negative delays count as 0.
    queue_.push_back(
        {std::move(node), std::move(method), std::move(text), drains_ + std::max(0, afterFrames)});
}

std::size_t NativeMessages::Pending() const {
    std::lock_guard lock(mu_);
    return queue_.size();
}

void NativeMessages::Clear() {
    std::lock_guard lock(mu_);
    queue_.clear();
}

bool NativeMessages::Resolve(Engine& engine, const Entry& e) {
    // The kept target is checked again each time, since the component may have died or its node
    // been renamed since the last text.
    if (auto c = target_.component.lock())
        if (c->IsLive() && target_.node == e.node && target_.method == e.method && c->GetNode() &&
            c->GetNode()->GetName() == e.node)
            return true;
    target_ = {};
    Node* node = FindNamed(engine, e.node);
    if (!node) {
        Console::Write("native message for missing node \"" + e.node + "\" dropped");
        return false;
    }
    for (const auto& c : node->Components()) {
        if (!c->IsLive()) continue;
        if (base::MethodPtr m = FindReceiver(*c, e.method)) {
            target_ = {e.node, e.method, c, std::move(m)};
            return true;
        }
    }
    Console::Write("native message for \"" + e.node + "\" has no receiver \"" + e.method + "\"; dropped");
    return false;
}

void NativeMessages::Deliver(Engine& engine) {
    {
        std::lock_guard lock(mu_);
        ++drains_;
        if (queue_.empty()) return;
        batch_.clear();
        // Due entries keep their order; the rest stay queued in theirs.
        auto firstLate = std::stable_partition(queue_.begin(), queue_.end(),
                                               [&](const Entry& e) { return e.due < drains_; });
        // Moved out so that receivers run without the lock and may call Send without deadlock.
        std::move(queue_.begin(), firstLate, std::back_inserter(batch_));
        queue_.erase(queue_.begin(), firstLate);
    }
    for (Entry& e : batch_) {
        if (!Resolve(engine, e)) continue;
        // This shared pointer keeps the component alive through the call, even if the method drops
        // other references to it.
        auto receiver = target_.component.lock();
        base::Value args[] = {base::Value(std::move(e.text))};
        try {
            target_.fn->Invoke(base::Value(receiver), std::span<base::Value>(args));
        } catch (const std::exception& ex) {
            // A receiver that throws is reported, and the rest of the batch is still delivered.
            // Only the text was moved out of the entry, so its names are intact here.
            engine.ReportError(e.node + "." + e.method, ex.what());
        }
    }
    batch_.clear();
}

}  // namespace engine
