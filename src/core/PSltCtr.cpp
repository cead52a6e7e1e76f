#include "core/PSltCtr.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <shared_mutex>
#include <thread>

#include "base/Bind.h"
#include "core/MConfig.h"
#include "core/PAutoId.h"
#include "core/PDebug.h"
#include "core/PReflectCtr.h"
#include "engine/object/Engine.h"

namespace PModule {

namespace {

// A creation under way: the thread making it, and whether it has ended.
struct Creation {
    std::thread::id owner;
    bool over = false;
};

struct Registry {
    // Look-ups take the shared lock. The creation of one type is claimed under `createMu` and runs
    // without any lock, so a controller's construction and OnInitSlt may wait for other threads
    // that create other controllers. A second thread asking for a type under construction waits
    // for it; one whose waiting would close a circle of threads gets null instead.
    std::shared_mutex mapMu;
    std::map<const base::TypeInfo*, std::shared_ptr<IPSlt>> map;
    std::mutex createMu;
    std::condition_variable created;
    std::map<const base::TypeInfo*, std::shared_ptr<Creation>> creating;
    std::map<std::thread::id, const base::TypeInfo*> waitingFor;
    std::mutex idMu;
    PAutoId ids{static_cast<std::uint32_t>(MConfig::SLT_PREORITY.size() + 1), 0xFFFFFFFEu};
    std::atomic<bool> gateOpen{true};
    bool mainKnown = false;
    std::thread::id main;
};

Registry& Reg() {
    static Registry r;
    return r;
}

bool OnMainThread() {
    Registry& r = Reg();
    std::lock_guard lock(r.idMu);
    if (!r.mainKnown) {
        r.mainKnown = true;
        r.main = std::this_thread::get_id();
    }
    return r.main == std::this_thread::get_id();
}

std::uint32_t IdFor(const base::TypeInfo* type) {
    const std::string& shortName = type->shortName;
    const auto& prio = MConfig::SLT_PREORITY;
    for (std::size_t i = 0; i < prio.size(); ++i)
        if (prio[i] == shortName) return static_cast<std::uint32_t>(i + 1);
    Registry& r = Reg();
    std::lock_guard lock(r.idMu);
    return r.ids.AutoId();
}

std::vector<std::shared_ptr<IPSlt>> SnapshotHighestFirst() {
    Registry& r = Reg();
    std::vector<std::shared_ptr<IPSlt>> all;
    {
        std::shared_lock lock(r.mapMu);
        for (auto& [t, s] : r.map) all.push_back(s);
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a->GetSltId() > b->GetSltId(); });
    return all;
}

template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        PDebug::LogError(std::string("PSltCtr.") + what + " error:" + e.what());
    }
}

}  // namespace

std::shared_ptr<IPSlt> PSltCtr::Lookup(const base::TypeInfo* type) {
    Registry& r = Reg();
    std::shared_lock lock(r.mapMu);
    auto it = r.map.find(type);
    return it == r.map.end() ? nullptr : it->second;
}

bool PSltCtr::MayCreate() {
    Registry& r = Reg();
    if (!OnMainThread()) return true;  // the gate guards the main thread only
    engine::Engine* e = engine::Engine::CurrentOrNull();
    bool running = e && e->Application().isPlaying;
    return !running || r.gateOpen;
}

namespace {

// Whether the creation `type`, made by another thread, waits (through the threads it waits for)
// on this thread: waiting for it would never end. Under createMu.
bool WouldWaitForItself(Registry& r, const base::TypeInfo* type) {
    const std::thread::id me = std::this_thread::get_id();
    for (std::size_t hops = 0; hops <= r.creating.size(); ++hops) {
        auto c = r.creating.find(type);
        if (c == r.creating.end()) return false;
        if (c->second->owner == me) return true;
        auto w = r.waitingFor.find(c->second->owner);
        if (w == r.waitingFor.end()) return false;
        type = w->second;
    }
    return true;
}

}  // namespace

std::shared_ptr<IPSlt> PSltCtr::CreateGuarded(const base::TypeInfo* type,
                                              const std::function<std::shared_ptr<IPSlt>()>& make) {
    Registry& r = Reg();
    auto creation = std::make_shared<Creation>();
    {
        std::unique_lock lock(r.createMu);
        for (;;) {
            if (auto found = Lookup(type)) return found;  // another thread made it meanwhile
            auto it = r.creating.find(type);
            if (it == r.creating.end()) break;
            // Under construction by this thread (a look-up from its own constructor), or by
            // threads that wait for this one: no instance to give yet.
            if (WouldWaitForItself(r, type)) return nullptr;
            auto other = it->second;
            r.waitingFor[std::this_thread::get_id()] = type;
            r.created.wait(lock, [&] { return other->over; });
            r.waitingFor.erase(std::this_thread::get_id());
        }
        creation->owner = std::this_thread::get_id();
        r.creating.emplace(type, creation);
    }
    // Ends the claim however the creation ends; waiting threads then find the instance, or make
    // one themselves.
    auto release = [&] {
        std::lock_guard lock(r.createMu);
        creation->over = true;
        r.creating.erase(type);
        r.created.notify_all();
    };
    std::shared_ptr<IPSlt> made;
    try {
        made = make();
        if (!made) {
            release();
            return nullptr;
        }
        made->SetSltId(IdFor(type));
        {
            std::unique_lock mapLock(r.mapMu);
            r.map.emplace(type, made);
            generation_.fetch_add(1, std::memory_order_release);
        }
    } catch (const std::exception& e) {
        release();
        PDebug::LogError("PSltCtr.Slt<{0}>error:{1}", type->fullName, std::string(e.what()));
        return nullptr;
    }
    // Registered: look-ups from here on, this thread's own from inside OnInitSlt included, find it.
    release();
    try {
        made->OnInitSlt();
        return made;
    } catch (const std::exception& e) {
        // An instance that failed in OnInitSlt stays registered, so later look-ups find it.
        PDebug::LogError("PSltCtr.Slt<{0}>error:{1}", type->fullName, std::string(e.what()));
        return nullptr;
    }
}

std::shared_ptr<IPSlt> PSltCtr::CreateByType(const base::TypeInfo* type) {
    static const base::TypeInfo* mono = base::TypeRegistry::Instance().Declare(typeid(PSltMono));
    static const base::TypeInfo* plain = base::TypeRegistry::Instance().Declare(typeid(PSlt));
    if (type->IsA(mono)) {
        auto c = PSltMono::CreateNew(type);
        return c ? std::static_pointer_cast<IPSlt>(c) : nullptr;
    }
    if (type->IsA(plain)) {
        auto o = type->Create();
        auto p = std::dynamic_pointer_cast<PSlt>(o);
        return p ? std::static_pointer_cast<IPSlt>(p) : nullptr;
    }
    return nullptr;
}

std::shared_ptr<IPSlt> PSltCtr::Slt(const base::TypeInfo* type, bool emptyCreate) {
    if (!type) return nullptr;
    if (auto found = Lookup(type)) return found;
    if (!emptyCreate || !MayCreate()) return nullptr;
    static const base::TypeInfo* mono = base::TypeRegistry::Instance().Declare(typeid(PSltMono));
    static const base::TypeInfo* plain = base::TypeRegistry::Instance().Declare(typeid(PSlt));
    if (!type->IsA(mono) && !type->IsA(plain)) return nullptr;
    return CreateGuarded(type, [type] { return CreateByType(type); });
}

namespace {
const base::TypeInfo* Resolve(std::string_view name) {
    if (const base::TypeInfo* t = PReflectCtr::FindType(name)) return t;
    if (name.find('.') == std::string_view::npos)
        return PReflectCtr::FindType("PModule." + std::string(name));
    return nullptr;
}
}  // namespace

std::shared_ptr<IPSlt> PSltCtr::Slt(std::string_view typeName, bool emptyCreate) {
    // A name that is no singleton class is the caller's mistake: say so rather than answer nil
    // without a word.
    const base::TypeInfo* type = Resolve(typeName);
    static const base::TypeInfo* mono = base::TypeRegistry::Instance().Declare(typeid(PSltMono));
    static const base::TypeInfo* plain = base::TypeRegistry::Instance().Declare(typeid(PSlt));
    if (!type)
        PDebug::LogWarning("PSltCtr.Slt: no class is named \"" + std::string(typeName) + "\"");
    else if (!type->IsA(mono) && !type->IsA(plain))
        PDebug::LogWarning("PSltCtr.Slt: " + type->fullName + " is not a singleton class");
    return Slt(type, emptyCreate);
}

bool PSltCtr::DestroySlt(const base::TypeInfo* type) {
    if (!type) return false;
    Registry& r = Reg();
    std::shared_ptr<IPSlt> removed;
    {
        std::unique_lock lock(r.mapMu);
        auto it = r.map.find(type);
        if (it == r.map.end()) return false;
        removed = std::move(it->second);
        r.map.erase(it);
        generation_.fetch_add(1, std::memory_order_release);
    }
    Guarded("DestroySlt", [&] { removed->DestroySlt(); });
    return true;
}

bool PSltCtr::DestroySlt(std::string_view typeName) {
    return DestroySlt(Resolve(typeName));
}

void PSltCtr::DestroySltAll() {
    Registry& r = Reg();
    if (!r.gateOpen.exchange(false)) return;
    for (auto& s : SnapshotHighestFirst()) {
        Guarded("DestroySltAll", [&] {
            s->OnDestroySlt();
            s->DestroySlt();
        });
    }
    std::unique_lock lock(r.mapMu);
    r.map.clear();
    generation_.fetch_add(1, std::memory_order_release);
}

void PSltCtr::RestartSltAll() {
    Registry& r = Reg();
    if (!r.gateOpen.exchange(false)) return;
    for (auto& s : SnapshotHighestFirst()) Guarded("RestartSltAll", [&] { s->OnRestartSlt(); });
    {
        std::unique_lock lock(r.mapMu);
        r.map.clear();
        generation_.fetch_add(1, std::memory_order_release);
    }
    r.gateOpen = true;
}

void PSltCtr::RunOnStart() {
    Registry& r = Reg();
    {
        std::lock_guard idLock(r.idMu);
        r.ids.Reset();
        r.mainKnown = true;
        r.main = std::this_thread::get_id();
    }
    {
        std::unique_lock mapLock(r.mapMu);
        r.map.clear();
        generation_.fetch_add(1, std::memory_order_release);
    }
    r.gateOpen = true;
}

bool PSltCtr::IsCreationOpen() {
    return Reg().gateOpen;
}

std::size_t PSltCtr::Count() {
    Registry& r = Reg();
    std::shared_lock lock(r.mapMu);
    return r.map.size();
}

std::vector<std::shared_ptr<IPSlt>> PSltCtr::All() {
    auto all = SnapshotHighestFirst();
    std::reverse(all.begin(), all.end());
    return all;
}

void PSltCtr::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto toValue = [](const std::shared_ptr<IPSlt>& s) {
        return s ? base::Value(s->AsObject()) : base::Value();
    };
    base::ClassBuilder<IPSlt>("PModule.IPSlt", base::TypeKind::Interface).NoFactory();
    base::ClassBuilder<PSlt>("PModule.PSlt", base::TypeKind::Plain)
        .Base<base::Object>()
        .Implements<IPSlt>()
        .NoFactory()
        .Field("m_IsDestroy", &PSlt::m_IsDestroy)
        .Property("SltId", &PSlt::GetSltId)
        .Method("OnInitSlt", &PSlt::OnInitSlt)
        .Method("OnDestroySlt", &PSlt::OnDestroySlt)
        .Method("OnRestartSlt", &PSlt::OnRestartSlt)
        .Method("DestroySlt", &PSlt::DestroySlt)
        // Typed forms take the type's name first.
        .Static("CreateNew",
                [](std::string typeName) -> base::Value {
                    auto made = PSlt::CreateNew(PReflectCtr::FindType(typeName));
                    return made ? base::Value(made->AsObject()) : base::Value();
                })
        .Params({"typeName"});
    base::ClassBuilder<PSltMono>("PModule.PSltMono", base::TypeKind::Component)
        .Base<engine::Component>()
        .Implements<IPSlt>()
        .NoFactory()
        .Field("m_IsDestroy", &PSltMono::m_IsDestroy)
        .Property("SltId", &PSltMono::GetSltId)
        .Method("OnInitSlt", &PSltMono::OnInitSlt)
        .Method("OnDestroySlt", &PSltMono::OnDestroySlt)
        .Method("OnRestartSlt", &PSltMono::OnRestartSlt)
        .Method("DestroySlt", &PSltMono::DestroySlt)
        .Static("CreateNew",
                [](std::string typeName) -> base::Value {
                    auto made = PSltMono::CreateNew(PReflectCtr::FindType(typeName));
                    return made ? base::Value(made->AsObject()) : base::Value();
                })
        .Params({"typeName"});
    base::ClassBuilder<PAutoIdRef>("PModule.PAutoId", base::TypeKind::Plain)
        .Base<base::Object>()
        .Property("AutoId", [](PAutoIdRef& r) { return r.ids.AutoId(); })
        .Method("Reset",
                [](PAutoIdRef& r, std::uint32_t idOri, std::uint32_t idMax) { r.ids.Reset(idOri, idMax); })
        .Params({"idOri", "idMax"})
        .Method("Reset", [](PAutoIdRef& r) { r.ids.Reset(); });
    base::ClassBuilder<PSltCtr>("PModule.PSltCtr", base::TypeKind::Static)
        .NoFactory()
        .Static(
            "Slt",
            [toValue](std::string name, bool create) { return toValue(Slt(std::string_view(name), create)); },
            {true})
        .Params({"tp", "emptyCreate"})
        .Static("DestroySlt", [](std::string name) { return DestroySlt(std::string_view(name)); })
        .Params({"tp"})
        .Static("DestroySltAll", &PSltCtr::DestroySltAll)
        .Static("RestartSltAll", &PSltCtr::RestartSltAll)
        .Static("RunOnStart", &PSltCtr::RunOnStart);
}

}  // namespace PModule
