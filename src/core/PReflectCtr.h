#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/TypeRegistry.h"
#include "base/Value.h"

namespace PModule {

// Finds registered types, methods, fields, properties and events by name, and invokes methods
// found that way. Only what is registered with the type registry is reachable.
class PReflectCtr {
public:
    // Stands, in a list of parameter types, for a method's own generic parameter.
    struct T {};

    // The engine's namespace, put in front of a name looked up with the engine-domain flag.
    static constexpr const char* kEngineNamespace = "engine";
    // Binding flags: all members of a type (and static members of its bases) for methods;
    // instance and static, public and non-public for fields and properties.
    static constexpr unsigned kMethodFlags = 124;
    static constexpr unsigned kMemberFlags = 60;
    static constexpr const char* kAmbiguous = "More than one matching method found!";

    // The type of that full name, or null. Found types are remembered under the name as looked
    // up (after the prefix); misses are not.
    static const base::TypeInfo* FindType(std::string_view name, bool engineDomain = false);
    static void RemoveCacheType(std::string_view name);
    static void ClearCacheTypes();
    // How many searches of the modules FindType has made (tests watch the cache with it).
    static std::size_t SearchCount();

    // The placeholder `T` as a parameter type.
    static base::TypeRef Placeholder();

    // The one method of that name whose parameters match, or null. Two matches throw
    // std::runtime_error(kAmbiguous); a null type throws std::invalid_argument.
    static base::MethodPtr GetMethodExt(const base::TypeInfo* type, std::string_view name,
                                        const std::vector<base::TypeRef>& paramTypes);
    static base::MethodPtr GetMethodExt(const base::TypeInfo* type, std::string_view name, unsigned flags,
                                        const std::vector<base::TypeRef>& paramTypes);
    static void CollectMethod(base::MethodPtr& result, const base::TypeInfo* type, std::string_view name,
                              unsigned flags, const std::vector<base::TypeRef>& paramTypes);
    static bool MatchParamType(const base::TypeRef& declared, const base::TypeRef& given);

    // The method of the class (found by full name), closed over `genericArg` when one is given;
    // null when the class has no such method. An unknown class, an ambiguity or a generic
    // argument the method cannot take throw.
    static base::MethodPtr GetReflectMethod(std::string_view className, std::string_view methodName,
                                            const std::vector<base::TypeRef>& paramTypes = {},
                                            const base::TypeInfo* genericArg = nullptr);
    // The generic method closed over the named types; null on any failure.
    static base::MethodPtr MakeGenericMethodExt(const base::MethodPtr& method,
                                                const std::vector<std::string>& typeNames);
    // Finds the method as GetReflectMethod does and invokes it on `target` (null for static
    // methods); by-reference arguments are written back into `args`. Null when the method is
    // not found; errors of the lookup and of the method reach the caller.
    static base::Value ReflectMethodInvoke(std::string_view className, std::string_view methodName,
                                           const std::vector<base::TypeRef>& paramTypes,
                                           const base::TypeInfo* genericArg, const base::Value& target,
                                           std::span<base::Value> args);
    static const base::TypeInfo* GetReflectGenericType(const base::TypeInfo* genericType,
                                                       std::vector<const base::TypeInfo*> typeArgs);

    // Members of the object's own type; a null object throws std::invalid_argument.
    static const base::FieldInfo* GetProperty(const base::Value& obj, std::string_view name);
    static const base::FieldInfo* GetFieldInfo(const base::Value& obj, std::string_view name);
    // The field of the object, or with a null object the static field of the class in that
    // module; null when anything is not found.
    static base::Value GetFieldInfoValue(const base::Value& obj, std::string_view moduleName,
                                         std::string_view className, std::string_view fieldName);

    // Removes every handler of the object's event `eventName` through the event of that name
    // declared on E. False when there was no handler to remove; a null object throws.
    template <class E>
    static bool RemoveAllEvents(const base::Value& obj, std::string_view eventName) {
        return RemoveAllEvents(obj, base::TypeRegistry::Instance().Find<E>(), eventName);
    }
    static bool RemoveAllEvents(const base::Value& obj, const base::TypeInfo* declaring,
                                std::string_view eventName);

    // Registers the operations that scripts reach. Types cross to scripts as their full names,
    // methods as function values (target first, then the arguments).
    static void RegisterTypes();

private:
    // The registered type of a value: its object's class, or the built-in type of its kind.
    static const base::TypeInfo* TypeOf(const base::Value& v);
};

}  // namespace PModule
