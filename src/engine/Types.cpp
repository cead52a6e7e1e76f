#include "engine/Types.h"

#include "engine/Engine.h"

namespace engine {

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    base::ClassBuilder<Object>("engine.Object", base::TypeKind::Plain, "engine")
        .Base<base::Object>()
        .NoFactory()
        .Property("name", [](Object& o) { return o.GetName(); }, [](Object& o, std::string n) { o.SetName(std::move(n)); })
        .Method("GetInstanceID", &Object::GetInstanceID)
        .Method("IsLive", [](Object& o) { return o.IsLive(); });
    ComponentClass<Component>("engine.Component", "engine")
        .Base<Object>()
        .Property("enabled", &Component::GetEnabled, &Component::SetEnabled)
        .Property("node", [](Component& c) { return Ref<Node>(c.NodePtr()); })
        .Method("IsActiveAndEnabled", &Component::IsActiveAndEnabled);
    base::ClassBuilder<Node>("engine.Node", base::TypeKind::Plain, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("activeSelf", &Node::ActiveSelf)
        .Property("activeInHierarchy", &Node::ActiveInHierarchy)
        .Property("layer", &Node::GetLayer, &Node::SetLayer)
        .Property("tag", [](Node& n) { return n.GetTag(); }, [](Node& n, std::string t) { n.SetTag(std::move(t)); })
        .Method("SetActive", &Node::SetActive)
        .Method("GetChildCount", [](Node& n) { return static_cast<int>(n.GetChildCount()); })
        .Method("GetChild", [](Node& n, int i) { return Ref<Node>::FromRaw(i < 0 ? nullptr : n.GetChild(static_cast<std::size_t>(i))); })
        .Method("GetParent", [](Node& n) { return Ref<Node>::FromRaw(n.GetParent()); })
        .Method("SetParent", [](Node& n, Ref<Node> p, bool keep) { return n.SetParent(p.Get(), keep); }, {true})
        .Method("Find", [](Node& n, std::string path) { return Ref<Node>::FromRaw(n.Find(path)); })
        .Method("GetSiblingIndex", &Node::GetSiblingIndex)
        .Method("SetSiblingIndex", &Node::SetSiblingIndex);
}

}  // namespace engine
