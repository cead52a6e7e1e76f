/*
 * Keeps the scene tree consistent as nodes are created, moved, switched on or off and given
 * components, and converts between local and world space. A node sits in one owning list, its
 * parent's children or its scene's roots, so a move detaches it first and then attaches it.
 * Changes of effective activity go to the engine, which is reached through Engine::Current().
 * World values are not cached: each request climbs the parent chain.
 */
#include "engine/object/Node.h"

#include <algorithm>
#include <typeinfo>

#include "engine/object/Engine.h"
#include "engine/object/Scene.h"

namespace engine {

namespace {
Vector3 Mul(const Vector3& a, const Vector3& b) {
    return Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
}
Vector3 Div(const Vector3& a, const Vector3& b) {
    // A zero divisor gives 0 instead of infinity or NaN, so an axis with zero scale collapses to
    // 0.
    auto d = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return Vector3(d(a.x, b.x), d(a.y, b.y), d(a.z, b.z));
}
}  // namespace

Node::Node() {
    Engine::RequireMainThread("Creating a node");
}

Node::~Node() = default;

std::shared_ptr<Node> Node::Create(std::string name, Node* parent) {
    Engine& e = Engine::Current();
    auto n = std::make_shared<Node>();
    n->SetName(std::move(name));
    // A null or destroyed parent makes the node a root of the active scene. Copying the parent's
    // activity is enough here, as the new node has no components or children to notify.
    if (parent && parent->IsLive()) {
        n->AttachTo(parent, parent->scene_);
        n->activeInTree_ = parent->activeInTree_;
    } else {
        n->AttachTo(nullptr, e.GetActiveScene());
    }
    return n;
}

// Does not remove the node from an earlier list, so callers detach first. With no parent, the
// scene must be non-null because its root list is used. A negative or too large index appends.
void Node::AttachTo(Node* parent, Scene* scene, int index) {
    auto self = std::static_pointer_cast<Node>(shared_from_this());
    NoteTreeChange();
    parent_ = parent;
    auto& list = parent ? parent->children_ : scene->roots_;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        list.push_back(self);
    else
        list.insert(list.begin() + index, self);
    // The whole subtree moves to the scene of its new place.
    if (scene_ != scene)
        Walk([scene](Node* n) {
            n->scene_ = scene;
            return true;
        });
}

void Node::DetachFromParent() {
    // The node's own children_ serves as a marker for "in no list", which the next line tests.
    auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    if (&list == &children_) return;
    // While the scene is sweeping, a root being destroyed leaves its entry in the root list.
    if (!parent_ && destroying_ && scene_->sweeping_) return;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it != list.end()) list.erase(it);
    // scene_ stays set, since SetParent reads it afterwards to choose the scene of a new root.
    parent_ = nullptr;
}

bool Node::SetParent(Node* parent, bool worldPositionStays) {
    if (!IsLive() || destroying_) return false;
    Engine::RequireMainThread("Moving a node");
    if (parent && (!parent->IsLive() || parent == this || parent->IsChildOf(this))) return false;
    // The same parent is a successful no-op that keeps the sibling order; a node with neither
    // parent nor scene goes on to be attached.
    if (parent == parent_ && (parent || scene_)) return true;
    Vector3 wp;
    Quaternion wr;
    Vector3 ws;
    // Read before detaching, because these values are computed through the old parent.
    if (worldPositionStays) {
        wp = GetPosition();
        wr = GetRotation();
        ws = GetWorldScale();
    }
    // The list entry may be the last owner, so this reference keeps the node alive between
    // detaching and attaching.
    auto keep = std::static_pointer_cast<Node>(shared_from_this());
    DetachFromParent();
    Scene* scene = parent ? parent->scene_ : (scene_ ? scene_ : Engine::Current().GetActiveScene());
    if (survivor_ && !parent) scene = Engine::Current().SurvivorScene();
    AttachTo(parent, scene);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Per axis: world scale 6 under a parent of scale 2 gives local scale 3.
        Vector3 ps = parent ? parent->GetWorldScale() : Vector3(1, 1, 1);
        localScale_ = Div(ws, ps);
    }
    bool parentActive = parent ? parent->activeInTree_ : true;
    bool h = activeFlag_ && parentActive;
    // Comes last, so the new parent and transform are in place when the activity change spreads.
    if (h != activeInTree_) Engine::Current().PropagateActive(this, h);
    return true;
}

// Also returns 0 when the node is in no list, so 0 alone does not prove it is first.
int Node::GetSiblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& p) { return p.get() == this; });
    if (it == list->end()) return;
    auto self = *it;
    list->erase(it);
    // The index applies to the list without this node: in A, B, C, moving A to 1 gives B, A, C,
    // and moving it to 2 appends it.
    if (index < 0 || static_cast<std::size_t>(index) >= list->size())
        list->push_back(self);
    else
        list->insert(list->begin() + index, self);
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this node. The first
// live match is taken at each level without backtracking: if only the second of two children named
// "a" has a "b", "a/b" gives null.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->IsLive() && c->GetName() == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Node*>(cur);
}

Node* Node::GetRoot() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<Node*>(n);
}

// A node counts as its own child here, which also lets SetParent refuse cycles.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

Scene* Node::GetScene() const {
    return scene_;
}

void Node::SetActive(bool active) {
    if (activeFlag_ == active || !IsLive()) return;
    activeFlag_ = active;
    bool parentActive = parent_ ? parent_->activeInTree_ : true;
    bool h = active && parentActive;
    // Under an inactive parent only the flag changes; it takes effect once the ancestors become
    // active.
    if (h != activeInTree_) Engine::Current().PropagateActive(this, h);
}

void Node::KeepAcrossScenes() {
    if (!IsLive()) return;
    // Called on a descendant, this keeps the whole tree, starting from its root.
    Node* root = GetRoot();
    root->survivor_ = true;
    Scene* s = Engine::Current().SurvivorScene();
    if (root->scene_ == s) return;
    auto keep = std::static_pointer_cast<Node>(root->shared_from_this());
    root->DetachFromParent();
    root->AttachTo(nullptr, s);
}

bool Node::AddComponent(const std::shared_ptr<Component>& c) {
    if (!c || !IsLive() || destroying_ || c->node_ || c->IsDestroyed()) return false;
    Engine::RequireMainThread("Adding a component");
    if (c->OnePerNode()) {
        const Component& added = *c;
        for (const auto& other : components_) {
            // typeid on a reference yields the object's exact dynamic type, so a derived component
            // may sit beside one of its base type.
            const Component& held = *other;
            if (held.IsLive() && typeid(held) == typeid(added)) return false;
        }
    }
    c->node_ = std::static_pointer_cast<Node>(shared_from_this());
    components_.push_back(c);
    ++componentsVersion_;
    NoteTreeChange();
    // The component is linked and listed before activation, so its callbacks can already reach the
    // node. On an inactive node it is attached without being activated.
    if (activeInTree_) Engine::Current().Activate(c.get());
    return true;
}

std::shared_ptr<Component> Node::AddComponentByName(std::string_view typeName) {
    const base::TypeInfo* t = base::TypeRegistry::Instance().Find(typeName);
    if (!t || t->kind == base::TypeKind::Builtin) return nullptr;
    auto c = std::dynamic_pointer_cast<Component>(t->Create());
    if (!c || !AddComponent(c)) return nullptr;
    return c;
}

std::shared_ptr<Component> Node::GetComponent(const base::TypeInfo* type) const {
    if (!type) return nullptr;
    for (const auto& c : components_) {
        if (!c->IsLive()) continue;
        const base::TypeInfo* t = c->Type();
        if (t && t->IsA(type)) return c;
    }
    return nullptr;
}

void Node::Walk(const std::function<bool(Node*)>& f) const {
    Node* self = const_cast<Node*>(this);
    if (!f(self)) return;
    // The copy holds the children, so the visitor may detach or destroy them during the walk. It
    // is taken after f runs, so children that f adds to this node are visited too.
    auto kids = children_;
    for (const auto& c : kids) c->Walk(f);
}

Vector3 Node::TransformPoint(const Vector3& p) const {
    // Scale, then rotation, then translation: with scale 2, no rotation and position x = 1, a
    // point at x = 3 lands at x = 7.
    Vector3 local = localPosition_ + localRotation_ * Mul(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Node::InverseTransformPoint(const Vector3& p) const {
    // Undoes the outermost ancestor first, then this node in reverse order: x = 7 becomes (7 - 1)
    // / 2 = 3.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Div(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Node::TransformDirection(const Vector3& d) const {
    return GetRotation() * d;
}

Vector3 Node::GetPosition() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Node::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Node::GetRotation() const {
    return parent_ ? parent_->GetRotation() * localRotation_ : localRotation_;
}

void Node::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->GetRotation()) * q : q;
}

Vector3 Node::GetWorldScale() const {
    // Multiplies per axis and ignores rotation: a child turned 90 degrees about z under scale (2,
    // 1, 1) still reports 2 on x, though its own y axis is the stretched one.
    return parent_ ? Mul(parent_->GetWorldScale(), localScale_) : localScale_;
}

Matrix4 Node::LocalToWorldMatrix() const {
    Matrix4 local = Matrix4::Compose(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Matrix4 Node::WorldToLocalMatrix() const {
    return LocalToWorldMatrix().Inverted();
}

}  // namespace engine
