#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {

class Scene;
class Engine;

// A scene node: a named place in the hierarchy with an active flag, a layer, a transform and
// components. Nodes own their children and components.
class Node : public Object {
public:
    Node();
    ~Node() override;

    // A new root node of the active scene, or a child of `parent`.
    static std::shared_ptr<Node> Create(std::string name, Node* parent = nullptr);

    // Hierarchy.
    Node* GetParent() const { return parent_; }
    // Moves the node under `parent` (null: a root of its scene). With `worldPositionStays` the
    // world placement is kept; otherwise the local values are. Refused for a destroyed node or
    // a parent inside the node's own subtree.
    bool SetParent(Node* parent, bool worldPositionStays = true);
    std::size_t GetChildCount() const { return children_.size(); }
    Node* GetChild(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    const std::vector<std::shared_ptr<Node>>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // A descendant by a "/"-separated path of names; inactive nodes included.
    Node* Find(std::string_view path) const;
    Node* GetRoot() const;
    bool IsChildOf(const Node* ancestor) const;
    Scene* GetScene() const;

    // Activity: the node's own flag, and whether it and every ancestor have theirs set.
    bool ActiveFlag() const { return activeFlag_; }
    bool ActiveInTree() const { return activeInTree_; }
    void SetActive(bool active);
    int GetLayer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer & 31; }
    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // Keeps the node (a root) through single-mode scene loads.
    void KeepAcrossScenes();
    bool SurvivesSceneLoad() const { return survivor_; }
    bool IsBeingDestroyed() const { return destroying_; }

    // Components.
    template <class T, class... A>
    std::shared_ptr<T> AddComponent(A&&... a) {
        auto c = std::make_shared<T>(std::forward<A>(a)...);
        c->template BindFrameCallbacks<T>();
        return AddComponent(c) ? c : nullptr;
    }
    // Attaches a component made elsewhere (by the type registry, say). False when the node is
    // destroyed or the component already belongs to a node.
    bool AddComponent(const std::shared_ptr<Component>& c);
    // Creates a registered component type by name and attaches it.
    std::shared_ptr<Component> AddComponentByName(std::string_view typeName);

    template <class T>
    std::shared_ptr<T> GetComponent() const {
        for (const auto& c : components_)
            if (c->IsLive())
                if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponents() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& c : components_)
            if (c->IsLive())
                if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(std::move(t));
        return out;
    }
    // The first component whose registered type is `type` or derives from it.
    std::shared_ptr<Component> GetComponent(const base::TypeInfo* type) const;
    // Pre-order over the subtree, this node first.
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponentsInSubtree(bool includeInactive = false) const {
        std::vector<std::shared_ptr<T>> out;
        Walk([&](Node* n) {
            if (!includeInactive && !n->activeInTree_) return false;
            for (auto& c : n->GetComponents<T>()) out.push_back(std::move(c));
            return true;
        });
        return out;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
    // Changes whenever a component is attached or taken off, so callers may cache look-ups.
    std::uint32_t ComponentsVersion() const { return componentsVersion_; }
    // Changes whenever any node changes parent or components, or any component is enabled or
    // disabled: look-ups along the ancestors may be cached against it.
    static std::uint64_t TreeVersion() { return treeVersion_; }
    static void NoteTreeChange() { ++treeVersion_; }

    // Visits the subtree in pre-order; returning false from `f` skips a node's children.
    void Walk(const std::function<bool(Node*)>& f) const;

    // Transform.
    const Vector3& GetLocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    const Quaternion& GetLocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q; }
    Vector3 GetLocalEulerAngles() const { return localRotation_.ToEuler(); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation_ = Quaternion::FromEuler(e); }
    const Vector3& GetLocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }
    Vector3 GetPosition() const;
    void SetPosition(const Vector3& p);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 GetEulerAngles() const { return GetRotation().ToEuler(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::FromEuler(e)); }
    // The world scale, approximate under rotated parents.
    Vector3 GetWorldScale() const;
    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;

private:
    friend class Engine;
    friend class Component;
    friend class Scene;

    void DetachFromParent();
    void AttachTo(Node* parent, Scene* scene, int index = -1);

    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    std::uint32_t componentsVersion_ = 0;
    static inline std::uint64_t treeVersion_ = 0;
    bool activeFlag_ = true;
    bool activeInTree_ = true;
    bool destroying_ = false;
    bool pendingDestroy_ = false;
    bool survivor_ = false;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_{1, 1, 1};
};

template <class T>
std::shared_ptr<T> Component::GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
}

}  // namespace engine
