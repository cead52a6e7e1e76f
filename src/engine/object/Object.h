#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "base/Value.h"

namespace engine {

// Base of nodes, components and assets. Objects are shared: destroying one marks it dead and
// detaches it, but never frees it under a live reference, which then answers "not live".
class Object : public base::Object {
public:
    Object();
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique in the run, never reused.
    std::int32_t GetObjectId() const { return instanceId_; }
    const std::string& GetName() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    bool IsLive() const override { return !destroyed_; }
    bool IsDestroyed() const { return destroyed_; }
    // The registered full type name ("engine.Node", "PModule.PAppCtr"), or the C++ name.
    std::string TypeName() const;
    // Objects in memory, destroyed ones that references still hold included (leak checks).
    static std::int64_t LiveCount();

    template <class T>
    std::shared_ptr<T> SharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

protected:
    friend class Engine;
    void MarkDestroyed() { destroyed_ = true; }
    // Runs once when an object that is neither a node nor a component is destroyed, so assets
    // can let go of their memory while references to them live on.
    virtual void OnDestroyed() {}

private:
    std::int32_t instanceId_;
    std::string name_;
    bool destroyed_ = false;
    bool deferred_ = false;  // queued for destruction at the end of the frame
};

// A reference that outlives destruction: it keeps the object's memory but answers "not live"
// once the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(std::shared_ptr<T> p) : p_(std::move(p)) {}
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    Ref(const Ref<U>& o) : p_(o.Shared()) {}
    // From a raw pointer to an object owned by a shared_ptr.
    static Ref FromRaw(T* raw) {
        if (!raw) return {};
        return Ref(std::dynamic_pointer_cast<T>(raw->shared_from_this()));
    }

    bool IsLive() const { return p_ && p_->IsLive(); }
    explicit operator bool() const { return IsLive(); }
    // The object, or null when it is gone or destroyed.
    T* Get() const { return IsLive() ? p_.get() : nullptr; }
    // The object even when destroyed (its fields stay readable).
    T* Raw() const { return p_.get(); }
    const std::shared_ptr<T>& Shared() const { return p_; }
    T* operator->() const { return p_.get(); }
    T& operator*() const { return *p_; }
    void Reset() { p_.reset(); }
    template <class U>
    Ref<U> As() const {
        return Ref<U>(std::dynamic_pointer_cast<U>(p_));
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsLive(); }

private:
    std::shared_ptr<T> p_;
};

// True when the object exists and has not been destroyed.
inline bool IsLive(const base::Object* o) {
    return o && o->IsLive();
}
template <class T>
bool IsLive(const std::shared_ptr<T>& o) {
    return o && o->IsLive();
}

}  // namespace engine
