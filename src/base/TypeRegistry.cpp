#include "base/TypeRegistry.h"

#include <algorithm>
#include <mutex>

namespace base {

std::string_view GenericStem(std::string_view name) {
    return name.substr(0, name.find('<'));
}

TypeRef TypeRef::ArrayOf(TypeRef elem) {
    TypeRef r;
    r.form = Form::Array;
    r.args.push_back(std::move(elem));
    return r;
}

TypeRef TypeRef::GenericOf(const TypeInfo* def, std::vector<TypeRef> args) {
    TypeRef r;
    r.form = Form::Generic;
    r.type = def;
    r.args = std::move(args);
    return r;
}

std::string TypeRef::Name() const {
    std::string s;
    switch (form) {
        case Form::Named:
            s = type ? type->fullName : "?";
            break;
        case Form::Array:
            s = (args.empty() ? std::string("?") : args[0].Name()) + "[]";
            break;
        case Form::Generic: {
            s = type ? std::string(GenericStem(type->fullName)) : "?";
            s += "<";
            for (std::size_t i = 0; i < args.size(); ++i) {
                if (i) s += ",";
                s += args[i].Name();
            }
            s += ">";
            break;
        }
        case Form::GenericParam:
            s = "T" + std::to_string(paramIndex);
            break;
        case Form::Placeholder:
            s = "T";
            break;
    }
    if (byRef) s += "&";
    return s;
}

bool operator==(const TypeRef& a, const TypeRef& b) {
    return a.form == b.form && a.byRef == b.byRef && a.type == b.type && a.paramIndex == b.paramIndex &&
           a.args == b.args;
}

std::size_t MethodInfo::RequiredCount() const {
    std::size_t n = params.size();
    while (n > 0 && params[n - 1].hasDefault) --n;
    return n;
}

Value MethodInfo::Invoke(const Value& self, std::span<Value> args) const {
    if (args.size() < params.size()) {
        std::vector<Value> full(args.begin(), args.end());
        for (std::size_t i = args.size(); i < params.size(); ++i)
            full.push_back(params[i].hasDefault ? params[i].defaultValue : Value());
        Value r = Invoke(self, std::span<Value>(full));
        std::copy(full.begin(), full.begin() + static_cast<long>(args.size()), args.begin());
        return r;
    }
    if (!genericArgs.empty() && genericInvoke) return genericInvoke(self, args, genericArgs);
    if (invoke) return invoke(self, args);
    return {};
}

bool TypeInfo::IsA(const TypeInfo* other) const {
    if (!other) return false;
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == other) return true;
        for (const TypeInfo* i : t->interfaces)
            if (i == other || i->IsA(other)) return true;
    }
    return false;
}

std::vector<MethodPtr> TypeInfo::FindMethods(std::string_view name, unsigned flags) const {
    std::vector<MethodPtr> out;
    bool wantStatic = flags & Bind::Static;
    bool wantInstance = flags & Bind::Instance;
    bool wantPublic = flags & Bind::Public;
    bool wantNonPublic = flags & Bind::NonPublic;
    for (const TypeInfo* t = this; t; t = t->base) {
        bool inherited = t != this;
        for (const MethodPtr& m : t->methods) {
            if (m->name != name) continue;
            if (m->isStatic ? !wantStatic : !wantInstance) continue;
            if (m->isPublic ? !wantPublic : !wantNonPublic) continue;
            // Static members of bases only with FlattenHierarchy.
            if (inherited && m->isStatic && !(flags & Bind::FlattenHierarchy)) continue;
            // A derived method with the same parameter list (and generic arity) hides the
            // inherited one.
            bool hidden = inherited && std::any_of(out.begin(), out.end(), [&](const MethodPtr& o) {
                              if (o->params.size() != m->params.size() || o->genericArity != m->genericArity)
                                  return false;
                              for (std::size_t i = 0; i < o->params.size(); ++i)
                                  if (!(o->params[i].type == m->params[i].type)) return false;
                              return true;
                          });
            if (!hidden) out.push_back(m);
        }
    }
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name, unsigned flags) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        bool inherited = t != this;
        for (const FieldInfo& f : t->fields) {
            if (f.name != name) continue;
            if (f.isStatic ? !(flags & Bind::Static) : !(flags & Bind::Instance)) continue;
            if (f.isPublic ? !(flags & Bind::Public) : !(flags & Bind::NonPublic)) continue;
            if (inherited && f.isStatic && !(flags & Bind::FlattenHierarchy)) continue;
            return &f;
        }
    }
    return nullptr;
}

const EventInfo* TypeInfo::FindEvent(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const EventInfo& e : t->events)
            if (e.name == name) return &e;
    return nullptr;
}

bool TypeInfo::EnumValue(std::string_view name, std::int64_t& out) const {
    for (const auto& [n, v] : enumValues)
        if (n == name) {
            out = v;
            return true;
        }
    return false;
}

const std::string* TypeInfo::EnumName(std::int64_t value) const {
    for (const auto& [n, v] : enumValues)
        if (v == value) return &n;
    return nullptr;
}

// Never destroyed: records are reached from static caches and from code running at exit, and
// taking thousands of them apart only slows the process's end.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry* const registry = new TypeRegistry;
    return *registry;
}

TypeRegistry::TypeRegistry() {
    // Room for every type the framework registers, so that registration never rehashes: a
    // rehash of the C++ types hashes each type's name anew.
    constexpr std::size_t kTypes = 1024;
    all_.reserve(kTypes);
    byFullName_.reserve(kTypes);
    byShortName_.reserve(kTypes);
    byCpp_.reserve(kTypes);
    struct B {
        ValueKind kind;
        const char* name;
        const std::type_info* cpp;
    };
    const B builtins[] = {
        {ValueKind::Null, "base.Object", &typeid(Value)},
        {ValueKind::Bool, "base.Bool", &typeid(bool)},
        {ValueKind::Int, "base.Int32", &typeid(std::int32_t)},
        {ValueKind::Int64, "base.Int64", &typeid(std::int64_t)},
        {ValueKind::Double, "base.Double", &typeid(double)},
        {ValueKind::String, "base.String", &typeid(std::string)},
        {ValueKind::Bytes, "base.Bytes", &typeid(BytesPtr)},
        {ValueKind::List, "base.List", &typeid(ListPtr)},
        {ValueKind::Dict, "base.Dict", &typeid(DictPtr)},
        {ValueKind::Object, "base.Object", nullptr},
        {ValueKind::Function, "base.Function", &typeid(FunctionPtr)},
    };
    for (const B& b : builtins) {
        if (b.kind == ValueKind::Object) {
            builtins_[static_cast<int>(b.kind)] = object_;
            continue;
        }
        TypeInfo* t = Add(b.name, TypeKind::Builtin, b.cpp, "base");
        builtins_[static_cast<int>(b.kind)] = t;
        if (b.kind == ValueKind::Null) object_ = t;
    }
    const std::pair<const char*, const std::type_info*> more[] = {
        {"base.UInt32", &typeid(std::uint32_t)}, {"base.UInt64", &typeid(std::uint64_t)},
        {"base.Float", &typeid(float)},          {"base.Int16", &typeid(std::int16_t)},
        {"base.UInt16", &typeid(std::uint16_t)}, {"base.UInt8", &typeid(std::uint8_t)},
        {"base.Int8", &typeid(std::int8_t)},     {"base.Void", &typeid(void)},
    };
    for (const auto& [name, cpp] : more) Add(name, TypeKind::Builtin, cpp, "base");
    // The shared root of engine objects and records.
    Add("base.ObjectRef", TypeKind::Builtin, &typeid(base::Object), "base");
    TypeInfo* list = Add("base.List<T>", TypeKind::Builtin, nullptr, "base");
    list->genericArity = 1;
    TypeInfo* dict = Add("base.Dict<K,V>", TypeKind::Builtin, nullptr, "base");
    dict->genericArity = 2;
}

namespace {

// The record of a C++ type, made when missing; the caller holds the registry's lock exclusively.
// One look-up serves the check and the insertion: hashing a type hashes its whole name.
// A record made to be registered at once is left unnamed: registration names it.
TypeInfo* DeclareLocked(std::unordered_map<std::type_index, TypeInfo*>& byCpp,
                        std::vector<std::unique_ptr<TypeInfo>>& all, const std::type_info& t,
                        bool named = true) {
    auto [it, added] = byCpp.try_emplace(std::type_index(t), nullptr);
    if (!added) return it->second;
    try {
        auto info = std::make_unique<TypeInfo>();
        info->cpp = &t;
        if (named) {
            info->fullName = t.name();
            info->shortName = info->fullName;
        }
        all.push_back(std::move(info));
    } catch (...) {
        byCpp.erase(it);
        throw;
    }
    it->second = all.back().get();
    return it->second;
}

}  // namespace

TypeInfo* TypeRegistry::Declare(const std::type_info& t) {
    {
        std::shared_lock lock(mu_);
        auto it = byCpp_.find(std::type_index(t));
        if (it != byCpp_.end()) return it->second;
    }
    std::unique_lock lock(mu_);
    return DeclareLocked(byCpp_, all_, t);
}

TypeInfo* TypeRegistry::Add(std::string fullName, TypeKind kind, const std::type_info* cpp,
                            std::string module) {
    std::unique_lock lock(mu_);
    TypeInfo* info = cpp ? DeclareLocked(byCpp_, all_, *cpp, false) : nullptr;
    if (!info) {
        auto it = byFullName_.find(fullName);
        if (it != byFullName_.end()) return it->second;
        all_.push_back(std::make_unique<TypeInfo>());
        info = all_.back().get();
    }
    if (info->registered) return info;
    auto dot = fullName.rfind('.');
    info->shortName = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    info->fullName = std::move(fullName);
    info->kind = kind;
    if (std::find(modules_.begin(), modules_.end(), module) == modules_.end()) modules_.push_back(module);
    info->module = std::move(module);
    info->registered = true;
    byFullName_[info->fullName] = info;
    auto [shortIt, unique] = byShortName_.try_emplace(info->shortName, info);
    if (!unique) shortIt->second = nullptr;
    return info;
}

const TypeInfo* TypeRegistry::FindByFullName(std::string_view fullName) const {
    std::shared_lock lock(mu_);
    auto it = byFullName_.find(fullName);
    return it == byFullName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    std::shared_lock lock(mu_);
    auto it = byFullName_.find(name);
    if (it != byFullName_.end()) return it->second;
    auto s = byShortName_.find(name);
    return s != byShortName_.end() ? s->second : nullptr;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& t) const {
    std::shared_lock lock(mu_);
    auto it = byCpp_.find(std::type_index(t));
    if (it == byCpp_.end() || !it->second->registered) return nullptr;
    return it->second;
}

std::vector<std::string> TypeRegistry::Modules() const {
    std::shared_lock lock(mu_);
    return modules_;
}

std::vector<const TypeInfo*> TypeRegistry::TypesOf(std::string_view module) const {
    std::shared_lock lock(mu_);
    std::vector<const TypeInfo*> out;
    for (const auto& t : all_)
        if (t->registered && t->module == module && !t->genericDefinition && !t->elementType)
            out.push_back(t.get());
    return out;
}

const TypeInfo* TypeRegistry::ArrayType(const TypeInfo* element) {
    if (!element) return nullptr;
    {
        std::shared_lock lock(mu_);
        auto it = arrays_.find(element);
        if (it != arrays_.end()) return it->second;
    }
    std::unique_lock lock(mu_);
    auto it = arrays_.find(element);
    if (it != arrays_.end()) return it->second;
    all_.push_back(std::make_unique<TypeInfo>());
    TypeInfo* t = all_.back().get();
    t->fullName = element->fullName + "[]";
    t->shortName = element->shortName + "[]";
    t->module = element->module;
    t->kind = TypeKind::Builtin;
    t->registered = true;
    t->elementType = element;
    arrays_.emplace(element, t);
    return t;
}

const TypeInfo* TypeRegistry::ConstructGeneric(const TypeInfo* definition,
                                               std::vector<const TypeInfo*> args) {
    if (!definition || definition->genericArity == 0 ||
        args.size() != static_cast<std::size_t>(definition->genericArity))
        return nullptr;
    for (const TypeInfo* a : args)
        if (!a) return nullptr;
    std::string name = std::string(GenericStem(definition->fullName)) + "<";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) name += ",";
        name += args[i]->fullName;
    }
    name += ">";
    std::unique_lock lock(mu_);
    auto it = byFullName_.find(name);
    if (it != byFullName_.end()) return it->second;
    all_.push_back(std::make_unique<TypeInfo>());
    TypeInfo* t = all_.back().get();
    t->fullName = std::move(name);
    t->shortName = definition->shortName;
    t->module = definition->module;
    t->kind = definition->kind;
    t->registered = true;
    t->genericDefinition = definition;
    t->genericArgs = std::move(args);
    byFullName_.emplace(t->fullName, t);
    return t;
}

const TypeInfo* TypeRegistry::FindGenericDefinition(std::string_view stem, int arity) const {
    std::shared_lock lock(mu_);
    for (const auto& t : all_)
        if (t->registered && t->genericArity == arity && GenericStem(t->fullName) == stem) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::Builtin(ValueKind kind) const {
    return builtins_[static_cast<int>(kind)];
}

namespace {

struct IntegerRange {
    std::int64_t lo;
    std::uint64_t hi;
    int bytes;
    bool isSigned;
};

// The range of an integer parameter type; null for every other type.
const IntegerRange* IntegerParam(const TypeInfo* t) {
    if (!t || !t->cpp) return nullptr;
    static const std::pair<const std::type_info*, IntegerRange> ranges[] = {
        {&typeid(std::int8_t), {INT8_MIN, INT8_MAX, 1, true}},
        {&typeid(std::uint8_t), {0, UINT8_MAX, 1, false}},
        {&typeid(std::int16_t), {INT16_MIN, INT16_MAX, 2, true}},
        {&typeid(std::uint16_t), {0, UINT16_MAX, 2, false}},
        {&typeid(std::int32_t), {INT32_MIN, INT32_MAX, 4, true}},
        {&typeid(std::uint32_t), {0, UINT32_MAX, 4, false}},
        {&typeid(std::int64_t), {INT64_MIN, INT64_MAX, 8, true}},
        {&typeid(std::uint64_t), {0, UINT64_MAX, 8, false}},
    };
    for (const auto& [cpp, r] : ranges)
        if (*cpp == *t->cpp) return &r;
    return nullptr;
}

template <class T>
bool Is(const TypeInfo* t) {
    return t->cpp && *t->cpp == typeid(T);
}

bool Holds(const IntegerRange& r, std::int64_t v) {
    return v >= r.lo && (v < 0 || static_cast<std::uint64_t>(v) <= r.hi);
}

// Among the integer types that hold a value, the narrowest ranks highest, signed before
// unsigned of the same width.
int Narrowness(const TypeRef& param, const Value& v) {
    if (param.form != TypeRef::Form::Named || !v.IsInteger()) return 0;
    const IntegerRange* r = IntegerParam(param.type);
    return r ? (8 - r->bytes) * 2 + (r->isSigned ? 1 : 0) : 0;
}

}  // namespace

int FitScore(const TypeRef& param, const Value& v) {
    auto& reg = TypeRegistry::Instance();
    if (param.form == TypeRef::Form::Array) return v.IsNull() || v.IsList() || v.IsBytes() ? 2 : 0;
    if (param.form == TypeRef::Form::Generic) return v.IsNull() || v.IsList() || v.IsDict() ? 1 : 0;
    if (param.form != TypeRef::Form::Named) return 1;
    const TypeInfo* t = param.type;
    if (!t || t == reg.Object()) return 1;
    const IntegerRange* range = IntegerParam(t);
    const bool number = range || Is<float>(t) || Is<double>(t);
    switch (v.Kind()) {
        case ValueKind::Null:
            return t->kind == TypeKind::Builtin && (number || Is<bool>(t)) ? 0 : 1;
        case ValueKind::Bool:
            return Is<bool>(t) ? 2 : 0;
        case ValueKind::Int:
        case ValueKind::Int64:
            // A value outside a parameter's range does not fit it.
            if (range) return Holds(*range, v.AsInt64()) ? 2 : 0;
            if (number || t->kind == TypeKind::Enum) return 1;
            return 0;
        case ValueKind::Double:
            return number && !range ? 2 : 0;
        case ValueKind::String:
            return Is<std::string>(t) ? 2 : 0;
        case ValueKind::Bytes:
            return Is<BytesPtr>(t) ? 2 : 0;
        // Records (vectors, colours and the like) are built from tables.
        case ValueKind::List:
            return Is<ListPtr>(t) ? 2 : t->kind == TypeKind::Record ? 1 : 0;
        case ValueKind::Dict:
            return Is<DictPtr>(t) ? 2 : t->kind == TypeKind::Record ? 1 : 0;
        case ValueKind::Function:
            return Is<FunctionPtr>(t) ? 2 : 0;
        case ValueKind::Object: {
            const TypeInfo* vt = v.AsObject()->Type();
            if (vt && vt->IsA(t)) return vt == t ? 2 : 1;
            return Is<base::Object>(t) ? 1 : 0;
        }
    }
    return 0;
}

MethodPtr SelectOverload(const std::vector<MethodPtr>& candidates, std::span<const Value> args) {
    MethodPtr best;
    long bestScore = 0;
    long bestNarrow = 0;
    for (const MethodPtr& m : candidates) {
        if (args.size() > m->params.size() || args.size() < m->RequiredCount()) continue;
        long score = 0;
        long narrow = 0;
        bool ok = true;
        for (std::size_t i = 0; i < args.size(); ++i) {
            int s = FitScore(m->params[i].type, args[i]);
            if (s == 0) {
                ok = false;
                break;
            }
            score += s;
            narrow += Narrowness(m->params[i].type, args[i]);
        }
        if (!ok) continue;
        // Prefer the overload that needs fewer defaults.
        score = score * 64 - static_cast<long>(m->params.size() - args.size());
        if (!best || score > bestScore || (score == bestScore && narrow > bestNarrow)) {
            bestScore = score;
            bestNarrow = narrow;
            best = m;
        }
    }
    return best;
}

}  // namespace base
