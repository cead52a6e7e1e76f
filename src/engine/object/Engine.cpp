/*
 * Drives the object world frame by frame and owns its scenes. RunFrame advances time, starts newly
 * enabled components, runs the fixed steps, then walks the update lists, hooks and routine waits,
 * and handles deferred destruction last. Activate and Deactivate put components into those lists
 * and take them out; a removed one leaves a null entry, so slots stay valid during a walk.
 * Callbacks may create, disable or destroy objects, which is why loops work on copies and hold
 * extra shared pointers. Scene loading, Instantiate and Clone build inactive trees, then wake them
 * through PropagateActive.
 */
#include "engine/object/Engine.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "base/Limits.h"
#include "base/TypeRegistry.h"
#include "engine/device/Console.h"
#include "engine/object/TaskPool.h"

namespace engine {

std::atomic<Engine*> Engine::current_{nullptr};

// The I/O clock falls back to the member clock_, because options.clock has been moved from by
// then. Members initialise in declaration order, so clock_ has to be declared before ioClock_.
Engine::Engine(EngineOptions options)
    : clock_(options.clock ? std::move(options.clock) : std::make_shared<SystemClock>()),
      wallClock_(options.wallClock ? std::move(options.wallClock) : std::make_shared<SystemWallClock>()),
      ioClock_(options.ioClock ? std::move(options.ioClock) : clock_),
      native_(std::make_unique<NativeHost>()) {
    startReal_ = clock_->Now();
    startIo_ = ioClock_->Now();
    // The engine constructed last becomes the current one; RunFrame, NotifyQuit and Shutdown make
    // their own engine current again when several exist.
    current_ = this;
    survivors_ = std::make_shared<Scene>("Survivors", 0);
    activeScene_ = NewScene("Untitled");
}

Engine::~Engine() {
    // Shutdown runs while the services are still in place, since its callbacks and hooks may need
    // them. The services then go one at a time from the back, so a later one is gone before those
    // ahead of it.
    Shutdown();
    while (!services_.empty()) services_.pop_back();
    Engine* self = this;
    // Clears current_ only if it still names this engine; another engine that has become current
    // stays so.
    current_.compare_exchange_strong(self, nullptr);
}

Engine& Engine::Current() {
    Engine* e = current_.load(std::memory_order_acquire);
    if (!e) throw std::logic_error("no engine is running");
    return *e;
}

Engine* Engine::CurrentOrNull() {
    return current_.load(std::memory_order_acquire);
}

void Engine::RequireMainThread(std::string_view what) {
    // With no current engine the check passes on any thread, because there is no main thread to
    // compare with.
    Engine* e = CurrentOrNull();
    if (e && !e->OnMainThread()) throw ThreadError(std::string(what) + " is only allowed on the main thread");
}

Pinger& Engine::GetPinger() {
    if (!pinger_) pinger_ = MakeSystemPinger();
    return *pinger_;
}

NameResolver& Engine::Resolver() {
    if (!resolver_) resolver_ = MakeSystemResolver();
    return *resolver_;
}

void Engine::SetSettings(base::DictPtr s) {
    settings_ = std::move(s);
    // Stays null when there are no settings or no "limits" entry, and ApplyLimits is called all
    // the same. The names it hands back are reported, and the settings are kept regardless.
    base::DictPtr overrides;
    if (settings_)
        if (const base::Value* v = settings_->Find("limits")) overrides = v->AsDict();
    for (const std::string& name : base::ApplyLimits(overrides))
        Console::Write("settings: unknown or non-numeric limit \"" + name + "\" ignored");
}

// ---- per-frame lists ----

void Engine::List::Add(Component* c, int& slot, FrameCalls::Fn call) {
    // A slot of 0 or more means the component is already listed, so adding it twice changes
    // nothing. due counts the entries that have a function to call, which lets RunList skip a list
    // whose members are all idle.
    if (slot >= 0) return;
    slot = static_cast<int>(items.size());
    items.push_back({c, call});
    due += call != nullptr;
}

void Engine::List::Remove(int& slot) {
    if (slot < 0) return;
    Entry& e = items[static_cast<std::size_t>(slot)];
    due -= e.call != nullptr;
    // The entry is emptied in place, not erased: erasing would shift the slots stored in the
    // components behind it and the index of a walk in progress.
    e = {nullptr, nullptr};
    ++holes;
    slot = -1;
}

void Engine::List::SetDue(int slot, FrameCalls::Fn call) {
    if (slot < 0) return;
    Entry& e = items[static_cast<std::size_t>(slot)];
    // Going from a function to null adds 0 - 1, which wraps in unsigned arithmetic and so lowers
    // due by one. Replacing one function with another leaves the count alone.
    due += static_cast<std::size_t>(call != nullptr) - static_cast<std::size_t>(e.call != nullptr);
    e.call = call;
}

void Engine::List::Compact(int Component::*slotMember) {
    // Holes are squeezed out only outside a walk and once they make up a quarter of the list: with
    // 100 entries, 24 holes stay (96 < 100) and 25 trigger the pass.
    if (iterating || holes == 0 || holes * 4 < items.size()) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < items.size(); ++r) {
        Entry e = items[r];
        if (!e.c) continue;
        // Entries move down in order, so the call order is kept, and each component learns its new
        // slot. For A, hole, C, the slot of C goes from 2 to 1.
        e.c->*slotMember = static_cast<int>(w);
        items[w++] = e;
    }
    items.resize(w);
    holes = 0;
}

void Engine::Register(Component* c) {
    const unsigned m = c->callbackMask_;
    const FrameCalls& f = *c->frameCalls_;
    // A component that has not started takes its place in the lists with a null function, so it is
    // not called before Start but keeps its position. A class that overrides only Update and
    // LateUpdate has mask 3 and gets no entry in fixeds_.
    const unsigned want = c->started_ ? c->frameCallbacks_ : 0;
    if (m & Callbacks::Update) updates_.Add(c, c->updateSlot_, want & Callbacks::Update ? f.update : nullptr);
    if (m & Callbacks::LateUpdate)
        lates_.Add(c, c->lateSlot_, want & Callbacks::LateUpdate ? f.lateUpdate : nullptr);
    if (m & Callbacks::FixedUpdate)
        fixeds_.Add(c, c->fixedSlot_, want & Callbacks::FixedUpdate ? f.fixedUpdate : nullptr);
}

void Engine::Unregister(Component* c) {
    updates_.Remove(c->updateSlot_);
    lates_.Remove(c->lateSlot_);
    fixeds_.Remove(c->fixedSlot_);
}

void Engine::Relist(Component* c) {
    const FrameCalls& f = *c->frameCalls_;
    // Recomputes which functions are called without moving any entry. It has to run after each
    // change to started_ or frameCallbacks_, as the lists hold copies of the function pointers.
    const unsigned want = c->started_ ? c->frameCallbacks_ : 0;
    updates_.SetDue(c->updateSlot_, want & Callbacks::Update ? f.update : nullptr);
    lates_.SetDue(c->lateSlot_, want & Callbacks::LateUpdate ? f.lateUpdate : nullptr);
    fixeds_.SetDue(c->fixedSlot_, want & Callbacks::FixedUpdate ? f.fixedUpdate : nullptr);
}

// The lists hold raw pointers, so a component destroyed by its own or another's callback during a
// walk is kept alive until the outermost walk ends. Outside a walk nothing is stored and the
// reference is simply dropped.
void Engine::KeepThroughWalk(std::shared_ptr<Component> c) {
    if (walking_ > 0) keptThroughWalk_.push_back(std::move(c));
}

// ---- errors ----

void Engine::ReportError(std::string_view where, std::string_view what) {
    std::string line = "Exception in ";
    line += where;
    line += ": ";
    line += what;
    Console::PostLog(line, "", Console::LogKind::Exception);
    // An installed handler replaces the console line below; the log entry has been posted either
    // way.
    if (errorHandler_) {
        errorHandler_(where, what);
        return;
    }
    Console::Write(line);
}

// Runs one callback and turns what it throws into a report under a name such as "Door.Awake", so
// the caller's loop goes on to the remaining components.
template <class F>
void Engine::CallSafe(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportError(std::string(c ? c->TypeName() : std::string("?")) + "." + what, e.what());
    } catch (...) {
        ReportError(std::string(c ? c->TypeName() : std::string("?")) + "." + what, "unknown error");
    }
}

void Engine::CallSafe(Component* c, const char* what, void (Component::*fn)()) {
    CallSafe(c, what, [&] { (c->*fn)(); });
}

// ---- lifecycle ----

void Engine::QueueStart(Component* c) {
    // The flag keeps a component that is disabled and enabled again before the next StartPass from
    // being queued twice. The queue holds a shared pointer, so the component also survives until
    // that pass.
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    startQueue_.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
}

void Engine::Activate(Component* c) {
    if (!c->IsLive()) return;
    auto keep = c->shared_from_this();
    if (!c->awoken_) {
        // Set before the callback, so a nested Activate does not run Awake again. If Awake
        // disables its own component, Deactivate finds enabledCalled_ false and does nothing, and
        // the test of enabled_ below then skips OnEnable.
        c->awoken_ = true;
        CallSafe(c, "Awake", &Component::Awake);
        // Awake may have destroyed the component or switched its node off; OnEnable must not
        // follow then.
        if (!c->IsLive() || !c->node_ || !c->node_->activeInTree_) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        // Marked, listed and queued before OnEnable runs, so that a component which disables
        // itself inside the callback goes through Deactivate and is taken off the lists again.
        c->enabledCalled_ = true;
        Register(c);
        QueueStart(c);
        CallSafe(c, "OnEnable", &Component::OnEnable);
    }
}

void Engine::Deactivate(Component* c) {
    if (!c->enabledCalled_) return;
    auto keep = c->shared_from_this();
    // Cleared first, so a nested Deactivate returns at once and OnDisable runs once for each
    // OnEnable.
    c->enabledCalled_ = false;
    Unregister(c);
    CallSafe(c, "OnDisable", &Component::OnDisable);
}

void Engine::PropagateActive(Node* n, bool active) {
    if (n->activeInTree_ == active) return;
    auto keep = n->shared_from_this();
    n->activeInTree_ = active;
    // Callbacks may add, remove or destroy components and children, so both loops walk copies and
    // check each item again before using it.
    auto comps = n->components_;
    for (auto& c : comps) {
        // A callback may have flipped the node back; follow its current state.
        if (n->activeInTree_ != active) return;
        if (c->node_.get() != n || !c->IsLive()) continue;
        if (active) {
            Activate(c.get());
        } else {
            c->StopAllRoutines();
            Deactivate(c.get());
        }
    }
    auto kids = n->children_;
    for (auto& k : kids) {
        if (n->activeInTree_ != active) return;
        // A child whose own flag is off is inactive whatever its parents do, so its whole branch
        // is left alone. A child that a callback has moved elsewhere is skipped as well.
        if (k->parent_ != n || !k->IsLive() || !k->activeFlag_) continue;
        PropagateActive(k.get(), active);
    }
}

void Engine::StartPass() {
    // Start may enable further components, which queue themselves; the loop repeats until none are
    // left, so they start in the same pass.
    while (!startQueue_.empty()) {
        auto batch = std::move(startQueue_);
        startQueue_.clear();
        for (auto& c : batch) {
            c->startQueued_ = false;
            // A component disabled before its turn is passed over without being marked started. As
            // startQueued_ is already cleared, the next Activate queues it again.
            if (!c->IsLive() || c->started_ || !c->enabledCalled_) continue;
            c->started_ = true;
            // Relist reads started_, so it comes after the flag is set; it fills in the functions
            // that Register left null.
            Relist(c.get());
            CallSafe(c.get(), "Start", &Component::Start);
        }
    }
}

void Engine::RunList(List& list, int Component::*slot, const char* what) {
    // With no function to call the walk is skipped, but holes left by removals are still
    // reclaimed.
    if (list.due == 0) {
        list.Compact(slot);
        return;
    }
    ++list.iterating;
    ++walking_;
    // Components added during the walk wait for the next frame.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Copied, because a callback may add components and make the vector reallocate. Entries
        // are read when their turn comes, so one removed earlier in this walk is already null and
        // is skipped.
        const Entry e = list.items[i];
        if (!e.call) continue;
        try {
            e.call(e.c);
        } catch (const std::exception& ex) {
            ReportError(e.c->TypeName() + "." + what, ex.what());
        } catch (...) {
            ReportError(e.c->TypeName() + "." + what, "unknown error");
        }
    }
    --list.iterating;
    if (--walking_ == 0 && !keptThroughWalk_.empty()) {
        // Moved into a local so that keptThroughWalk_ is already empty while the components held
        // here are released.
        auto kept = std::move(keptThroughWalk_);
        keptThroughWalk_.clear();
    }
    list.Compact(slot);
}

// ---- routines ----

void Engine::AddWait(const std::shared_ptr<RoutineState>& s, WaitKind kind, double target,
                     std::function<bool()> pred) {
    // The new number makes any older entry of this routine stale; RunWaits drops entries whose seq
    // no longer matches. The stamp records the frame, or the fixed step for FixedStep waits, in
    // which the wait began.
    ++s->waitSeq;
    WaitEntry e{s, s->waitSeq, kind, target, std::move(pred), 0};
    switch (kind) {
        case WaitKind::EndOfFrame:
            e.stamp = time_.frames;
            endWaits_.push_back(std::move(e));
            break;
        case WaitKind::FixedStep:
            e.stamp = fixedStepCount_;
            fixedWaits_.push_back(std::move(e));
            break;
        default:
            e.stamp = time_.frames;
            frameWaits_.push_back(std::move(e));
            break;
    }
}

void Engine::RunWaits(std::vector<WaitEntry>& waits, bool fixed) {
    if (waits.empty()) return;
    // The list and a spare buffer keep their capacity from frame to frame: most waits wait
    // again, and a list of many thousands would otherwise be built anew every frame.
    std::vector<WaitEntry> batch = std::move(waits);
    // The member list is free again before anything is resumed. A routine that waits anew appends
    // there and not to batch, so the index and the reference e stay valid.
    waits = std::move(spareWaits_);
    waits.clear();
    std::size_t kept = 0;
    const std::int64_t now = fixed ? fixedStepCount_ : time_.frames;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        WaitEntry& e = batch[i];
        RoutineState* s = e.state.get();
        if (s->finished || s->waitSeq != e.seq) continue;
        bool due = false;
        // A wait becomes eligible only in a later frame or step than it began: one stamped 10 is
        // first looked at in frame 11. An EndOfFrame wait stamped 10 is already due at the end of
        // frame 10, where inFrame_ is false.
        if (e.stamp < now || (e.kind == WaitKind::EndOfFrame && e.stamp <= now && !inFrame_)) {
            switch (e.kind) {
                case WaitKind::NextFrame:
                case WaitKind::EndOfFrame:
                case WaitKind::FixedStep:
                    due = true;
                    break;
                case WaitKind::ScaledSeconds:
                    due = time_.scaledSinceStart >= e.target;
                    break;
                case WaitKind::RealSeconds:
                    due = time_.realSinceStart >= e.target;
                    break;
                case WaitKind::IoSeconds:
                    // Read from the I/O clock at this moment, whereas the scaled and real times
                    // were fixed at the start of the frame.
                    due = IoSinceStart() >= e.target;
                    break;
                case WaitKind::Until:
                case WaitKind::While: {
                    bool v = false;
                    try {
                        v = e.pred ? e.pred() : true;
                    } catch (const std::exception& ex) {
                        ReportError("routine wait", ex.what());
                        // A condition that throws ends its routine. The continue leaves kept as it
                        // is, so the entry is dropped from the batch.
                        s->Stop();
                        continue;
                    }
                    due = e.kind == WaitKind::Until ? v : !v;
                    break;
                }
                default:
                    due = true;
            }
        }
        if (due) {
            auto state = std::move(e.state);
            state->Resume();
        } else {
            // Waits that are not due slide to the front in order. With A, B, C and only B due, C
            // moves from index 2 to 1 and the erase below leaves A, C; if B waits again, its new
            // entry follows them.
            if (kept != i) batch[kept] = std::move(e);
            ++kept;
        }
    }
    batch.erase(batch.begin() + static_cast<std::ptrdiff_t>(kept), batch.end());
    if (batch.empty()) {
        // Every wait was due: the new ones are the list as they stand.
        spareWaits_ = std::move(batch);
        return;
    }
    // Older waits stay ahead of the ones that began during this pass.
    batch.insert(batch.end(), std::make_move_iterator(waits.begin()), std::make_move_iterator(waits.end()));
    waits.clear();
    spareWaits_ = std::move(waits);
    waits = std::move(batch);
}

// ---- frame ----

std::uint32_t Engine::AddFrameHook(FramePhase phase, std::function<void()> f) {
    std::uint32_t id = ++nextHookId_;
    hooks_.push_back({id, {phase, std::move(f)}});
    return id;
}

void Engine::RemoveFrameHook(std::uint32_t id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const auto& h) { return h.first == id; }),
                 hooks_.end());
}

void Engine::RunHooks(FramePhase phase) {
    // The phase runs its hooks as they stood when it began, one that another removes meanwhile
    // too. Most phases have none and most others one, which needs no copy of the list.
    const auto run = [this](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportError("frame hook", e.what());
        }
    };
    std::size_t count = 0;
    const std::function<void()>* only = nullptr;
    // Counts the hooks of this phase and remembers the last one found, which is the sole one when
    // the count is 1.
    for (auto& [id, h] : hooks_)
        if (h.first == phase) {
            ++count;
            only = &h.second;
        }
    if (count == 0) return;
    if (count == 1) {
        // Runs a copy, because the hook may remove itself or add others, either of which can
        // invalidate the pointer into hooks_.
        run(std::function<void()>(*only));
        return;
    }
    auto snapshot = hooks_;
    for (auto& [id, h] : snapshot)
        if (h.first == phase) run(h.second);
}

void Engine::RunFrame(double dt) {
    // Nothing runs after Shutdown. A negative dt counts as 0, so the accumulated times do not run
    // backwards when the time scale is not negative.
    if (shutDown_) return;
    if (dt < 0) dt = 0;
    current_ = this;
    inFrame_ = true;
    ++time_.frames;
    time_.unscaledFrameDelta = static_cast<float>(dt);
    // Only the scaled values follow timeScale: with dt 0.02 and a scale of 0.5, frameDelta is 0.01
    // and unscaledFrameDelta stays 0.02. Real time comes from the clock and ignores dt altogether.
    time_.frameDelta = static_cast<float>(dt * time_.timeScale);
    time_.unscaledSinceStart += dt;
    time_.scaledSinceStart += dt * time_.timeScale;
    time_.realSinceStart = clock_->Now() - startReal_;

    StartPass();

    // Fixed steps catch up with scaled time, capped per frame.
    fixedAccumulator_ += std::min<double>(time_.frameDelta, time_.fixedCatchUpCap);
    // Saved because each fixed step puts its own length into frameDelta; the frame's value is
    // restored after the step.
    const float frameDelta = time_.frameDelta;
    // With a step of 0.02 and 0.05 in the accumulator, two steps run and about 0.01 is carried to
    // the next frame. The small tolerance keeps rounding from delaying a step that is due, and a
    // step of 0 or less skips the loop, which would otherwise not end.
    while (time_.fixedStep > 0 && fixedAccumulator_ + 1e-9 >= time_.fixedStep) {
        fixedAccumulator_ -= time_.fixedStep;
        time_.fixedSinceStart += time_.fixedStep;
        ++fixedStepCount_;
        time_.inFixedStep = true;
        time_.frameDelta = time_.fixedStep;
        RunList(fixeds_, &Component::fixedSlot_, "FixedUpdate");
        RunWaits(fixedWaits_, true);
        time_.inFixedStep = false;
        time_.frameDelta = frameDelta;
    }

    // A second pass, so components enabled during the fixed steps get Start before this frame's
    // Update.
    StartPass();
    native_->Messages().Deliver(*this);
    native_->PopUps().Deliver();
    RunHooks(FramePhase::BeforeUpdate);
    RunList(updates_, &Component::updateSlot_, "Update");
    RunHooks(FramePhase::AfterUpdate);
    RunWaits(frameWaits_, false);
    RunList(lates_, &Component::lateSlot_, "LateUpdate");
    RunHooks(FramePhase::AfterLateUpdate);
    // Cleared before the end waits run, because RunWaits accepts an EndOfFrame wait from the same
    // frame only when inFrame_ is false.
    inFrame_ = false;
    RunWaits(endWaits_, false);
    RunHooks(FramePhase::EndOfFrame);
    // Last, so objects passed to Destroy during the frame stay live through its remaining
    // callbacks, hooks and waits.
    ProcessDeferredDestroys();
}

// ---- destruction ----

void Engine::Destroy(Object* obj) {
    if (!obj || !obj->IsLive()) return;
    RequireMainThread("Destroying an object");
    if (auto* n = dynamic_cast<Node*>(obj)) {
        if (n->pendingDestroy_ || n->destroying_) return;
        n->pendingDestroy_ = true;
    }
    // Queued once however often Destroy is called; the shared pointer in the queue keeps the
    // object alive until its turn.
    if (obj->deferred_) return;
    obj->deferred_ = true;
    deferred_.push_back(std::static_pointer_cast<Object>(obj->shared_from_this()));
}

void Engine::ProcessDeferredDestroys() {
    // Destroy callbacks may queue more objects, so batches are taken until none are left. An
    // object destroyed directly in the meantime is no longer live, and DestroyImmediate returns at
    // once.
    while (!deferred_.empty()) {
        auto batch = std::move(deferred_);
        deferred_.clear();
        for (auto& o : batch) {
            o->deferred_ = false;
            DestroyImmediate(o.get());
        }
    }
}

void Engine::DestroyImmediate(Object* obj) {
    if (!obj || !obj->IsLive()) return;
    RequireMainThread("Destroying an object");
    if (auto* n = dynamic_cast<Node*>(obj))
        DestroyNodeNow(n);
    else if (auto* c = dynamic_cast<Component*>(obj))
        DestroyComponentNow(c);
    else {
        obj->MarkDestroyed();
        obj->OnDestroyed();
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (!c->IsLive()) return;
    auto keep = std::static_pointer_cast<Component>(c->shared_from_this());
    // Routines stop first, then come OnDisable and OnDestroy, and only then is the object marked
    // destroyed, so both callbacks still see a live component. A component that never woke gets no
    // OnDestroy.
    c->StopAllRoutines();
    Deactivate(c);
    if (c->awoken_) CallSafe(c, "OnDestroy", &Component::OnDestroy);
    c->MarkDestroyed();
    // Deactivate has already unlisted the component, but OnDestroy may have enabled it again; a
    // dead component must not stay in the lists.
    Unregister(c);
    if (Node* n = c->node_.get()) {
        auto& list = n->components_;
        list.erase(std::remove(list.begin(), list.end(), keep), list.end());
        ++n->componentsVersion_;
        Node::NoteTreeChange();
    }
    KeepThroughWalk(std::move(keep));
}

void Engine::DestroyNodeNow(Node* root) {
    // The destroying_ flag set below makes a nested call on the same node return here, for
    // instance when an OnDisable callback destroys its own node.
    if (!root->IsLive() || root->destroying_) return;
    auto keep = std::static_pointer_cast<Node>(root->shared_from_this());
    std::vector<std::shared_ptr<Node>> subtree;
    root->Walk([&](Node* n) {
        if (n->destroying_) return false;
        n->destroying_ = true;
        subtree.push_back(std::static_pointer_cast<Node>(n->shared_from_this()));
        return true;
    });
    root->DetachFromParent();
    // Disabled before destroyed, parents before children.
    for (auto& n : subtree) {
        auto comps = n->components_;
        for (auto& c : comps) {
            if (!c->IsLive()) continue;
            c->StopAllRoutines();
            Deactivate(c.get());
        }
    }
    // A separate pass, so the whole subtree has had OnDisable before the first OnDestroy, and no
    // component is marked destroyed while others are still being disabled.
    for (auto& n : subtree) {
        auto comps = n->components_;
        for (auto& c : comps) {
            if (!c->IsLive()) continue;
            if (c->awoken_) CallSafe(c.get(), "OnDestroy", &Component::OnDestroy);
            c->StopAllRoutines();
            c->MarkDestroyed();
            Unregister(c.get());
        }
    }
    for (auto& n : subtree) {
        n->MarkDestroyed();
        n->activeInTree_ = false;
        // Clearing the vector may drop the last owner of a component that a running list walk is
        // still calling, so a reference is kept first.
        if (walking_ > 0)
            for (auto& c : n->components_) KeepThroughWalk(c);
        n->components_.clear();
        ++n->componentsVersion_;
        Node::NoteTreeChange();
    }
    // Children made during the callbacks go too.
    for (auto& n : subtree) {
        auto kids = std::move(n->children_);
        n->children_.clear();
        for (auto& k : kids) {
            // The nodes gathered above carry destroying_, so only children attached since then are
            // destroyed by recursion.
            if (k->IsLive() && !k->destroying_) DestroyNodeNow(k.get());
            // A child that someone still holds must not keep raw pointers to a parent or scene
            // that may be freed.
            k->parent_ = nullptr;
            k->scene_ = nullptr;
        }
    }
    root->scene_ = nullptr;
}

// ---- application events ----

std::vector<std::shared_ptr<Node>> Engine::HeldNodes() const {
    // Callbacks may destroy nodes while the caller loops, so the raw pointers from AllNodes are
    // turned into owning ones.
    std::vector<std::shared_ptr<Node>> held;
    for (Node* n : AllNodes()) held.push_back(std::static_pointer_cast<Node>(n->shared_from_this()));
    return held;
}

void Engine::SetPaused(bool paused) {
    app_.isPaused = paused;
    for (const auto& n : HeldNodes()) {
        // Checked when the node's turn comes, so a node that an earlier callback switched off or
        // destroyed is passed over. Disabled components are told too, provided they have awoken.
        if (!n->activeInTree_) continue;
        auto comps = n->components_;
        for (auto& c : comps)
            if (c->IsLive() && c->awoken_)
                CallSafe(c.get(), "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void Engine::SetFocused(bool focused) {
    app_.isFocused = focused;
    for (const auto& n : HeldNodes()) {
        if (!n->activeInTree_) continue;
        auto comps = n->components_;
        for (auto& c : comps)
            if (c->IsLive() && c->awoken_)
                CallSafe(c.get(), "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    }
}

void Engine::NotifyQuit() {
    // The quit callbacks run once: Shutdown calls this again, and does nothing here if the host
    // has already announced the quit.
    if (quitNotified_ || shutDown_) return;
    quitNotified_ = true;
    current_ = this;
    for (const auto& n : HeldNodes()) {
        if (!n->IsLive() || !n->activeInTree_) continue;
        auto comps = n->components_;
        for (auto& c : comps)
            if (c->IsLive() && c->awoken_)
                CallSafe(c.get(), "OnApplicationQuit", &Component::OnApplicationQuit);
    }
}

void Engine::Shutdown() {
    if (shutDown_) return;
    NotifyQuit();
    current_ = this;
    // Saved after the quit callbacks, so that preferences they change are included.
    prefs_.Save();
    // Everything is destroyed, survivors last.
    for (auto& s : scenes_) DestroyRoots(*s, true);
    DestroyRoots(*survivors_, true);
    // Drops what the destroy callbacks queued, as no later frame will process it. Clearing the
    // waits and the start queue releases the references they hold.
    deferred_.clear();
    frameWaits_.clear();
    endWaits_.clear();
    fixedWaits_.clear();
    startQueue_.clear();
    // Requests still held by someone end as aborted; nothing completes after shutdown.
    for (auto& close : shutdownHooks_) close();
    app_.isPlaying = false;
    shutDown_ = true;
    TaskPool::ShutdownShared();
}

// ---- scenes ----

Scene* Engine::NewScene(std::string name) {
    // scenes_ owns the scene; the returned pointer is valid only as long as a shared pointer to it
    // remains. The active scene is left unchanged.
    auto s = std::make_shared<Scene>(std::move(name), nextSceneHandle_++);
    scenes_.push_back(s);
    return s.get();
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

std::vector<Node*> Engine::AllNodes() const {
    std::vector<Node*> out;
    auto collect = [&](const Scene& s) {
        for (auto& r : s.roots_)
            r->Walk([&](Node* n) {
                if (n->IsLive()) out.push_back(n);
                return true;
            });
    };
    // Loaded scenes come first in load order and the survivors last.
    for (auto& s : scenes_) collect(*s);
    collect(*survivors_);
    return out;
}

void Engine::RegisterScene(std::string name, NodeTemplatePtr scene) {
    sceneTemplates_[std::move(name)] = std::move(scene);
}

bool Engine::RegisterScenesFromFolder(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing folder is not an error: no scenes are registered and the result is true.
    if (!fs::is_directory(folder, ec)) return true;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified. Sorting makes the outcome repeatable when names clash: if
    // a.json and b.json both describe "Menu", the template from b.json replaces the other.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        auto t = std::make_shared<NodeTemplate>();
        // The first file that fails to load ends the scan; scenes from the files before it stay
        // registered.
        if (!LoadNodeTemplateFile(f.string(), *t, error)) return false;
        std::string name = t->name;
        RegisterScene(std::move(name), std::move(t));
    }
    return true;
}

bool Engine::HasScene(std::string_view name) const {
    return sceneTemplates_.find(name) != sceneTemplates_.end();
}

NodeTemplatePtr Engine::FindScene(std::string_view name) const {
    auto it = sceneTemplates_.find(name);
    return it == sceneTemplates_.end() ? nullptr : it->second;
}

void Engine::DestroyRoots(Scene& s, bool survivorsToo) {
    s.sweeping_ = true;
    // Roots made by the destroy callbacks go too.
    for (std::size_t done = 0; done < s.roots_.size();) {
        // Copied, since callbacks may add roots. With 3 roots of which one creates another, the
        // first round takes indexes 0 to 2 and the second takes 3. This relies on roots_ not
        // shrinking while sweeping_ is set.
        auto roots = std::vector<std::shared_ptr<Node>>(s.roots_.begin() + static_cast<std::ptrdiff_t>(done),
                                                        s.roots_.end());
        done = s.roots_.size();
        for (auto& r : roots)
            if (survivorsToo || !r->survivor_) DestroyNodeNow(r.get());
    }
    s.sweeping_ = false;
    std::erase_if(s.roots_, [](const std::shared_ptr<Node>& n) { return n->destroying_; });
}

void Engine::UnloadScene(Scene* s) {
    DestroyRoots(*s, false);
    // From here on SetActiveScene refuses the scene, including for listeners of the unload event.
    s->loaded_ = false;
    sceneUnloaded_.Invoke(s);
}

bool Engine::LoadScene(std::string_view name, SceneLoadMode mode) {
    auto it = sceneTemplates_.find(name);
    if (it == sceneTemplates_.end()) {
        ReportError("LoadScene", std::string("scene '") + std::string(name) + "' is not registered");
        return false;
    }
    return LoadSceneTemplate(it->second, mode) != nullptr;
}

Scene* Engine::LoadSceneTemplate(const NodeTemplatePtr& tpl, SceneLoadMode mode) {
    if (!tpl) return nullptr;
    Scene* old = activeScene_;
    // The unloaded scenes stay readable until the notifications, which name the previous one.
    std::vector<std::shared_ptr<Scene>> unloaded;
    if (mode == SceneLoadMode::Single) {
        // These shared pointers keep the old scenes alive past the clear below, so old is still
        // valid when the last event fires.
        unloaded = scenes_;
        for (auto& s : unloaded) UnloadScene(s.get());
        scenes_.clear();
    }
    Scene* scene = NewScene(tpl->name);
    if (mode == SceneLoadMode::Single) {
        activeScene_ = scene;
    }
    // Nodes are built first and woken together, as a loaded scene is.
    for (const auto& d : tpl->nodes) {
        auto n = std::make_shared<Node>();
        n->AttachTo(nullptr, scene);
        BuildNode(d, n.get());
    }
    // Waking nodes can add roots to the scene, so the loop walks a copy.
    for (auto& r : std::vector<std::shared_ptr<Node>>(scene->roots_)) {
        bool h = r->activeFlag_;
        // PropagateActive returns early when the state already matches, so the root has to be
        // inactive for its tree to be woken.
        r->activeInTree_ = false;
        if (h) PropagateActive(r.get(), true);
    }
    // Listeners run after Awake and OnEnable of the new nodes, while Start waits for the next
    // StartPass. An additive load leaves the active scene alone and fires only this event.
    sceneLoaded_.Invoke(scene, mode);
    if (mode == SceneLoadMode::Single) activeSceneChanged_.Invoke(old, scene);
    return scene;
}

bool Engine::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_) return false;
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return false;
    Scene* old = activeScene_;
    activeScene_ = scene;
    if (old != scene) activeSceneChanged_.Invoke(old, scene);
    return true;
}

// Builds the node tree of a description on `node` without waking anything: the nodes stay
// inactive in the hierarchy until the caller activates the root. Properties are set once the
// whole tree stands, so that they can name any node of it.
void Engine::BuildNode(const NodeDesc& d, Node* node) {
    std::vector<PendingProperties> pending;
    BuildTree(d, node, pending);
    std::vector<std::string> errors;
    for (const auto& [component, desc] : pending) {
        const base::TypeInfo* t = component->Type();
        base::Value self(std::static_pointer_cast<base::Object>(component));
        const std::string where = "scene " + component->GetNode()->GetName();
        for (const auto& [key, value] : *desc->properties) {
            const base::FieldInfo* f =
                t ? t->FindField(key, base::Bind::Instance | base::Bind::Public | base::Bind::NonPublic)
                  : nullptr;
            // An unknown or read-only property is reported and skipped; the remaining ones are
            // still applied.
            if (!f || !f->set) {
                ReportError(where, "'" + desc->type + "' has no settable property '" + key + "'");
                continue;
            }
            f->Set(self, ResolveTemplateValue(value, f->type, *node, errors));
            for (const std::string& e : errors) ReportError(where, "'" + desc->type + "." + key + "': " + e);
            errors.clear();
        }
    }
}

void Engine::BuildTree(const NodeDesc& d, Node* node, std::vector<PendingProperties>& pending) {
    node->SetName(d.name);
    node->activeFlag_ = d.active;
    // Inactive before components are added, so they are not woken before their properties are set.
    node->activeInTree_ = false;
    node->layer_ = d.layer;
    node->tag_ = d.tag;
    node->localPosition_ = d.position;
    node->localRotation_ = Quaternion::FromEuler(d.rotation);
    node->localScale_ = d.scale;
    for (const auto& cd : d.components) {
        auto c = node->AddComponentByName(cd.type);
        if (!c) {
            ReportError("scene " + d.name, "unknown component type '" + cd.type + "'");
            continue;
        }
        // Written directly, since nothing has been enabled yet and there is no callback to
        // trigger.
        c->enabled_ = cd.enabled;
        // The pointer refers into the description, which therefore has to stay unchanged until
        // BuildNode has applied the properties.
        if (cd.properties) pending.emplace_back(c, &cd);
    }
    for (const auto& cd : d.children) {
        auto child = std::make_shared<Node>();
        child->AttachTo(node, node->scene_);
        BuildTree(cd, child.get(), pending);
    }
}

std::shared_ptr<Node> Engine::Instantiate(const NodeDesc& desc, Node* parent) {
    auto n = std::make_shared<Node>();
    if (parent && parent->IsLive())
        n->AttachTo(parent, parent->scene_);
    else
        n->AttachTo(nullptr, activeScene_);
    BuildNode(desc, n.get());
    // Without a live parent the node is a root of the active scene, and only its own flag decides
    // whether it wakes.
    bool parentActive = parent && parent->IsLive() ? parent->activeInTree_ : true;
    if (desc.active && parentActive) PropagateActive(n.get(), true);
    return n;
}

std::shared_ptr<Node> Engine::Clone(Node* original, Node* parent, bool worldPositionStays) {
    if (!original || !original->IsLive()) return nullptr;
    // A clone made under the original (or under one of its children) is not copied into itself.
    Node* cloneRoot = nullptr;
    std::function<void(Node*, Node*)> copy = [&](Node* from, Node* to) {
        to->SetName(from->GetName());
        to->activeFlag_ = from->activeFlag_;
        to->activeInTree_ = false;
        to->layer_ = from->layer_;
        to->tag_ = from->tag_;
        to->localPosition_ = from->localPosition_;
        to->localRotation_ = from->localRotation_;
        to->localScale_ = from->localScale_;
        for (auto& c : from->components_) {
            if (!c->IsLive()) continue;
            const base::TypeInfo* t = c->Type();
            auto nc = t ? std::dynamic_pointer_cast<Component>(t->Create()) : nullptr;
            // A component whose type has no type information or cannot be created is left out of
            // the clone.
            if (!nc) continue;
            nc->enabled_ = c->enabled_;
            base::Value src(std::static_pointer_cast<base::Object>(c));
            base::Value dst(std::static_pointer_cast<base::Object>(nc));
            // Walks up the base types so that inherited fields are copied too. This happens before
            // AddComponent, so the values are in place when the clone wakes.
            for (const base::TypeInfo* ti = t; ti; ti = ti->base)
                for (const auto& f : ti->fields)
                    if (!f.isStatic && f.set && f.get) f.set(dst, f.get(src));
            to->AddComponent(nc);
        }
        const std::vector<std::shared_ptr<Node>> children = from->children_;
        for (auto& k : children) {
            // Clone(A, A), where A has a child B, attaches the new root under A first, so the
            // children of A are B and the new root. Skipping the latter gives the clone just a
            // copy of B and stops endless recursion.
            if (!k->IsLive() || k.get() == cloneRoot) continue;
            auto nk = std::make_shared<Node>();
            nk->AttachTo(to, to->scene_);
            copy(k.get(), nk.get());
        }
    };
    auto n = std::make_shared<Node>();
    cloneRoot = n.get();
    if (parent && parent->IsLive())
        n->AttachTo(parent, parent->scene_);
    else
        n->AttachTo(nullptr, activeScene_);
    copy(original, n.get());
    if (worldPositionStays) {
        // The copied local values would be taken relative to the new parent, so world position and
        // rotation are restored, before activation. Scale keeps its local value.
        n->SetPosition(original->GetPosition());
        n->SetRotation(original->GetRotation());
    }
    bool parentActive = parent && parent->IsLive() ? parent->activeInTree_ : true;
    if (n->activeFlag_ && parentActive) PropagateActive(n.get(), true);
    return n;
}

}  // namespace engine
