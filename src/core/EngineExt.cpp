#include "core/EngineExt.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/Bind.h"
#include "core/PDebug.h"
#include "core/PReflectCtr.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/RectTransform.h"

namespace PModule {

using engine::Node;

namespace {

constexpr int kNoLimit = INT_MAX;

bool Alive(const Node* n) {
    return n && n->IsLive();
}

// The node of a node or of a live component; null otherwise.
Node* NodeOf(engine::Object* obj) {
    if (!obj || !obj->IsLive()) return nullptr;
    if (auto* n = dynamic_cast<Node*>(obj)) return n;
    if (auto* c = dynamic_cast<engine::Component*>(obj)) return Alive(c->GetNode()) ? c->GetNode() : nullptr;
    return nullptr;
}

// One match seen: true when it is the one asked for.
bool Hit(const base::Args& idxArr) {
    if (!idxArr || idxArr->empty()) return true;
    std::int64_t left = (*idxArr)[0].AsInt64() - 1;
    left = std::max<std::int64_t>(left, INT32_MIN);
    (*idxArr)[0] = base::Value(static_cast<std::int32_t>(std::min<std::int64_t>(left, INT32_MAX)));
    return left <= 0;
}

bool Named(const Node* n, std::string_view name) {
    return n->GetName() == name;
}

// The child-search order: (`s` itself with `isFirst`,) its direct children, then each child's
// branch in child order, skipping `exld` and its subtree.
Node* ChildSearch(Node* s, std::string_view name, Node* exld, const base::Args& idxArr, bool isFirst,
                  int depth) {
    if (!Alive(s) || depth <= 0) return nullptr;
    if (isFirst) {
        if (s == exld) return nullptr;
        if (Named(s, name) && Hit(idxArr)) return s;
    }
    for (const auto& c : s->Children())
        if (c.get() != exld && c->IsLive() && Named(c.get(), name) && Hit(idxArr)) return c.get();
    const int next = depth == kNoLimit ? kNoLimit : depth - 1;
    for (const auto& c : s->Children()) {
        if (c.get() == exld || !c->IsLive()) continue;
        if (Node* r = ChildSearch(c.get(), name, exld, idxArr, false, next)) return r;
    }
    return nullptr;
}

std::vector<Node*> ActiveRoots() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    engine::Scene* s = e ? e->GetActiveScene() : nullptr;
    return s ? s->GetRootNodes() : std::vector<Node*>{};
}

Node* RootSearch(std::string_view name, int depth, Node* exld) {
    const std::vector<Node*> roots = ActiveRoots();
    for (Node* r : roots)
        if (r != exld && r->IsLive() && Named(r, name)) return r;
    if (depth == kNoLimit) {
        for (Node* r : roots)
            if (r != exld)
                if (Node* f = ChildSearch(r, name, nullptr, nullptr, true, kNoLimit)) return f;
    } else if (depth >= 2) {
        for (Node* r : roots)
            if (r != exld)
                if (Node* f = ChildSearch(r, name, exld, nullptr, false, depth - 1)) return f;
    }
    return nullptr;
}

Node* ParentSearch(Node* s, std::string_view name, int limit) {
    Node* cur = s;
    for (int i = 0; Alive(cur) && (limit == kNoLimit || i < limit); ++i) {
        Node* p = cur->GetParent();
        if (!p) return RootSearch(name, kNoLimit, cur);
        if (p->IsLive() && Named(p, name)) return p;
        if (Node* r = ChildSearch(p, name, cur, nullptr, false, kNoLimit)) return r;
        cur = p;
    }
    return nullptr;
}

// Holds the node while the callback runs, and reads the children only afterwards, so a
// callback may destroy or add nodes.
void WalkLive(Node* n, const EngineExt::NodeCallback& cb, bool activeOnly) {
    if (!Alive(n) || (activeOnly && !n->ActiveInTree())) return;
    auto keep = n->SharedAs<Node>();
    cb(n);
    const auto kids = n->Children();
    for (const auto& k : kids) WalkLive(k.get(), cb, activeOnly);
}

void CollectBelow(Node* n, std::vector<Node*>& out) {
    for (const auto& c : n->Children()) {
        if (!c->IsLive()) continue;
        out.push_back(c.get());
        CollectBelow(c.get(), out);
    }
}

std::vector<std::shared_ptr<engine::Component>> ComponentsOf(Node* n, const base::TypeInfo* t) {
    std::vector<std::shared_ptr<engine::Component>> out;
    for (const auto& c : n->Components()) {
        if (!c->IsLive()) continue;
        const base::TypeInfo* ct = c->Type();
        if (ct && ct->IsA(t)) out.push_back(c);
    }
    return out;
}

void DestroyNode(Node* n, bool later) {
    engine::Engine& e = engine::Engine::Current();
    if (later)
        e.Destroy(n);
    else
        e.DestroyImmediate(n);
}

Node* NodeFor(engine::Object* t, const char* op) {
    Node* n = NodeOf(t);
    if (!n) PDebug::LogError(std::string("EngineExt.") + op + ": the node is not live");
    return n;
}

engine::RectTransform* RectFor(engine::Object* t, const char* op) {
    auto* rt = dynamic_cast<engine::RectTransform*>(t);
    if (rt && !rt->IsLive()) rt = nullptr;
    if (!rt)
        if (Node* n = NodeOf(t)) rt = n->GetComponent<engine::RectTransform>().get();
    if (!rt) PDebug::LogError(std::string("EngineExt.") + op + ": the node has no live UI rectangle");
    return rt;
}

bool NeedLive(Node* n, const char* op) {
    if (Alive(n)) return true;
    PDebug::LogError(std::string("EngineExt.") + op + ": the node is not live");
    return false;
}

}  // namespace

// ---- Node search ----

Node* EngineExt::GetNodeFromChild(Node* tr, std::string_view name, Node* exld, const base::Args& idxArr,
                                  bool isFirst) {
    return ChildSearch(tr, name, exld, idxArr, isFirst, kNoLimit);
}

Node* EngineExt::GetNodeFromChild(Node* tr, std::string_view name, int depth, Node* exld,
                                  const base::Args& idxArr, bool isFirst) {
    return ChildSearch(tr, name, exld, idxArr, isFirst, depth);
}

Node* EngineExt::GetNodeFromChild(Node* tr, const std::vector<std::string>& names, const base::Args& idxArr) {
    if (!Live(tr)) return nullptr;
    Node* cur = tr;
    for (std::size_t i = 0; i < names.size() && cur; ++i)
        cur = ChildSearch(cur, names[i], nullptr, i + 1 == names.size() ? idxArr : nullptr, true, kNoLimit);
    return cur;
}

Node* EngineExt::GetNodeFromParent(Node* tr, std::string_view name) {
    return ParentSearch(tr, name, kNoLimit);
}

Node* EngineExt::GetNodeFromParent(Node* tr, std::string_view name, int depth) {
    return ParentSearch(tr, name, depth);
}

Node* EngineExt::GetNodeFromRoot(std::string_view name, Node* exld) {
    return RootSearch(name, kNoLimit, exld);
}

Node* EngineExt::GetNodeFromRoot(std::string_view name, int depth, Node* exld) {
    return RootSearch(name, depth, exld);
}

Node* EngineExt::GetNodeFromRootAll(std::string_view name) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return nullptr;
    for (Node* n : e->AllNodes())
        if (Named(n, name)) return n;
    return nullptr;
}

Node* EngineExt::GetNode(Node* tr, std::string_view name) {
    if (Node* n = GetNodeFromChild(tr, name, nullptr, nullptr, true)) return n;
    return GetNodeFromParent(tr, name);
}

Node* EngineExt::GetNode(Node* tr, std::string_view name, int childDepth, int parentDepth) {
    if (Node* n = GetNodeFromChild(tr, name, childDepth, nullptr, nullptr, true)) return n;
    return GetNodeFromParent(tr, name, parentDepth);
}

// ---- Component look-ups ----

namespace {
std::shared_ptr<engine::Component> CpntByName(Node* n, std::string_view typeName, bool engineDomain) {
    if (!Alive(n)) return nullptr;
    const base::TypeInfo* t = PReflectCtr::FindType(typeName, engineDomain);
    return t ? n->GetComponent(t) : nullptr;
}
}  // namespace

std::shared_ptr<engine::Component> EngineExt::GetCpntFromChild(Node* tr, std::string_view nodeName,
                                                               std::string_view typeName) {
    return CpntByName(GetNodeFromChild(tr, nodeName, nullptr, nullptr, true), typeName, false);
}

std::shared_ptr<engine::Component> EngineExt::GetCpntFromParent(Node* tr, std::string_view nodeName,
                                                                std::string_view typeName,
                                                                bool engineDomain) {
    return CpntByName(GetNodeFromParent(tr, nodeName), typeName, engineDomain);
}

std::shared_ptr<engine::Component> EngineExt::GetCpntFromRoot(std::string_view nodeName,
                                                              std::string_view typeName, bool engineDomain) {
    return CpntByName(GetNodeFromRoot(nodeName, nullptr), typeName, engineDomain);
}

std::shared_ptr<engine::Component> EngineExt::GetCpnt(Node* tr, std::string_view nodeName,
                                                      std::string_view typeName, const CpntFilter& func) {
    if (!Live(tr)) return nullptr;
    if (!nodeName.empty()) {
        auto c = GetCpntFromChild(tr, nodeName, typeName);
        if (!func || (c && func(c.get()))) return c;
    }
    const base::TypeInfo* t = PReflectCtr::FindType(typeName);
    if (!t) {
        PDebug::LogError("EngineExt.GetCpnt: no type is named \"" + std::string(typeName) + "\"");
        return nullptr;
    }
    auto own = tr->GetComponent(t);
    if (own && (!func || func(own.get()))) return own;
    // Gathered before the filter runs, so a filter that changes the tree cannot upset the walk.
    std::vector<std::shared_ptr<engine::Component>> all;
    tr->Walk([&](Node* n) {
        if (!n->IsLive()) return false;
        for (auto& c : ComponentsOf(n, t)) all.push_back(std::move(c));
        return true;
    });
    for (auto& c : all)
        if (!func || func(c.get())) return c;
    return nullptr;
}

std::shared_ptr<engine::Component> EngineExt::GetCpntFromParent(std::string_view typeName, Node* tr,
                                                                const CpntFilter& filter) {
    if (!Live(tr)) return nullptr;
    const base::TypeInfo* t = PReflectCtr::FindType(typeName);
    if (!t) return nullptr;
    for (Node* n = tr; n; n = n->GetParent())
        for (auto& c : ComponentsOf(n, t))
            if (!filter || filter(c.get())) return c;
    return nullptr;
}

bool EngineExt::GetCpntsFromParent(std::string_view typeName, Node* tr,
                                   std::vector<std::shared_ptr<Component>>& out, const CpntFilter& filter) {
    out.clear();
    if (!Live(tr)) return false;
    const base::TypeInfo* t = PReflectCtr::FindType(typeName);
    if (!t) return false;
    for (Node* n = tr; n; n = n->GetParent())
        for (auto& c : ComponentsOf(n, t))
            if (!filter || filter(c.get())) out.push_back(c);
    return !out.empty();
}

// ---- Children and walks ----

std::vector<Node*> EngineExt::GetChildren(Node* node) {
    std::vector<Node*> out;
    if (!NeedLive(node, "GetChildren")) return out;
    for (const auto& c : node->Children())
        if (c->IsLive()) out.push_back(c.get());
    return out;
}

std::vector<Node*>& EngineExt::GetChildrenDeep(Node* node, std::vector<Node*>& list) {
    if (NeedLive(node, "GetChildrenDeep")) CollectBelow(node, list);
    return list;
}

std::vector<Node*> EngineExt::GetChildrenDeep(Node* node) {
    std::vector<Node*> list;
    GetChildrenDeep(node, list);
    return list;
}

void EngineExt::RecursivelyChildren(Node* tr, const NodeCallback& callback) {
    if (!callback) {
        PDebug::LogError("EngineExt.RecursivelyChildren: the callback is null");
        return;
    }
    if (Live(tr)) {
        WalkLive(tr, callback, false);
        return;
    }
    engine::Engine* e = engine::Engine::CurrentOrNull();
    engine::Scene* s = e ? e->GetActiveScene() : nullptr;
    if (!s) return;
    const auto roots = s->Roots();
    for (const auto& r : roots) WalkLive(r.get(), callback, false);
}

bool EngineExt::RecursivelyChildrenActive(Node* tr, const NodeCallback& callback) {
    if (!NeedLive(tr, "RecursivelyChildrenActive")) return false;
    if (!callback) {
        PDebug::LogError("EngineExt.RecursivelyChildrenActive: the callback is null");
        return false;
    }
    WalkLive(tr, callback, true);
    return true;
}

bool EngineExt::RecursivelyChangeLayer(Node* node, int layer) {
    if (!NeedLive(node, "RecursivelyChangeLayer")) return false;
    node->SetLayer(layer);
    std::vector<Node*> below;
    CollectBelow(node, below);
    for (Node* n : below) n->SetLayer(layer);
    return true;
}

Node* EngineExt::FindUnactiveParent(Node* node) {
    if (!Live(node)) return nullptr;
    Node* p = node->GetParent();
    if (!Live(p) || p->ActiveInTree()) return nullptr;
    for (; p; p = p->GetParent())
        if (!p->ActiveFlag()) return p;
    return nullptr;
}

std::vector<Node*> EngineExt::FindUnactiveParents(Node* node) {
    std::vector<Node*> out;
    for (Node* p = FindUnactiveParent(node); p; p = FindUnactiveParent(p)) out.push_back(p);
    return out;
}

// ---- Activity, lifetime and cloning ----

bool EngineExt::SetActive(Node* node, bool flag) {
    if (!NeedLive(node, "SetActive")) return false;
    node->SetActive(flag);
    return true;
}

Node* EngineExt::SetActiveByName(Node* tr, std::string_view name, bool flag) {
    Node* n = GetNodeFromChild(tr, name, nullptr, nullptr, true);
    if (n) n->SetActive(flag);
    return n;
}

void EngineExt::DestroyExt(engine::Object* obj, bool destroyLater) {
    if (Node* n = NodeOf(obj)) DestroyNode(n, destroyLater);
}

void EngineExt::RemoveAllChildren(Node* node, bool destroyLater, bool removeCurrent) {
    if (!Live(node)) return;
    if (removeCurrent || destroyLater) {
        const auto kids = node->Children();
        for (const auto& k : kids) DestroyNode(k.get(), destroyLater);
        return;
    }
    // A child that stays in place after an immediate destroy is already being destroyed (by a
    // destroy higher up that is still running); step over it rather than loop on it.
    std::size_t stuck = 0;
    while (Live(node) && node->GetChildCount() > stuck) {
        auto k = node->Children()[stuck];
        DestroyNode(k.get(), false);
        if (stuck < node->GetChildCount() && node->Children()[stuck] == k) ++stuck;
    }
}

void EngineExt::RemoveAllChildrenByFunc(Node* node, const NodeFilter& func, bool destroyLater) {
    if (!Live(node)) return;
    if (!func) {
        PDebug::LogError("EngineExt.RemoveAllChildrenByFunc: the filter is null");
        return;
    }
    const auto kids = node->Children();
    for (const auto& k : kids)
        if (k->IsLive() && func(k.get())) DestroyNode(k.get(), destroyLater);
}

std::shared_ptr<Node> EngineExt::CloneNode(Node* model, Node* parent) {
    if (!Live(model)) return nullptr;
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return nullptr;
    auto n = e->Clone(model, Live(parent) ? parent : nullptr, true);
    if (!n) return nullptr;
    n->SetLocalPosition(model->GetLocalPosition());
    n->SetLocalScale(model->GetLocalScale());
    return n;
}

// ---- Placement setters ----

bool EngineExt::SetLocalPosition(engine::Object* t, float x, float y, float z) {
    Node* n = NodeFor(t, "SetLocalPosition");
    if (n) n->SetLocalPosition({x, y, z});
    return n != nullptr;
}

bool EngineExt::SetPosition(engine::Object* t, float x, float y, float z) {
    Node* n = NodeFor(t, "SetPosition");
    if (n) n->SetPosition({x, y, z});
    return n != nullptr;
}

bool EngineExt::SetLocalRotation(engine::Object* t, float x, float y, float z) {
    Node* n = NodeFor(t, "SetLocalRotation");
    if (n) n->SetLocalEulerAngles({x, y, z});
    return n != nullptr;
}

bool EngineExt::SetRotation(engine::Object* t, float x, float y, float z) {
    Node* n = NodeFor(t, "SetRotation");
    if (n) n->SetEulerAngles({x, y, z});
    return n != nullptr;
}

bool EngineExt::SetLocalScale(engine::Object* t, float x, float y, float z) {
    Node* n = NodeFor(t, "SetLocalScale");
    if (n) n->SetLocalScale({x, y, z});
    return n != nullptr;
}

bool EngineExt::SetAnchoredPosition(engine::Object* t, float x, float y, float z) {
    auto* rt = RectFor(t, "SetAnchoredPosition");
    if (rt) rt->SetAnchoredPosition3D({x, y, z});
    return rt != nullptr;
}

bool EngineExt::SetAnchoredPosition(engine::Object* t, float x, float y) {
    auto* rt = RectFor(t, "SetAnchoredPosition");
    if (rt) rt->SetAnchoredPosition({x, y});
    return rt != nullptr;
}

bool EngineExt::SetSizeDelta(engine::Object* t, float x, float y) {
    auto* rt = RectFor(t, "SetSizeDelta");
    if (rt) rt->SetSizeDelta({x, y});
    return rt != nullptr;
}

// ---- Registration ----

namespace {

using NodeRef = engine::Ref<Node>;
using ObjRef = engine::Ref<engine::Object>;
using base::Value;

// Scripts may pass nil for a name: it matches no node.
bool NameOf(const Value& v, std::string_view& out) {
    if (!v.IsString()) return false;
    out = v.AsStringView();
    return true;
}

// A list of names; false when it is null or holds anything but strings.
bool NamesOf(const base::ListPtr& l, std::vector<std::string>& out) {
    if (!l) return false;
    for (const Value& v : *l) {
        if (!v.IsString()) return false;
        out.push_back(v.AsString());
    }
    return true;
}

base::ListPtr NodeList(const std::vector<Node*>& nodes) {
    auto l = std::make_shared<base::List>();
    l->reserve(nodes.size());
    for (Node* n : nodes) l->push_back(base::ToValue(n));
    return l;
}

// The typed forms by type name: the component of that type on the node found, or null.
Value CpntValue(Node* n, const std::string& typeName) {
    if (!Alive(n)) return {};
    const base::TypeInfo* t = PReflectCtr::FindType(typeName);
    return t ? Value(n->GetComponent(t)) : Value();
}

}  // namespace

void RegisterEngineExtTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using E = EngineExt;
    const Value null;
    base::ClassBuilder<EngineExt>("PModule.EngineExt", base::TypeKind::Static)
        .NoFactory()
        // Node search.
        .Static("GetNodeFromChild",
                [](NodeRef tr, Value name, NodeRef exld, base::Args idxArr, bool isFirst) -> Node* {
                    std::string_view n;
                    return NameOf(name, n) ? E::GetNodeFromChild(tr.Get(), n, exld.Get(), idxArr, isFirst)
                                           : nullptr;
                },
                {null, null, true})
        .Params({"tr", "name", "exld", "idxArr", "isFirst"})
        .Static(
            "GetNodeFromChild",
            [](NodeRef tr, Value name, int depth, NodeRef exld, base::Args idxArr, bool isFirst) -> Node* {
                std::string_view n;
                return NameOf(name, n) ? E::GetNodeFromChild(tr.Get(), n, depth, exld.Get(), idxArr, isFirst)
                                       : nullptr;
            },
            {null, null, true})
        .Params({"tr", "name", "depth", "exld", "idxArr", "isFirst"})
        .Static("GetNodeFromChild",
                [](NodeRef tr, base::ListPtr names, base::Args idxArr) -> Node* {
                    std::vector<std::string> path;
                    return NamesOf(names, path) ? E::GetNodeFromChild(tr.Get(), path, idxArr) : nullptr;
                },
                {null})
        .Params({"tr", "names", "idxArr"})
        .Static("GetNodeFromParent",
                [](NodeRef tr, Value name) -> Node* {
                    std::string_view n;
                    return NameOf(name, n) ? E::GetNodeFromParent(tr.Get(), n) : nullptr;
                })
        .Params({"tr", "name"})
        .Static("GetNodeFromParent",
                [](NodeRef tr, Value name, int depth) -> Node* {
                    std::string_view n;
                    return NameOf(name, n) ? E::GetNodeFromParent(tr.Get(), n, depth) : nullptr;
                })
        .Params({"tr", "name", "depth"})
        .Static("GetNodeFromRoot",
                [](Value name, NodeRef exld) -> Node* {
                    std::string_view n;
                    return NameOf(name, n) ? E::GetNodeFromRoot(n, exld.Get()) : nullptr;
                },
                {null})
        .Params({"name", "exld"})
        .Static("GetNodeFromRoot",
                [](Value name, int depth, NodeRef exld) -> Node* {
                    std::string_view n;
                    return NameOf(name, n) ? E::GetNodeFromRoot(n, depth, exld.Get()) : nullptr;
                },
                {null})
        .Params({"name", "depth", "exld"})
        .Static("GetNodeFromRootAll",
                [](Value name) -> Node* {
                    std::string_view n;
                    return NameOf(name, n) ? E::GetNodeFromRootAll(n) : nullptr;
                })
        .Params({"name"})
        .Static("GetNode",
                [](NodeRef tr, Value name) -> Node* {
                    std::string_view n;
                    return NameOf(name, n) ? E::GetNode(tr.Get(), n) : nullptr;
                })
        .Params({"tr", "name"})
        .Static("GetNode",
                [](NodeRef tr, Value name, int childDepth, int parentDepth) -> Node* {
                    std::string_view n;
                    return NameOf(name, n) ? E::GetNode(tr.Get(), n, childDepth, parentDepth) : nullptr;
                })
        .Params({"tr", "name", "childDepth", "parentDepth"})
        // Typed search forms: the type name first, then the arguments of the node form.
        .Static("GetNodeFromChild",
                [](std::string typeName, NodeRef tr, Value name, NodeRef exld, base::Args idxArr) -> Value {
                    std::string_view n;
                    if (!Alive(tr.Get())) return {};
                    if (!NameOf(name, n) || n.empty()) return CpntValue(tr.Get(), typeName);
                    return CpntValue(E::GetNodeFromChild(tr.Get(), n, exld.Get(), idxArr, true), typeName);
                },
                {null, null})
        .Params({"typeName", "tr", "name", "exld", "idxArr"})
        .Static("GetNodeFromChild",
                [](std::string typeName, NodeRef tr, Value name, int depth, NodeRef exld,
                   base::Args idxArr) -> Value {
                    std::string_view n;
                    if (!Alive(tr.Get())) return {};
                    if (!NameOf(name, n) || n.empty()) return CpntValue(tr.Get(), typeName);
                    return CpntValue(E::GetNodeFromChild(tr.Get(), n, depth, exld.Get(), idxArr, true),
                                     typeName);
                },
                {null, null})
        .Params({"typeName", "tr", "name", "depth", "exld", "idxArr"})
        .Static("GetNodeFromChild",
                [](std::string typeName, NodeRef tr, base::ListPtr names, base::Args idxArr) -> Value {
                    // A nil in the name's place lands here: like a nil name, the start node's own.
                    if (!names) return CpntValue(tr.Get(), typeName);
                    std::vector<std::string> path;
                    return NamesOf(names, path)
                               ? CpntValue(E::GetNodeFromChild(tr.Get(), path, idxArr), typeName)
                               : Value();
                },
                {null})
        .Params({"typeName", "tr", "names", "idxArr"})
        .Static("GetNodeFromParent",
                [](std::string typeName, NodeRef tr, Value name) -> Value {
                    std::string_view n;
                    return NameOf(name, n) ? CpntValue(E::GetNodeFromParent(tr.Get(), n), typeName) : Value();
                })
        .Params({"typeName", "tr", "name"})
        .Static("GetNodeFromParent",
                [](std::string typeName, NodeRef tr, Value name, int depth) -> Value {
                    std::string_view n;
                    return NameOf(name, n) ? CpntValue(E::GetNodeFromParent(tr.Get(), n, depth), typeName)
                                           : Value();
                })
        .Params({"typeName", "tr", "name", "depth"})
        .Static("GetNode",
                [](std::string typeName, NodeRef tr, Value name) -> Value {
                    std::string_view n;
                    if (!NameOf(name, n)) return {};
                    Value c = CpntValue(E::GetNodeFromChild(tr.Get(), n, nullptr, nullptr, true), typeName);
                    return c.IsNull() ? CpntValue(E::GetNodeFromParent(tr.Get(), n), typeName) : c;
                })
        .Params({"typeName", "tr", "name"})
        .Static(
            "GetNode",
            [](std::string typeName, NodeRef tr, Value name, int childDepth, int parentDepth) -> Value {
                std::string_view n;
                if (!NameOf(name, n)) return {};
                Value c =
                    CpntValue(E::GetNodeFromChild(tr.Get(), n, childDepth, nullptr, nullptr, true), typeName);
                return c.IsNull() ? CpntValue(E::GetNodeFromParent(tr.Get(), n, parentDepth), typeName) : c;
            })
        .Params({"typeName", "tr", "name", "childDepth", "parentDepth"})
        // Component look-ups.
        .Static("GetCpntFromChild",
                [](NodeRef tr, Value nodeName, std::string typeName) -> std::shared_ptr<engine::Component> {
                    std::string_view n;
                    return NameOf(nodeName, n) ? E::GetCpntFromChild(tr.Get(), n, typeName) : nullptr;
                })
        .Params({"tr", "nodeName", "typeName"})
        .Static("GetCpntFromParent",
                [](NodeRef tr, Value nodeName, std::string typeName,
                   bool engineDomain) -> std::shared_ptr<engine::Component> {
                    std::string_view n;
                    return NameOf(nodeName, n) ? E::GetCpntFromParent(tr.Get(), n, typeName, engineDomain)
                                               : nullptr;
                })
        .Params({"tr", "nodeName", "typeName", "isEngineDomain"})
        .Static("GetCpntFromRoot",
                [](Value nodeName, std::string typeName,
                   bool engineDomain) -> std::shared_ptr<engine::Component> {
                    std::string_view n;
                    return NameOf(nodeName, n) ? E::GetCpntFromRoot(n, typeName, engineDomain) : nullptr;
                })
        .Params({"nodeName", "typeName", "isEngineDomain"})
        .Static("GetCpnt",
                [](NodeRef tr, std::string nodeName, std::string typeName, E::CpntFilter func) {
                    return E::GetCpnt(tr.Get(), nodeName, typeName, func);
                },
                {null})
        .Params({"tr", "nodeName", "typeName", "func"})
        .Static("GetCpntFromParent",
                [](std::string typeName, NodeRef tr, E::CpntFilter filter) {
                    return E::GetCpntFromParent(typeName, tr.Get(), filter);
                },
                {null})
        .Params({"typeName", "tr", "func"})
        .Static("GetCpntsFromParent",
                [](std::string typeName, NodeRef tr, base::ListPtr& list, E::CpntFilter filter) {
                    std::vector<std::shared_ptr<engine::Component>> found;
                    const bool any = E::GetCpntsFromParent(typeName, tr.Get(), found, filter);
                    list = std::make_shared<base::List>();
                    for (auto& c : found) list->push_back(Value(std::move(c)));
                    return any;
                },
                {null, null})
        .Params({"typeName", "tr", "list", "func"})
        // Children and walks.
        .Static("GetChildren",
                [](NodeRef tr) -> base::ListPtr {
                    auto kids = E::GetChildren(tr.Get());
                    return Alive(tr.Get()) ? NodeList(kids) : nullptr;
                })
        .Params({"tr"})
        .Static("GetChildrenDeep",
                [](NodeRef tr, base::ListPtr list) -> base::ListPtr {
                    auto below = E::GetChildrenDeep(tr.Get());
                    if (!Alive(tr.Get())) return nullptr;
                    if (!list) list = std::make_shared<base::List>();
                    for (Node* n : below) list->push_back(base::ToValue(n));
                    return list;
                },
                {null})
        .Params({"tr", "list"})
        .Static("RecursivelyChildren",
                [](NodeRef tr, E::NodeCallback cb) { E::RecursivelyChildren(tr.Get(), cb); })
        .Params({"tr", "cb"})
        .Static("RecursivelyChildrenActive",
                [](NodeRef tr, E::NodeCallback cb) { return E::RecursivelyChildrenActive(tr.Get(), cb); })
        .Params({"tr", "cb"})
        .Static("RecursivelyChangeLayer",
                [](NodeRef tr, int layer) { return E::RecursivelyChangeLayer(tr.Get(), layer); })
        .Params({"tr", "layer"})
        .Static("FindUnactiveParent", [](NodeRef tr) { return E::FindUnactiveParent(tr.Get()); })
        .Params({"tr"})
        .Static("FindUnactiveParents", [](NodeRef tr) { return NodeList(E::FindUnactiveParents(tr.Get())); })
        .Params({"tr"})
        // Activity, lifetime and cloning.
        .Static("IsValid", [](Value obj) { return obj.IsObject() && obj.AsObject()->IsLive(); })
        .Params({"obj"})
        .Static("SetActive", [](NodeRef tr, bool flag) { return E::SetActive(tr.Get(), flag); })
        .Params({"tr", "flag"})
        .Static("SetActiveByName",
                [](NodeRef tr, Value name, bool flag) -> Node* {
                    std::string_view n;
                    return NameOf(name, n) ? E::SetActiveByName(tr.Get(), n, flag) : nullptr;
                })
        .Params({"tr", "name", "flag"})
        .Static("DestroyExt", [](ObjRef obj, bool destroyLater) { E::DestroyExt(obj.Get(), destroyLater); })
        .Params({"obj", "destroyLater"})
        .Static("RemoveAllChildren",
                [](NodeRef tr, bool destroyLater, bool removeCurrent) {
                    E::RemoveAllChildren(tr.Get(), destroyLater, removeCurrent);
                })
        .Params({"tr", "destroyLater", "removeCurrent"})
        .Static("RemoveAllChildrenByFunc",
                [](NodeRef tr, E::NodeFilter func, bool destroyLater) {
                    E::RemoveAllChildrenByFunc(tr.Get(), func, destroyLater);
                })
        .Params({"tr", "func", "destroyLater"})
        .Static(
            "CloneNode",
            [](NodeRef model, NodeRef parent) { return NodeRef(E::CloneNode(model.Get(), parent.Get())); },
            {null})
        .Params({"model", "parent"})
        // Placement setters and value builders.
        .Static("SetLocalPosition",
                [](ObjRef t, float x, float y, float z) { return E::SetLocalPosition(t.Get(), x, y, z); })
        .Params({"tr", "x", "y", "z"})
        .Static("SetPosition",
                [](ObjRef t, float x, float y, float z) { return E::SetPosition(t.Get(), x, y, z); })
        .Params({"tr", "x", "y", "z"})
        .Static("SetLocalRotation",
                [](ObjRef t, float x, float y, float z) { return E::SetLocalRotation(t.Get(), x, y, z); })
        .Params({"tr", "x", "y", "z"})
        .Static("SetRotation",
                [](ObjRef t, float x, float y, float z) { return E::SetRotation(t.Get(), x, y, z); })
        .Params({"tr", "x", "y", "z"})
        .Static("SetLocalScale",
                [](ObjRef t, float x, float y, float z) { return E::SetLocalScale(t.Get(), x, y, z); })
        .Params({"tr", "x", "y", "z"})
        .Static("SetAnchoredPosition",
                [](ObjRef t, float x, float y, float z) { return E::SetAnchoredPosition(t.Get(), x, y, z); })
        .Params({"tr", "x", "y", "z"})
        .Static("SetAnchoredPosition",
                [](ObjRef t, float x, float y) { return E::SetAnchoredPosition(t.Get(), x, y); })
        .Params({"tr", "x", "y"})
        .Static("SetSizeDelta", [](ObjRef t, float x, float y) { return E::SetSizeDelta(t.Get(), x, y); })
        .Params({"tr", "x", "y"})
        .Static("GetVector2", &E::GetVector2)
        .Params({"x", "y"})
        .Static("GetVector3", &E::GetVector3)
        .Params({"x", "y", "z"})
        .Static("GetVector4", &E::GetVector4)
        .Params({"x", "y", "z", "w"})
        .Static("GetQuaternion", &E::GetQuaternion)
        .Params({"x", "y", "z", "w"});
}

}  // namespace PModule
