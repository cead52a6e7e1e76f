#include "core/SceneListeners.h"

#include <exception>

#include "base/TypeRegistry.h"
#include "core/PDebug.h"
#include "engine/object/Node.h"

namespace PModule {

namespace {

std::string Text(const base::Dict& d, const char* key) {
    const base::Value* v = d.Find(key);
    return v ? v->AsString() : std::string();
}

// A described call: the target object, then its registered method for the arguments.
void CallDescribed(engine::Node* self, const base::Dict& d) {
    const std::string path = Text(d, "target");
    engine::Node* node = path.empty() ? self : self->Find(path);
    if (!node) throw std::runtime_error("no node \"" + path + "\"");
    base::ObjectPtr target = node->shared_from_this();
    const std::string type = Text(d, "component");
    if (!type.empty()) {
        const base::TypeInfo* t = base::TypeRegistry::Instance().Find(type);
        auto c = t ? node->GetComponent(t) : nullptr;
        if (!c) throw std::runtime_error("no component " + type + " on \"" + node->GetName() + "\"");
        target = c;
    }
    const std::string method = Text(d, "method");
    std::vector<base::Value> args;
    if (const base::Value* a = d.Find("args"))
        if (const auto& l = a->AsList()) args.assign(l->begin(), l->end());
    const base::TypeInfo* owner = target->Type();
    if (!owner) throw std::runtime_error("the target has no registered type");
    const auto candidates = owner->FindMethods(method, base::Bind::Instance | base::Bind::Public);
    const base::MethodPtr m = base::SelectOverload(candidates, args);
    if (!m) throw std::runtime_error("no method " + owner->fullName + "." + method + " for these arguments");
    m->Invoke(base::Value(target), std::move(args));
}

}  // namespace

void InvokeEventFromInspector::Invoke() {
    const auto listeners = Event;  // a listener may change the list
    for (const base::Value& l : listeners) {
        try {
            if (const auto& f = l.AsFunction())
                base::Call(f, {});
            else if (const auto& d = l.AsDict())
                CallDescribed(GetNode(), *d);
        } catch (const std::exception& e) {
            PDebug::LogError(std::string("InvokeEventFromInspector.Invoke: ") + e.what());
        }
    }
}

}  // namespace PModule
