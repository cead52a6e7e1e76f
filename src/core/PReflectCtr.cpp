#include "core/PReflectCtr.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "base/Bind.h"

namespace PModule {

namespace {
struct Cache {
    std::mutex mu;
    std::unordered_map<std::string, const base::TypeInfo*> types;
    std::size_t searches = 0;
};
Cache& TheCache() {
    static Cache c;
    return c;
}
}  // namespace

const base::TypeInfo* PReflectCtr::FindType(std::string_view name, bool engineDomain) {
    std::string key =
        engineDomain ? std::string(kEngineNamespace) + "." + std::string(name) : std::string(name);
    Cache& c = TheCache();
    {
        std::lock_guard lock(c.mu);
        auto it = c.types.find(key);
        if (it != c.types.end()) return it->second;
        ++c.searches;
    }
    // Every module in load order, for exactly that full name.
    auto& reg = base::TypeRegistry::Instance();
    const base::TypeInfo* found = nullptr;
    for (const std::string& module : reg.Modules()) {
        const base::TypeInfo* t = reg.FindByFullName(key);
        if (t && t->module == module) {
            found = t;
            break;
        }
    }
    if (found) {
        std::lock_guard lock(c.mu);
        c.types.emplace(key, found);
    }
    return found;
}

void PReflectCtr::RemoveCacheType(std::string_view name) {
    Cache& c = TheCache();
    std::lock_guard lock(c.mu);
    c.types.erase(std::string(name));
}

void PReflectCtr::ClearCacheTypes() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mu);
    c.types.clear();
}

std::size_t PReflectCtr::SearchCount() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mu);
    return c.searches;
}

namespace {

using base::MethodPtr;
using base::TypeInfo;
using base::TypeRef;
using Form = base::TypeRef::Form;

const TypeInfo* PlaceholderType() {
    static const TypeInfo* t = base::TypeRegistry::Instance().Declare(typeid(PReflectCtr::T));
    return t;
}

// One spelling per shape: array types, constructed generic types and the placeholder class
// may come as named types or in their structural forms.
const TypeInfo* ElementOf(const TypeInfo* t) {
    auto& reg = base::TypeRegistry::Instance();
    if (t->elementType) return t->elementType;
    if (t == reg.Builtin(base::ValueKind::Bytes)) return reg.Find(typeid(std::uint8_t));
    if (t == reg.Builtin(base::ValueKind::List)) return reg.Object();
    return nullptr;
}

TypeRef Canon(const TypeRef& r) {
    if (r.form != Form::Named || !r.type) return r;
    const TypeInfo* t = r.type;
    TypeRef out = r;
    if (t == PlaceholderType()) {
        out = TypeRef::AnyPlaceholder();
    } else if (const TypeInfo* elem = ElementOf(t)) {
        out = TypeRef::ArrayOf(TypeRef::Of(elem));
    } else if (t->genericDefinition) {
        std::vector<TypeRef> args;
        for (const TypeInfo* a : t->genericArgs) args.push_back(TypeRef::Of(a));
        out = TypeRef::GenericOf(t->genericDefinition, std::move(args));
    }
    out.byRef = r.byRef;
    return out;
}

TypeRef Stripped(const TypeRef& r) {
    TypeRef c = Canon(r);
    c.byRef = false;
    return c;
}

bool SameType(const TypeRef& a0, const TypeRef& b0) {
    TypeRef a = Stripped(a0), b = Stripped(b0);
    if (a.form != b.form) return false;
    switch (a.form) {
        case Form::Named:
            return a.type && a.type == b.type;
        case Form::GenericParam:
            return a.paramIndex == b.paramIndex;
        case Form::Placeholder:
            return true;
        case Form::Array:
        case Form::Generic:
            if (a.form == Form::Generic && a.type != b.type) return false;
            if (a.args.size() != b.args.size()) return false;
            for (std::size_t i = 0; i < a.args.size(); ++i)
                if (!SameType(a.args[i], b.args[i])) return false;
            return true;
    }
    return false;
}

bool IsGenericLike(const TypeRef& r) {
    return r.form == Form::GenericParam || r.form == Form::Placeholder;
}

// The interfaces an interface extends, its own first, each once.
void CollectInterfaces(const TypeInfo* t, std::vector<const TypeInfo*>& out) {
    for (const TypeInfo* i : t->interfaces) {
        if (!i || std::find(out.begin(), out.end(), i) != out.end()) continue;
        out.push_back(i);
    }
    for (const TypeInfo* i : t->interfaces)
        if (i) CollectInterfaces(i, out);
}

TypeRef Substitute(const TypeRef& r, const std::vector<const TypeInfo*>& args) {
    if (r.form == Form::GenericParam && r.paramIndex >= 0 &&
        static_cast<std::size_t>(r.paramIndex) < args.size()) {
        TypeRef out = TypeRef::Of(args[static_cast<std::size_t>(r.paramIndex)]);
        out.byRef = r.byRef;
        return out;
    }
    TypeRef out = r;
    for (TypeRef& a : out.args) a = Substitute(a, args);
    return out;
}

// The generic method definition closed over `args`; null with the reason in `error`.
MethodPtr Close(const MethodPtr& method, const std::vector<const TypeInfo*>& args, std::string& error) {
    if (!method) {
        error = "PReflectCtr: no method to close";
        return nullptr;
    }
    if (!method->IsGenericDefinition()) {
        error = "PReflectCtr: " + method->name + " is not a generic method definition";
        return nullptr;
    }
    if (args.size() != static_cast<std::size_t>(method->genericArity)) {
        error = "PReflectCtr: " + method->name + " takes " + std::to_string(method->genericArity) +
                " type arguments, not " + std::to_string(args.size());
        return nullptr;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i]) {
            error = "PReflectCtr: a type argument of " + method->name + " is null";
            return nullptr;
        }
        const TypeInfo* bound = i < method->genericBounds.size() ? method->genericBounds[i] : nullptr;
        if (bound && !args[i]->IsA(bound)) {
            error = "PReflectCtr: " + args[i]->fullName + " does not satisfy the constraint " +
                    bound->fullName + " of " + method->name;
            return nullptr;
        }
    }
    auto closed = std::make_shared<base::MethodInfo>(*method);
    closed->genericArgs = args;
    for (base::ParamInfo& p : closed->params) p.type = Substitute(p.type, args);
    closed->ret = Substitute(closed->ret, args);
    return closed;
}

const base::FieldInfo* FindMember(const TypeInfo* type, std::string_view name, unsigned flags,
                                  bool property) {
    for (const TypeInfo* t = type; t; t = t->base) {
        bool inherited = t != type;
        for (const base::FieldInfo& f : t->fields) {
            if (f.name != name || f.isProperty != property) continue;
            if (f.isStatic ? !(flags & base::Bind::Static) : !(flags & base::Bind::Instance)) continue;
            if (f.isPublic ? !(flags & base::Bind::Public) : !(flags & base::Bind::NonPublic)) continue;
            if (inherited && f.isStatic && !(flags & base::Bind::FlattenHierarchy)) continue;
            return &f;
        }
    }
    return nullptr;
}

}  // namespace

base::TypeRef PReflectCtr::Placeholder() {
    return TypeRef::Of(PlaceholderType());
}

bool PReflectCtr::MatchParamType(const base::TypeRef& declared, const base::TypeRef& given) {
    TypeRef d = Stripped(declared), g = Stripped(given);
    while (d.form == Form::Array && g.form == Form::Array && !d.args.empty() && !g.args.empty()) {
        TypeRef de = Stripped(d.args[0]), ge = Stripped(g.args[0]);
        d = std::move(de);
        g = std::move(ge);
    }
    if (SameType(d, g)) return true;
    if (IsGenericLike(d) && IsGenericLike(g)) return true;
    // Constructed generics compare argument by argument; their definitions are not compared.
    if (d.form == Form::Generic && g.form == Form::Generic && d.args.size() == g.args.size()) {
        for (std::size_t i = 0; i < d.args.size(); ++i)
            if (!MatchParamType(d.args[i], g.args[i])) return false;
        return true;
    }
    return false;
}

void PReflectCtr::CollectMethod(base::MethodPtr& result, const base::TypeInfo* type, std::string_view name,
                                unsigned flags, const std::vector<base::TypeRef>& paramTypes) {
    if (!type) throw std::invalid_argument("PReflectCtr.CollectMethod: no type");
    for (const MethodPtr& m : type->FindMethods(name, flags)) {
        if (m->params.size() != paramTypes.size()) continue;
        bool match = true;
        for (std::size_t i = 0; i < paramTypes.size() && match; ++i)
            match = MatchParamType(m->params[i].type, paramTypes[i]);
        if (!match) continue;
        if (result) throw std::runtime_error(kAmbiguous);
        result = m;
    }
}

base::MethodPtr PReflectCtr::GetMethodExt(const base::TypeInfo* type, std::string_view name,
                                          const std::vector<base::TypeRef>& paramTypes) {
    return GetMethodExt(type, name, kMethodFlags, paramTypes);
}

base::MethodPtr PReflectCtr::GetMethodExt(const base::TypeInfo* type, std::string_view name, unsigned flags,
                                          const std::vector<base::TypeRef>& paramTypes) {
    if (!type) throw std::invalid_argument("PReflectCtr.GetMethodExt: no type");
    MethodPtr result;
    CollectMethod(result, type, name, flags, paramTypes);
    if (!result && type->IsInterface()) {
        std::vector<const TypeInfo*> extended;
        CollectInterfaces(type, extended);
        for (const TypeInfo* i : extended) CollectMethod(result, i, name, flags, paramTypes);
    }
    return result;
}

base::MethodPtr PReflectCtr::GetReflectMethod(std::string_view className, std::string_view methodName,
                                              const std::vector<base::TypeRef>& paramTypes,
                                              const base::TypeInfo* genericArg) {
    const TypeInfo* type = FindType(className);
    if (!type) throw std::runtime_error("PReflectCtr.GetReflectMethod: no type " + std::string(className));
    MethodPtr m = GetMethodExt(type, methodName, kMethodFlags, paramTypes);
    if (!m || !genericArg) return m;
    std::string error;
    MethodPtr closed = Close(m, {genericArg}, error);
    if (!closed) throw std::runtime_error(error);
    return closed;
}

base::MethodPtr PReflectCtr::MakeGenericMethodExt(const base::MethodPtr& method,
                                                  const std::vector<std::string>& typeNames) {
    try {
        std::vector<const TypeInfo*> args;
        for (const std::string& n : typeNames) {
            const TypeInfo* t = FindType(n);
            if (!t) return nullptr;
            args.push_back(t);
        }
        std::string error;
        return Close(method, args, error);
    } catch (...) {
        return nullptr;
    }
}

base::Value PReflectCtr::ReflectMethodInvoke(std::string_view className, std::string_view methodName,
                                             const std::vector<base::TypeRef>& paramTypes,
                                             const base::TypeInfo* genericArg, const base::Value& target,
                                             std::span<base::Value> args) {
    MethodPtr m = GetReflectMethod(className, methodName, paramTypes, genericArg);
    if (!m) return {};
    return m->Invoke(target, args);
}

const base::TypeInfo* PReflectCtr::GetReflectGenericType(const base::TypeInfo* genericType,
                                                         std::vector<const base::TypeInfo*> typeArgs) {
    if (!genericType) return nullptr;
    return base::TypeRegistry::Instance().ConstructGeneric(genericType, std::move(typeArgs));
}

const base::TypeInfo* PReflectCtr::TypeOf(const base::Value& v) {
    if (v.IsObject()) return v.AsObject()->Type();
    return base::TypeRegistry::Instance().Builtin(v.Kind());
}

const base::FieldInfo* PReflectCtr::GetProperty(const base::Value& obj, std::string_view name) {
    if (obj.IsNull()) throw std::invalid_argument("PReflectCtr.GetProperty: no object");
    const TypeInfo* t = TypeOf(obj);
    return t ? FindMember(t, name, kMemberFlags, true) : nullptr;
}

const base::FieldInfo* PReflectCtr::GetFieldInfo(const base::Value& obj, std::string_view name) {
    if (obj.IsNull()) throw std::invalid_argument("PReflectCtr.GetFieldInfo: no object");
    const TypeInfo* t = TypeOf(obj);
    return t ? FindMember(t, name, kMemberFlags, false) : nullptr;
}

base::Value PReflectCtr::GetFieldInfoValue(const base::Value& obj, std::string_view moduleName,
                                           std::string_view className, std::string_view fieldName) {
    if (!obj.IsNull()) {
        const base::FieldInfo* f = GetFieldInfo(obj, fieldName);
        return f ? f->Get(obj) : base::Value();
    }
    auto& reg = base::TypeRegistry::Instance();
    auto modules = reg.Modules();
    if (std::find(modules.begin(), modules.end(), moduleName) == modules.end()) return {};
    const TypeInfo* cls = nullptr;
    for (const TypeInfo* t : reg.TypesOf(moduleName))
        if (t->fullName == className) {
            cls = t;
            break;
        }
    if (!cls) return {};
    // Without an object only a static field can be read.
    const base::FieldInfo* f = FindMember(cls, fieldName, kMemberFlags, false);
    return f && f->isStatic ? f->Get(base::Value()) : base::Value();
}

bool PReflectCtr::RemoveAllEvents(const base::Value& obj, const base::TypeInfo* declaring,
                                  std::string_view eventName) {
    if (obj.IsNull()) throw std::invalid_argument("PReflectCtr.RemoveAllEvents: no object");
    const TypeInfo* own = TypeOf(obj);
    const base::EventInfo* field = own ? own->FindEvent(eventName) : nullptr;
    if (!field || !field->handlers) return false;
    base::List handlers = field->handlers(obj);
    if (handlers.empty()) return false;
    const base::EventInfo* ev = declaring ? declaring->FindEvent(eventName) : nullptr;
    if (!ev || !ev->remove) return false;
    for (const base::Value& h : handlers) ev->remove(obj, h);
    return true;
}

// ---- the script-facing forms ----

namespace {

// A method handed to scripts: called with the target first, then the method's arguments.
class MethodFunction final : public base::Callable {
public:
    explicit MethodFunction(MethodPtr m) : method(std::move(m)) {}
    base::Value Invoke(std::span<const base::Value> args) override {
        base::Value target = args.empty() ? base::Value() : args[0];
        std::vector<base::Value> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
        return method->Invoke(target, std::span<base::Value>(rest));
    }
    MethodPtr method;
};

base::Value ToFunction(MethodPtr m) {
    if (!m) return {};
    return base::Value(base::FunctionPtr(std::make_shared<MethodFunction>(std::move(m))));
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Reads a type name as TypeRef::Name writes it: "base.Int32", "base.Int32[]", a trailing
// "&" for by-reference, "Def<A,B>" for a constructed generic, "T" for the placeholder. A name
// that names no type gives a type that matches nothing.
TypeRef ParseTypeName(std::string_view s) {
    s = Trim(s);
    bool byRef = false;
    if (s.ends_with('&')) {
        byRef = true;
        s = Trim(s.substr(0, s.size() - 1));
    }
    TypeRef r;
    if (s.ends_with("[]")) {
        r = TypeRef::ArrayOf(ParseTypeName(s.substr(0, s.size() - 2)));
    } else if (s == "T") {
        r = TypeRef::AnyPlaceholder();
    } else if (const std::size_t open = s.find('<'); open != std::string_view::npos && s.ends_with('>')) {
        std::vector<TypeRef> args;
        std::string_view inner = s.substr(open + 1, s.size() - open - 2);
        int depth = 0;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= inner.size(); ++i) {
            if (i == inner.size() || (inner[i] == ',' && depth == 0)) {
                args.push_back(ParseTypeName(inner.substr(start, i - start)));
                start = i + 1;
            } else if (inner[i] == '<') {
                ++depth;
            } else if (inner[i] == '>') {
                --depth;
            }
        }
        const TypeInfo* def = base::TypeRegistry::Instance().FindGenericDefinition(
            Trim(s.substr(0, open)), static_cast<int>(args.size()));
        r = def ? TypeRef::GenericOf(def, std::move(args)) : TypeRef::Of(nullptr);
    } else {
        r = TypeRef::Of(PReflectCtr::FindType(s));
    }
    r.byRef = byRef;
    return r;
}

std::vector<TypeRef> ParamTypesOf(const base::Value& v) {
    std::vector<TypeRef> out;
    if (const base::ListPtr& l = v.AsList())
        for (const base::Value& e : *l)
            out.push_back(e.IsString() ? ParseTypeName(e.AsString()) : TypeRef::Of(nullptr));
    return out;
}

const TypeInfo* TypeByName(const base::Value& v) {
    if (v.IsNull()) return nullptr;
    const TypeInfo* t = PReflectCtr::FindType(v.AsString());
    if (!t) throw std::runtime_error("PReflectCtr: no type " + v.AsString());
    return t;
}

base::Value NameOf(const TypeInfo* t) {
    return t ? base::Value(t->fullName) : base::Value();
}

// A field or property handed to scripts: its name and type, and reads and writes through it.
class MemberRef final : public base::Object {
public:
    MemberRef() = default;
    explicit MemberRef(const base::FieldInfo* f) : field(f) {}
    const base::FieldInfo* field = nullptr;
};

base::Value ToMember(const base::FieldInfo* f) {
    return f ? base::Value(std::make_shared<MemberRef>(f)) : base::Value();
}

}  // namespace

void PReflectCtr::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using base::Value;
    base::ClassBuilder<PReflectCtr::T>("PModule.PReflectCtr.T", base::TypeKind::Plain);
    base::ClassBuilder<MemberRef>("PModule.PReflectCtr.MemberRef", base::TypeKind::Plain)
        .Base<base::Object>()
        .NoFactory()
        .Property("Name", [](MemberRef& m) { return m.field ? m.field->name : std::string(); })
        .Property("FieldType", [](MemberRef& m) { return m.field ? m.field->type.Name() : std::string(); })
        .Property("IsStatic", [](MemberRef& m) { return m.field && m.field->isStatic; })
        .Property("IsProperty", [](MemberRef& m) { return m.field && m.field->isProperty; })
        .Method("GetValue", [](MemberRef& m, Value obj) { return m.field ? m.field->Get(obj) : Value(); })
        .Params({"obj"})
        .Method("SetValue",
                [](MemberRef& m, Value obj, Value value) { return m.field && m.field->Set(obj, value); })
        .Params({"obj", "value"});
    base::ClassBuilder<PReflectCtr>("PModule.PReflectCtr", base::TypeKind::Static)
        .Static("FindType",
                [](std::string name, bool engineDomain) { return NameOf(FindType(name, engineDomain)); },
                {false})
        .Params({"typeName", "isEngineDomain"})
        .Static("RemoveCacheType", [](std::string name) { RemoveCacheType(name); })
        .Params({"typeName"})
        .Static("ClearCacheTypes", &PReflectCtr::ClearCacheTypes)
        .Static("GetMethodExt",
                [](Value type, std::string name, Value paramTypes) {
                    return ToFunction(GetMethodExt(TypeByName(type), name, ParamTypesOf(paramTypes)));
                })
        .Params({"type", "methodName", "paramTypes"})
        .Static("GetMethodExt",
                [](Value type, std::string name, std::uint32_t flags, Value paramTypes) {
                    return ToFunction(GetMethodExt(TypeByName(type), name, flags, ParamTypesOf(paramTypes)));
                })
        .Params({"type", "methodName", "bindingFlags", "paramTypes"})
        .Static("GetReflectMethod",
                [](std::string className, std::string methodName, Value paramTypes, Value genericArg) {
                    return ToFunction(GetReflectMethod(className, methodName, ParamTypesOf(paramTypes),
                                                       TypeByName(genericArg)));
                },
                {Value(), Value()})
        .Params({"className", "methodName", "paramTypes", "genericType"})
        .Static("MakeGenericMethodExt",
                [](Value method, std::vector<std::string> typeNames) {
                    auto* f = dynamic_cast<MethodFunction*>(method.AsFunction().get());
                    return f ? ToFunction(MakeGenericMethodExt(f->method, typeNames)) : Value();
                })
        .Params({"method", "typeNames"})
        .Static("ReflectMethodInvoke",
                [](std::string className, std::string methodName, Value paramTypes, Value genericArg,
                   Value target, Value args) {
                    base::ListPtr list = args.AsList();
                    std::span<Value> span = list ? std::span<Value>(*list) : std::span<Value>();
                    return ReflectMethodInvoke(className, methodName, ParamTypesOf(paramTypes),
                                               TypeByName(genericArg), target, span);
                })
        .Params({"className", "methodName", "paramTypes", "genericType", "target", "args"})
        .Static("GetReflectGenericType",
                [](Value genericType, std::vector<std::string> typeArgs) {
                    std::vector<const TypeInfo*> args;
                    for (const std::string& n : typeArgs) args.push_back(FindType(n));
                    const TypeInfo* def = genericType.IsNull() ? nullptr : FindType(genericType.AsString());
                    return NameOf(GetReflectGenericType(def, std::move(args)));
                })
        .Params({"genericType", "typeArgs"})
        .Static("GetProperty", [](Value obj, std::string name) { return ToMember(GetProperty(obj, name)); })
        .Params({"obj", "name"})
        .Static("GetFieldInfo", [](Value obj, std::string name) { return ToMember(GetFieldInfo(obj, name)); })
        .Params({"obj", "name"})
        .Static("GetFieldInfoValue",
                [](Value obj, std::string moduleName, std::string className, std::string fieldName) {
                    return GetFieldInfoValue(obj, moduleName, className, fieldName);
                })
        .Params({"obj", "moduleName", "className", "fieldName"})
        .Static("RemoveAllEvents",
                [](Value obj, std::string eventName) {
                    if (obj.IsNull()) throw std::invalid_argument("PReflectCtr.RemoveAllEvents: no object");
                    return RemoveAllEvents(obj, TypeOf(obj), eventName);
                })
        .Params({"obj", "eventName"});
}

}  // namespace PModule
