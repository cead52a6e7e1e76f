#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/TypeRegistry.h"
#include "base/Value.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"

namespace PModule {

// The contract of a singleton controller.
class IPSlt {
public:
    virtual ~IPSlt() = default;
    // Reset for a restart of the game.
    virtual void OnRestartSlt() = 0;
    // Called once, right after the registry created and registered the controller.
    virtual void OnInitSlt() = 0;
    // Release what the controller holds.
    virtual void OnDestroySlt() = 0;
    // Destroy the controller object itself.
    virtual void DestroySlt() = 0;
    virtual std::uint32_t GetSltId() const = 0;
    virtual void SetSltId(std::uint32_t id) = 0;
    // The controller as a value (scripts receive it this way).
    virtual base::ObjectPtr AsObject() = 0;
};

// Base of controllers that are plain objects.
class PSlt : public base::Object, public IPSlt {
public:
    void OnRestartSlt() override {
        OnDestroySlt();
        DestroySlt();
        m_IsDestroy = false;
    }
    void OnInitSlt() override {}
    void OnDestroySlt() override {}
    void DestroySlt() override {}
    std::uint32_t GetSltId() const override { return sltId_; }
    void SetSltId(std::uint32_t id) override { sltId_ = id; }
    base::ObjectPtr AsObject() override { return shared_from_this(); }

    template <class T>
    static std::shared_ptr<T> CreateNew() {
        return std::make_shared<T>();
    }
    // The same for a registered type; null when it is not a plain controller.
    static std::shared_ptr<PSlt> CreateNew(const base::TypeInfo* type);

    bool m_IsDestroy = false;

private:
    std::uint32_t sltId_ = 0;
};

// Base of controllers that live as a component on a node of their own, which survives scene
// loads and is named "singleton_" + the full type name.
class PSltMono : public engine::Component, public IPSlt {
public:
    void OnRestartSlt() override {
        OnDestroySlt();
        DestroySlt();
        m_IsDestroy = false;
    }
    void OnInitSlt() override {}
    void OnDestroySlt() override {}
    // Destroys the controller's node at once.
    void DestroySlt() override;
    std::uint32_t GetSltId() const override { return sltId_; }
    void SetSltId(std::uint32_t id) override { sltId_ = id; }
    base::ObjectPtr AsObject() override { return shared_from_this(); }

    // A new node with the component T on it.
    template <class T>
    static std::shared_ptr<T> CreateNew() {
        auto node = engine::Node::Create(NodeName(TypeNameOf(typeid(T))));
        auto c = node->AddComponent<T>();
        node->KeepAcrossScenes();
        return c;
    }
    // The same for a registered component type.
    static std::shared_ptr<PSltMono> CreateNew(const base::TypeInfo* type);

    static std::string NodeName(const std::string& fullTypeName) { return "singleton_" + fullTypeName; }
    static std::string TypeNameOf(const std::type_info& t);

    bool m_IsDestroy = false;

private:
    std::uint32_t sltId_ = 0;
};

}  // namespace PModule
