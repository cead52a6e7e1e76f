#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/Value.h"

namespace base {

struct TypeInfo;

enum class TypeKind : std::uint8_t {
    Builtin,  // numbers, strings, lists and the other value types
    Plain,    // an ordinary class
    Static,   // a class with static members only
    Record,   // a data record
    Enum,
    Interface,
    Singleton,      // a plain-object singleton controller
    NodeSingleton,  // a singleton controller living as a component on its own node
    Component,      // a node component
    Asset,          // a loadable asset type
};

// Member visibility bits, as the reflection helpers pass them.
namespace Bind {
inline constexpr unsigned Instance = 4;
inline constexpr unsigned Static = 8;
inline constexpr unsigned Public = 16;
inline constexpr unsigned NonPublic = 32;
inline constexpr unsigned FlattenHierarchy = 64;
}  // namespace Bind

// A type as it appears in a signature: a named type, an array of one, a constructed generic
// type, a method's own generic parameter, or the placeholder that matches generic parameters.
struct TypeRef {
    enum class Form : std::uint8_t { Named, Array, Generic, GenericParam, Placeholder };
    Form form = Form::Named;
    bool byRef = false;
    int paramIndex = -1;             // GenericParam: position among the method's generic parameters
    const TypeInfo* type = nullptr;  // Named: the type; Generic: the generic definition
    std::vector<TypeRef> args;       // Array: the element; Generic: the type arguments
    // A callback's argument types then its result, when the signature knows them: what the API
    // reference shows. No part of the type's identity.
    std::shared_ptr<const std::vector<TypeRef>> callback;

    static TypeRef Of(const TypeInfo* t) { return TypeRef{Form::Named, false, -1, t, {}, nullptr}; }
    static TypeRef ArrayOf(TypeRef elem);
    static TypeRef GenericOf(const TypeInfo* def, std::vector<TypeRef> args);
    static TypeRef Param(int index) {
        return TypeRef{Form::GenericParam, false, index, nullptr, {}, nullptr};
    }
    static TypeRef AnyPlaceholder() { return TypeRef{Form::Placeholder, false, -1, nullptr, {}, nullptr}; }
    TypeRef Ref() const {
        TypeRef r = *this;
        r.byRef = true;
        return r;
    }
    std::string Name() const;
    friend bool operator==(const TypeRef& a, const TypeRef& b);
};

// Arguments read in place from where a caller keeps them (a script's stack), with no Value made.
// A read answers false when the argument is not plainly of the asked type; the caller then takes
// the general path, which converts, checks and reports as always.
class ArgReader {
public:
    virtual std::size_t Count() const = 0;
    virtual bool Int(std::size_t i, std::int64_t& out) = 0;
    virtual bool Number(std::size_t i, double& out) = 0;
    virtual bool Bool(std::size_t i, bool& out) = 0;
    virtual bool Text(std::size_t i, std::string_view& out) = 0;
    // The numeric members of a record by name; a member left out keeps its value in `out`.
    // False for anything but a plain table of exactly such members.
    virtual bool Members(std::size_t i, std::span<const char* const> names, float* out) = 0;

protected:
    ~ArgReader() = default;
};

// Where a direct call leaves its result: scalars as they are, anything else as a Value.
class ResultSink {
public:
    virtual void Int(std::int64_t i) = 0;
    virtual void Number(double d) = 0;
    virtual void Bool(bool b) = 0;
    virtual void Text(std::string_view s) = 0;
    virtual void Put(const Value& v) = 0;

protected:
    ~ResultSink() = default;
};

// A call with every argument read in place: false (before anything ran) when one is not of its
// parameter's plain form. `self` is the target already cast by the member's `directSelf` (the
// caller may keep the cast's offset per dynamic class), null for static members.
using DirectInvoker = std::function<bool(void* self, ArgReader& args, ResultSink& out)>;
using DirectGetter = std::function<void(void* self, ResultSink& out)>;
using DirectSetter = std::function<bool(void* self, ArgReader& value)>;
using DirectSelf = void* (*)(Object* self);

// Invokes a method: `self` is the target object (null for static methods), `args` holds one
// value per parameter; by-reference parameters are written back into `args`.
using Invoker = std::function<Value(const Value& self, std::span<Value> args)>;
// Generic methods get their type arguments at the call.
using GenericInvoker =
    std::function<Value(const Value& self, std::span<Value> args, std::span<const TypeInfo* const> typeArgs)>;

struct ParamInfo {
    std::string name;
    TypeRef type;
    bool hasDefault = false;
    Value defaultValue;
};

struct MethodInfo {
    std::string name;
    const TypeInfo* owner = nullptr;
    bool isStatic = false;
    bool isPublic = true;
    std::vector<ParamInfo> params;
    TypeRef ret;
    int genericArity = 0;                      // > 0: an open generic method
    std::vector<const TypeInfo*> genericArgs;  // a closed generic method: its type arguments
    // Per generic parameter, the type its argument must be or derive from (null: any).
    std::vector<const TypeInfo*> genericBounds;
    Invoker invoke;
    GenericInvoker genericInvoke;
    DirectInvoker direct;  // when every parameter has a plain form; no defaults, no write-back
    DirectSelf directSelf = nullptr;

    bool IsGenericDefinition() const { return genericArity > 0 && genericArgs.empty(); }
    std::size_t RequiredCount() const;
    // Calls the method. Missing trailing arguments take their defaults (or null); a target of
    // the wrong type for an instance method gives null.
    Value Invoke(const Value& self, std::span<Value> args) const;
    Value Invoke(const Value& self, std::vector<Value> args) const {
        return Invoke(self, std::span<Value>(args));
    }
};
using MethodPtr = std::shared_ptr<const MethodInfo>;

struct FieldInfo {
    std::string name;
    const TypeInfo* owner = nullptr;
    bool isStatic = false;
    bool isProperty = false;
    bool isPublic = true;
    TypeRef type;
    std::function<Value(const Value& self)> get;
    std::function<void(const Value& self, const Value& v)> set;  // null when read-only
    DirectGetter directGet;                                      // optional fast forms of get and set
    DirectSetter directSet;
    DirectSelf directSelf = nullptr;
    // Metadata objects attached to the field (how an editor offers its values, say).
    std::vector<ObjectPtr> attributes;

    Value Get(const Value& self) const { return get ? get(self) : Value(); }
    bool Set(const Value& self, const Value& v) const {
        if (!set) return false;
        set(self, v);
        return true;
    }
};

struct EventInfo {
    std::string name;
    const TypeInfo* owner = nullptr;
    TypeRef handlerType;
    std::function<List(const Value& self)> handlers;  // current handlers in order
    std::function<void(const Value& self, const Value& handler)> add;
    std::function<void(const Value& self, const Value& handler)> remove;
};

struct TypeInfo {
    std::string fullName;   // "PModule.PSltCtr"
    std::string shortName;  // "PSltCtr"
    std::string module;     // the simple name of the module that holds it: "PModule", "engine", "base"
    TypeKind kind = TypeKind::Plain;
    bool registered = false;  // false while the type is only referenced by other signatures
    const TypeInfo* base = nullptr;
    std::vector<const TypeInfo*> interfaces;
    const std::type_info* cpp = nullptr;
    std::function<ObjectPtr()> factory;  // default construction, when the type allows it

    int genericArity = 0;                         // > 0: a generic type definition
    const TypeInfo* genericDefinition = nullptr;  // a constructed generic type: its definition
    std::vector<const TypeInfo*> genericArgs;     // and its arguments
    const TypeInfo* elementType = nullptr;        // an array type: its element

    std::vector<MethodPtr> methods;
    std::vector<FieldInfo> fields;
    std::vector<EventInfo> events;
    std::vector<std::pair<std::string, std::int64_t>> enumValues;

    // True for the type itself, its bases and the interfaces they implement.
    bool IsA(const TypeInfo* other) const;
    bool IsInterface() const { return kind == TypeKind::Interface; }
    // Methods of this type (and, with FlattenHierarchy or for instance members, of its bases)
    // with the name, visible under the binding flags.
    std::vector<MethodPtr> FindMethods(std::string_view name, unsigned flags) const;
    const FieldInfo* FindField(std::string_view name, unsigned flags) const;
    const EventInfo* FindEvent(std::string_view name) const;
    ObjectPtr Create() const { return factory ? factory() : nullptr; }
    // Enumeration names and values.
    bool EnumValue(std::string_view name, std::int64_t& out) const;
    const std::string* EnumName(std::int64_t value) const;
};

// Every class that the framework makes reachable by name: the reflection helpers, creation by
// name, the property setters of node templates and the script bindings all read this one table.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // The record of a C++ type, created empty when first referenced; registration fills it.
    TypeInfo* Declare(const std::type_info& t);
    // Registers a named type. A C++ type already declared keeps its record.
    TypeInfo* Add(std::string fullName, TypeKind kind, const std::type_info* cpp, std::string module);

    // By full name ("PModule.PResCtr").
    const TypeInfo* FindByFullName(std::string_view fullName) const;
    // By full name, or by short name when it is unique among registered types.
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& t) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    // Modules in the order in which their first type was registered.
    std::vector<std::string> Modules() const;
    // The registered types of one module, in registration order.
    std::vector<const TypeInfo*> TypesOf(std::string_view module) const;
    // Array and constructed generic types, made once and kept.
    const TypeInfo* ArrayType(const TypeInfo* element);
    // A constructed type is named after its definition with the arguments in place of the
    // parameters: "base.List<T>" over base.Int32 is "base.List<base.Int32>".
    const TypeInfo* ConstructGeneric(const TypeInfo* definition, std::vector<const TypeInfo*> args);
    // The generic definition named `stem` ("base.List") with that many parameters, or null.
    const TypeInfo* FindGenericDefinition(std::string_view stem, int arity) const;

    // Built-in value types.
    const TypeInfo* Object() const { return object_; }
    const TypeInfo* Builtin(ValueKind kind) const;

private:
    TypeRegistry();
    mutable std::shared_mutex mu_;
    std::vector<std::unique_ptr<TypeInfo>> all_;
    // Keys view the names inside the records, which never change once a type is registered.
    std::unordered_map<std::string_view, TypeInfo*> byFullName_;
    // Null when more than one registered type has the short name.
    std::unordered_map<std::string_view, TypeInfo*> byShortName_;
    std::unordered_map<std::type_index, TypeInfo*> byCpp_;
    std::vector<std::string> modules_;
    std::unordered_map<const TypeInfo*, TypeInfo*> arrays_;
    const TypeInfo* object_ = nullptr;
    const TypeInfo* builtins_[11] = {};
};

// A generic type's name without its parameter or argument list: "base.List" for "base.List<T>".
std::string_view GenericStem(std::string_view name);

// Picks the overload whose parameters best fit the argument values (kind by kind); null when
// none fits. Used where overloads are chosen by the shape of the arguments (scripts).
MethodPtr SelectOverload(const std::vector<MethodPtr>& candidates, std::span<const Value> args);
// How well a value fits a parameter type: 0 no, 1 by conversion, 2 exactly.
int FitScore(const TypeRef& param, const Value& v);

}  // namespace base
