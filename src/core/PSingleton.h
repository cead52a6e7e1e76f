#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/PDebug.h"
#include "core/PSlt.h"
#include "engine/object/Component.h"
#include "engine/object/Engine.h"
#include "engine/object/Node.h"

namespace PModule {

// The contract of the generic singleton bases (the controllers use PSlt and PSltMono instead).
class IPSingleton {
public:
    virtual ~IPSingleton() = default;
    virtual void InitSingleton() = 0;
    virtual void OnDestroySingleton() = 0;
    virtual void DestroySingleton(bool destroyNode) = 0;
};

template <class T = void>
class PSingleton;

// State shared by PSingleton<T> and PSingletonMB<T>.
template <>
class PSingleton<void> {
public:
    // True from the start; nothing in the framework clears it.
    static inline std::atomic<bool> isAppRunning{true};
    // The thread that first used the bases.
    static std::thread::id MainThread();
    // While the application runs, a cleared isAppRunning makes the getters answer nothing on
    // the main thread.
    static bool Gated();
};

// A lazily created plain singleton.
template <class T>
class PSingleton : public IPSingleton {
public:
    // The instance, created on first use; nothing when gated.
    static std::shared_ptr<T> Instance() {
        if (PSingleton<>::Gated()) return nullptr;
        std::lock_guard lock(Mu());
        if (!Slot()) Slot() = std::make_shared<T>();
        return Slot();
    }
    // The instance, with InitSingleton called on it (at every call).
    static std::shared_ptr<T> GetInstance() {
        auto ins = Instance();
        if (ins) ins->InitSingleton();
        return ins;
    }

    void InitSingleton() override {}
    void OnDestroySingleton() override {}
    // Tears the instance down (creating it first when there is none) and drops it.
    void DestroySingleton(bool destroyNode) override {
        if (auto ins = Instance()) ins->OnDestroySingleton();
        std::lock_guard lock(Mu());
        Slot().reset();
    }

private:
    static std::recursive_mutex& Mu() {
        static std::recursive_mutex mu;
        return mu;
    }
    static std::shared_ptr<T>& Slot() {
        static std::shared_ptr<T> slot;
        return slot;
    }
};

// A component singleton: the first T found in the loaded scenes, else a T on a new node
// "(singleton) <full type name>" that survives scene loads while the application runs.
template <class T>
class PSingletonMB : public engine::Component, public IPSingleton {
public:
    static std::shared_ptr<T> Instance() {
        if (PSingleton<>::Gated()) return nullptr;
        std::lock_guard lock(Mu());
        auto& slot = Slot();
        // A destroyed instance counts as none.
        if (!engine::IsLive(slot)) {
            slot = FindLoaded();
            if (!slot) slot = CreateOnNode();
        }
        return slot;
    }
    static std::shared_ptr<T> GetInstance() {
        auto ins = Instance();
        if (ins) ins->InitSingleton();
        return ins;
    }

    void InitSingleton() override {}
    void OnDestroySingleton() override {}
    void DestroySingleton(bool destroyNode) override {
        const std::string type = PSltMono::TypeNameOf(typeid(T));
        PDebug::Log("OnDestroy1 {0}", type);
        std::shared_ptr<T> ins;
        {
            std::lock_guard lock(Mu());
            ins = Slot();
        }
        if (ins) {
            PDebug::Log("OnDestroy2 {0}", type);
            ins->OnDestroySingleton();
            if (destroyNode) {
                PDebug::Log("OnDestroy3 {0}", type);
                // Deferred, so the node's own OnDestroy finds the instance already dropped.
                if (engine::Engine::CurrentOrNull() && ins->GetNode()) engine::Destroy(ins->GetNode());
            }
        }
        std::lock_guard lock(Mu());
        Slot().reset();
    }

    void OnDestroy() override { DestroySingleton(false); }

    static std::string NodeName() { return "(singleton) " + PSltMono::TypeNameOf(typeid(T)); }

private:
    static std::shared_ptr<T> FindLoaded() {
        engine::Engine* e = engine::Engine::CurrentOrNull();
        if (!e) return nullptr;
        for (engine::Node* n : e->AllNodes()) {
            if (!n->ActiveInTree()) continue;
            if (auto c = n->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    static std::shared_ptr<T> CreateOnNode() {
        engine::Engine* e = engine::Engine::CurrentOrNull();
        if (!e) return nullptr;
        auto node = engine::Node::Create(NodeName());
        auto c = node->AddComponent<T>();
        if (e->Application().isPlaying) node->KeepAcrossScenes();
        return c;
    }
    static std::recursive_mutex& Mu() {
        static std::recursive_mutex mu;
        return mu;
    }
    static std::shared_ptr<T>& Slot() {
        static std::shared_ptr<T> slot;
        return slot;
    }
};

}  // namespace PModule
