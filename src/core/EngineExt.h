#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <optional>

#include "base/Value.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/physics/Physics.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace PModule {

class PNodeBdlBase;

// Helpers over scene nodes: searches by exact name, component look-ups by type and by type
// name, walks, activity, destruction, cloning and placement setters. Nothing here keeps state.
//
// A node that is not live (null or destroyed) never matches and never fails a search: the
// result is null or false. Names compare exactly.
//
// Match counter (`idxArr`): an optional shared list whose element 0 asks for the n-th match.
// Each match decrements it; the match that brings it to 0 or below is the result, and the list
// keeps the decremented value. A null or empty list means "the first match".
class EngineExt {
public:
    using Node = engine::Node;
    using Component = engine::Component;
    using NodeCallback = std::function<void(Node*)>;
    using NodeFilter = std::function<bool(Node*)>;
    using CpntFilter = std::function<bool(Component*)>;
    template <class T>
    using Filter = std::function<bool(T*)>;

    // ---- Node search ----

    // `tr` (with `isFirst`) and everything below it: a node's direct children are looked at
    // before anything deeper below it, and each child's branch is searched in child order.
    // The subtree of `exld` is skipped.
    static Node* GetNodeFromChild(Node* tr, std::string_view name, Node* exld = nullptr,
                                  const base::Args& idxArr = nullptr, bool isFirst = true);
    // The same down to `depth` levels: 1 is `tr` and its children, each unit one generation
    // more; 0 or less finds nothing.
    static Node* GetNodeFromChild(Node* tr, std::string_view name, int depth, Node* exld = nullptr,
                                  const base::Args& idxArr = nullptr, bool isFirst = true);
    // A path: each name is searched at and below the node found for the previous one; the
    // counter applies to the last name. An empty path gives `tr`.
    static Node* GetNodeFromChild(Node* tr, const std::vector<std::string>& names,
                                  const base::Args& idxArr = nullptr);

    // The ancestors and their other branches, nearest first; from a root, the other roots of
    // the active scene. The limited form climbs at most `depth` steps.
    static Node* GetNodeFromParent(Node* tr, std::string_view name);
    static Node* GetNodeFromParent(Node* tr, std::string_view name, int depth);

    // The active scene's roots (other than `exld`) by name, then below each of them.
    static Node* GetNodeFromRoot(std::string_view name, Node* exld = nullptr);
    // The roots, then, with `depth` 2 or more, `depth` - 1 generations below them, skipping
    // `exld` at every depth.
    static Node* GetNodeFromRoot(std::string_view name, int depth, Node* exld = nullptr);
    // Every loaded node, inactive and surviving ones included, in the engine's order.
    static Node* GetNodeFromRootAll(std::string_view name);

    // The child search with `tr` included, then the parent search.
    static Node* GetNode(Node* tr, std::string_view name);
    static Node* GetNode(Node* tr, std::string_view name, int childDepth, int parentDepth);

    // Typed forms: the component T of the node found (the start node always included). With
    // an empty name, `tr`'s own component.
    template <class T>
    static std::shared_ptr<T> GetNodeFromChild(Node* tr, std::string_view name, Node* exld = nullptr,
                                               const base::Args& idxArr = nullptr) {
        if (!Live(tr)) return nullptr;
        return CpntOf<T>(name.empty() ? tr : GetNodeFromChild(tr, name, exld, idxArr, true));
    }
    template <class T>
    static std::shared_ptr<T> GetNodeFromChild(Node* tr, std::string_view name, int depth,
                                               Node* exld = nullptr, const base::Args& idxArr = nullptr) {
        if (!Live(tr)) return nullptr;
        return CpntOf<T>(name.empty() ? tr : GetNodeFromChild(tr, name, depth, exld, idxArr, true));
    }
    template <class T>
    static std::shared_ptr<T> GetNodeFromChild(Node* tr, const std::vector<std::string>& names,
                                               const base::Args& idxArr = nullptr) {
        return CpntOf<T>(GetNodeFromChild(tr, names, idxArr));
    }
    template <class T>
    static std::shared_ptr<T> GetNodeFromParent(Node* tr, std::string_view name) {
        return CpntOf<T>(GetNodeFromParent(tr, name));
    }
    template <class T>
    static std::shared_ptr<T> GetNodeFromParent(Node* tr, std::string_view name, int depth) {
        return CpntOf<T>(GetNodeFromParent(tr, name, depth));
    }
    // Falls back to the parent search when the child search finds no node, or one without a T.
    template <class T>
    static std::shared_ptr<T> GetNode(Node* tr, std::string_view name) {
        if (auto c = CpntOf<T>(GetNodeFromChild(tr, name, nullptr, nullptr, true))) return c;
        return CpntOf<T>(GetNodeFromParent(tr, name));
    }
    template <class T>
    static std::shared_ptr<T> GetNode(Node* tr, std::string_view name, int childDepth, int parentDepth) {
        if (auto c = CpntOf<T>(GetNodeFromChild(tr, name, childDepth, nullptr, nullptr, true))) return c;
        return CpntOf<T>(GetNodeFromParent(tr, name, parentDepth));
    }

    // ---- Component look-ups ----

    // By registered full type name ("engine.RectTransform"); with `engineDomain` the name is
    // taken inside the engine's namespace ("RectTransform"). Unknown names find nothing.
    static std::shared_ptr<Component> GetCpntFromChild(Node* tr, std::string_view nodeName,
                                                       std::string_view typeName);
    static std::shared_ptr<Component> GetCpntFromParent(Node* tr, std::string_view nodeName,
                                                        std::string_view typeName, bool engineDomain);
    static std::shared_ptr<Component> GetCpntFromRoot(std::string_view nodeName, std::string_view typeName,
                                                      bool engineDomain);

    // With a node name: that node's component (returned as it is when there is no filter).
    // Otherwise, or when the filter refuses it: `tr`'s own component, then the first accepted
    // one on `tr` and everything below it, inactive nodes included, parents before children.
    // An unknown type name is an error (logged) and gives null.
    static std::shared_ptr<Component> GetCpnt(Node* tr, std::string_view nodeName, std::string_view typeName,
                                              const CpntFilter& func = nullptr);
    template <class T>
    static std::shared_ptr<T> GetCpnt(Node* tr, std::string_view nodeName = {},
                                      const Filter<T>& func = nullptr) {
        if (!Live(tr)) return nullptr;
        if (!nodeName.empty()) {
            auto c = CpntOf<T>(GetNodeFromChild(tr, nodeName, nullptr, nullptr, true));
            if (!func || (c && func(c.get()))) return c;
        }
        auto own = tr->GetComponent<T>();
        if (own && (!func || func(own.get()))) return own;
        for (auto& c : tr->GetComponentsInSubtree<T>(true))
            if (!func || func(c.get())) return c;
        return nullptr;
    }

    // The nearest component T on `tr` or an ancestor that the filter accepts.
    template <class T>
    static std::shared_ptr<T> GetCpntFromParent(Node* tr, const Filter<T>& filter = nullptr) {
        if (!Live(tr)) return nullptr;
        for (Node* n = tr; n; n = n->GetParent())
            for (auto& c : n->GetComponents<T>())
                if (!filter || filter(c.get())) return c;
        return nullptr;
    }
    // Every accepted component T on `tr` and its ancestors, nearest first, into a new `out`.
    template <class T>
    static bool GetCpntsFromParent(Node* tr, std::vector<std::shared_ptr<T>>& out,
                                   const Filter<T>& filter = nullptr) {
        out.clear();
        if (!Live(tr)) return false;
        for (Node* n = tr; n; n = n->GetParent())
            for (auto& c : n->GetComponents<T>())
                if (!filter || filter(c.get())) out.push_back(c);
        return !out.empty();
    }
    // The same by registered type name (the scripts' forms of the two above).
    static std::shared_ptr<Component> GetCpntFromParent(std::string_view typeName, Node* tr,
                                                        const CpntFilter& filter = nullptr);
    static bool GetCpntsFromParent(std::string_view typeName, Node* tr,
                                   std::vector<std::shared_ptr<Component>>& out,
                                   const CpntFilter& filter = nullptr);

    // ---- Children and walks ----

    // Direct children in order; empty, with an error, for a node that is not live.
    static std::vector<Node*> GetChildren(Node* node);
    // Appends everything below `node`, parents before children, to `list` and returns it.
    static std::vector<Node*>& GetChildrenDeep(Node* node, std::vector<Node*>& list);
    static std::vector<Node*> GetChildrenDeep(Node* node);
    // `tr` and everything below it, parents before children; with a node that is not live,
    // each root of the active scene in turn. Nodes destroyed by the callback are not visited.
    static void RecursivelyChildren(Node* tr, const NodeCallback& callback);
    // The same walk, skipping every node that is not active in the hierarchy with its subtree.
    // False, with an error, for a node that is not live.
    static bool RecursivelyChildrenActive(Node* tr, const NodeCallback& callback);
    static bool RecursivelyChangeLayer(Node* node, int layer);
    // The nearest ancestor whose own flag is off; null when the parent is missing or active.
    static Node* FindUnactiveParent(Node* node);
    static std::vector<Node*> FindUnactiveParents(Node* node);

    // ---- Activity, lifetime and cloning ----

    static bool IsValid(const base::Object* obj) { return obj && obj->IsLive(); }
    static bool SetActive(Node* node, bool flag);
    static Node* SetActiveByName(Node* tr, std::string_view name, bool flag);
    // `obj` is a node or one of its components; the node is destroyed at the end of the frame
    // with `destroyLater`, at once otherwise.
    static void DestroyExt(engine::Object* obj, bool destroyLater);
    // With `removeCurrent`, the children present now. Without it, at once: children until none
    // is left (those added while destroying too); deferred: the children present now.
    static void RemoveAllChildren(Node* node, bool destroyLater, bool removeCurrent);
    static void RemoveAllChildrenByFunc(Node* node, const NodeFilter& func, bool destroyLater);
    // A deep copy under `parent` when it is live (else a root of the active scene), keeping the
    // model's world rotation and taking its local position and local scale.
    static std::shared_ptr<Node> CloneNode(Node* model, Node* parent = nullptr);

    // ---- Placement setters and value builders ----
    // `t` is a node or one of its components. False, with an error, when there is no live node
    // (or, for the UI forms, no UI rectangle).

    static bool SetLocalPosition(engine::Object* t, float x, float y, float z);
    static bool SetPosition(engine::Object* t, float x, float y, float z);
    static bool SetLocalRotation(engine::Object* t, float x, float y, float z);
    static bool SetRotation(engine::Object* t, float x, float y, float z);
    static bool SetLocalScale(engine::Object* t, float x, float y, float z);
    static bool SetAnchoredPosition(engine::Object* t, float x, float y, float z);
    static bool SetAnchoredPosition(engine::Object* t, float x, float y);
    static bool SetSizeDelta(engine::Object* t, float x, float y);

    static engine::Vector2 GetVector2(float x, float y) { return {x, y}; }
    static engine::Vector3 GetVector3(float x, float y, float z) { return {x, y, z}; }
    static engine::Vector4 GetVector4(float x, float y, float z, float w) { return {x, y, z, w}; }
    static engine::Quaternion GetQuaternion(float x, float y, float z, float w) { return {x, y, z, w}; }

    // ---- Colour tint and rollback ----
    // The colour target of a node is the first of: a UI graphic, a canvas group (its alpha), a
    // sprite renderer, a skeleton, a mesh renderer's own material. With `rollback` the colours
    // from before the first tint are kept on the root's first node bundle (one is added when
    // there is none) until RecursivelyChildrenColorRollback puts them back.

    static void RecursivelyChildrenColor(Node* root, engine::Color color, bool rollback, bool isMulti);
    static void RecursivelyChildrenColorRollback(Node* root);
    static bool CheckRecursivelyChildrenColor(Node* root);

    // ---- Screen points ----
    // Screen points are pixels from the bottom left. Ray-cast-all lists run nearest first, so
    // ScreenPointToRayList, which reverses them, runs farthest first. A camera that is null
    // means the main camera; a poll that needs one when there is none raises an error into its
    // host's per-frame update.

    static std::optional<engine::Vector3> HitWorldPos(engine::Camera* camera, engine::Vector3 screenPoint,
                                                      int layerMask, float maxDistance);
    static std::optional<engine::RayHit> ScreenPointToRay(engine::Camera* camera, const engine::Ray& ray,
                                                          int layerMask, float maxDistance);
    static std::optional<engine::RayHit> ScreenPointToRayList(engine::Camera* camera, const engine::Ray& ray,
                                                              int layerMask, float maxDistance, int index);
    // The nine rays, in order, until one hits.
    static std::optional<engine::RayHit> RaycastSpread(float x, float y, float w, float h, float distance,
                                                       int layerMask, engine::Camera* camera);
    static engine::Vector3 GetMousePosition(engine::Camera* camera);
    // The UI node's rectangle in world units (zero without a UI rectangle).
    static engine::Rect WorldRect(engine::Object* uiNode);
    static bool Overlaps(engine::Object* a, engine::Object* b, bool allowInverse = false);
    static bool OverlapsArea(engine::Object* a, engine::Object* b, bool allowInverse, engine::Rect& area);

    using PointCb = std::function<void(int, engine::Vector2)>;
    using HitCb = std::function<void(int, std::optional<engine::RayHit>)>;
    using WorldCb = std::function<void(int, std::optional<engine::Vector3>)>;
    // Polls of the first touch, every frame, on the live node bundle's update lists or else on
    // the routine controller; each returns the poll's id (0 when nothing was scheduled). The
    // running flag, when given, is read anew each frame from its element 0: false reads as
    // "no touch".
    static std::uint32_t ScreenPointUpdate(PointCb cb, const base::Args& runningFlag = nullptr,
                                           PNodeBdlBase* bundle = nullptr, float longTouchTime = 0.8f);
    static std::uint32_t ScreenPointToRayUpdate(HitCb cb, const std::vector<std::string>* layerNames,
                                                const base::Args& runningFlag, PNodeBdlBase* bundle,
                                                engine::Camera* camera, float maxDistance);
    static std::uint32_t ScreenPointToRayUpdate(HitCb cb, int layerMask, const base::Args& runningFlag,
                                                PNodeBdlBase* bundle, engine::Camera* camera,
                                                float maxDistance);
    static std::uint32_t ScreenToWorldPointUpdate(WorldCb cb, const base::Args& runningFlag,
                                                  PNodeBdlBase* bundle, engine::Camera* camera,
                                                  bool ignoreUI);

private:
    static bool Live(const Node* n) { return n && n->IsLive(); }
    template <class T>
    static std::shared_ptr<T> CpntOf(Node* n) {
        return Live(n) ? n->GetComponent<T>() : nullptr;
    }
};

// Registers "PModule.EngineExt" with its script operations. Typed forms are reached by type
// name: the name comes first ("engine.RectTransform", tr, ...) in the forms the list above
// gives only as templates.
void RegisterEngineExtTypes();
// The colour tint and the screen-point operations of "PModule.EngineExt".
void RegisterEngineExtColorTypes();
void RegisterEngineExtScreenTypes();

}  // namespace PModule
