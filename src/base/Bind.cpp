/*
 * Fills in the registry records that the templates of the binding header ask for. A record is made
 * here with its name, flags and types and is hung on its owner; the caller gets a reference back
 * and adds the closures that do the calls. Type makers are run during registration, so the
 * finished record holds plain type references.
 */
#include "base/Bind.h"

#include <algorithm>

namespace base::detail {

namespace {

// Most classes have a handful of methods: start with room for them rather than regrow.
MethodInfo& Keep(TypeInfo* owner, std::shared_ptr<MethodInfo> m) {
    std::vector<MethodPtr>& methods = owner->methods;
    if (methods.capacity() == 0) methods.reserve(8);
    // Taken before the move. The record lives on the heap and the vector holds only pointers, so
    // the reference stays good when the vector regrows.
    MethodInfo& kept = *m;
    methods.push_back(std::move(m));
    return kept;
}

}  // namespace

MethodInfo& NewMethod(TypeInfo* owner, std::string_view name, bool isStatic,
                      std::span<const TypeRefFn> params, TypeRefFn ret, std::vector<Value>&& defaults) {
    auto m = std::make_shared<MethodInfo>();
    m->name = name;
    m->owner = owner;
    m->isStatic = isStatic;
    m->params.resize(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) m->params[i].type = params[i]();
    m->ret = ret();
    // The last parameters take the defaults given, the last default to the last parameter.
    const std::size_t n = std::min(defaults.size(), m->params.size());
    const std::size_t first = m->params.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        m->params[first + i].hasDefault = true;
        // With 3 parameters and 1 default, first is 2 and only the last parameter gets it. With 2
        // parameters and 3 defaults, n is 2 and the first default given is dropped.
        m->params[first + i].defaultValue = std::move(defaults[defaults.size() - n + i]);
    }
    return Keep(owner, std::move(m));
}

MethodInfo& AddMethod(TypeInfo* owner, MethodInfo&& m) {
    // Replaces whatever owner the description came with, so it cannot disagree with the list the
    // method is kept in.
    m.owner = owner;
    return Keep(owner, std::make_shared<MethodInfo>(std::move(m)));
}

FieldInfo& NewField(TypeInfo* owner, std::string_view name, TypeRefFn type, bool isStatic, bool isProperty,
                    bool isPublic) {
    FieldInfo& f = owner->fields.emplace_back();
    f.name = name;
    f.owner = owner;
    f.isStatic = isStatic;
    f.isProperty = isProperty;
    f.isPublic = isPublic;
    f.type = type();
    return f;
}

TypeInfo* NewType(std::string_view fullName, TypeKind kind, const std::type_info* cpp,
                  std::string_view module) {
    return TypeRegistry::Instance().Add(std::string(fullName), kind, cpp, std::string(module));
}

void NameParams(const TypeInfo* owner, MethodInfo* method, std::initializer_list<std::string_view> names) {
    // A null method means that no method was added yet. The test comes before any name is written,
    // so a wrong count leaves the parameters as they were.
    if (!method || names.size() != method->params.size())
        throw std::logic_error(owner->fullName + "." + (method ? method->name : std::string("?")) +
                               ": parameter names do not match the parameters");
    std::size_t i = 0;
    for (std::string_view n : names) method->params[i++].name = n;
}

}  // namespace base::detail
