/*
 * Makes C++ classes callable and readable through Values. Conv<T> converts one C++ type each way
 * and names it for the registry, the traits take a callable apart into result and parameters, and
 * ClassBuilder joins the two into closures stored on the method and field records. A bound
 * function gets an invoke closure, which works on a span of Values; when every parameter can be
 * read in place it also gets a direct one, which reads from an ArgReader and writes to a
 * ResultSink. Registration runs through shared functions, so a member brings little more than its
 * closures.
 */
#pragma once

// Registration of C++ classes with the type registry: conversions between Values and C++
// types, and a builder that turns member and free functions into registered methods.

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/TypeRegistry.h"
#include "base/Value.h"

namespace base {

// Left undefined on purpose: a signature with a type that has no conversion fails to compile
// rather than at the call. A specialisation gives From, To and Type. Direct is optional, and a
// parameter type without it keeps its method off the direct path. The second parameter is there
// for enable_if conditions.
template <class T, class = void>
struct Conv;

namespace detail {
// The record of T, looked up once: the registry lives as long as the process and keeps its records.
template <class T>
const TypeInfo* Declared() {
    static const TypeInfo* const info = TypeRegistry::Instance().Declare(typeid(T));
    return info;
}
template <class T>
TypeRef NamedRef() {
    return TypeRef::Of(Declared<T>());
}
}  // namespace detail

// Values pass through untouched. There is no Direct, so a method that takes a Value has the invoke
// path only.
template <>
struct Conv<Value> {
    static Value From(const Value& v) { return v; }
    static Value To(Value v) { return v; }
    static TypeRef Type() { return TypeRef::Of(TypeRegistry::Instance().Object()); }
};

template <>
struct Conv<bool> {
    static bool From(const Value& v) { return v.AsBool(); }
    static bool Direct(ArgReader& r, std::size_t i, bool& out) { return r.Bool(i, out); }
    static Value To(bool b) { return b; }
    static TypeRef Type() { return detail::NamedRef<bool>(); }
};

template <class T>
struct Conv<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // Casts without a range test, unlike Direct: 300 read as a uint8_t gives 44 here, while Direct
    // refuses it. Unsigned types are read at 64 bits, so a uint32_t of 3000000000 is not squeezed
    // through a signed 32-bit integer first.
    static T From(const Value& v) {
        if constexpr (std::is_unsigned_v<T>)
            return static_cast<T>(v.AsInt64());
        else if constexpr (sizeof(T) <= 4)
            return static_cast<T>(v.AsInt());
        else
            return static_cast<T>(v.AsInt64());
    }
    // Narrower types take only the integers their range holds, as overload selection judges.
    static bool Direct(ArgReader& r, std::size_t i, T& out) {
        std::int64_t v = 0;
        if (!r.Int(i, v)) return false;
        // The test is left out for 64-bit types. The maximum of uint64_t cast to int64_t is -1, so
        // the comparison would refuse every number from 0 up.
        if constexpr (sizeof(T) < 8) {
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                return false;
        }
        out = static_cast<T>(v);
        return true;
    }
    static Value To(T i) {
        // Types whose whole range fits a signed 32-bit integer go as one, uint16_t included. A
        // uint32_t is handed over as it is, since 3000000000 would not fit, and wider types go as
        // 64 bits.
        if constexpr (sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed_v<T>))
            return Value(static_cast<std::int32_t>(i));
        else if constexpr (std::is_same_v<T, std::uint32_t>)
            return Value(i);
        else
            return Value(static_cast<std::int64_t>(i));
    }
    // Types of equal width can still be distinct in C++: where int64_t is long, long long has
    // another typeid and would get a record of its own. These cases send such twins, and char, to
    // the record of the fixed-width type.
    static TypeRef Type() {
        if constexpr (std::is_same_v<T, long long>)
            return detail::NamedRef<std::int64_t>();
        else if constexpr (std::is_same_v<T, unsigned long long>)
            return detail::NamedRef<std::uint64_t>();
        else if constexpr (std::is_same_v<T, char>)
            return detail::NamedRef<std::int8_t>();
        else
            return detail::NamedRef<T>();
    }
};

template <class T>
struct Conv<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static T From(const Value& v) { return static_cast<T>(v.AsDouble()); }
    static bool Direct(ArgReader& r, std::size_t i, T& out) {
        double d = 0;
        if (!r.Number(i, d)) return false;
        out = static_cast<T>(d);
        return true;
    }
    static Value To(T d) { return Value(static_cast<double>(d)); }
    static TypeRef Type() { return detail::NamedRef<T>(); }
};

template <class T>
struct Conv<T, std::enable_if_t<std::is_enum_v<T>>> {
    static T From(const Value& v) { return static_cast<T>(v.AsInt64()); }
    // Takes any integer, whether or not the enumeration has a name for it.
    static bool Direct(ArgReader& r, std::size_t i, T& out) {
        std::int64_t v = 0;
        if (!r.Int(i, v)) return false;
        out = static_cast<T>(v);
        return true;
    }
    static Value To(T e) {
        auto i = static_cast<std::int64_t>(e);
        // A value that fits goes in the 32-bit form that an int uses, and only a larger one takes
        // the 64-bit form.
        return i >= INT32_MIN && i <= INT32_MAX ? Value(static_cast<std::int32_t>(i)) : Value(i);
    }
    static TypeRef Type() { return detail::NamedRef<T>(); }
};

template <>
struct Conv<std::string> {
    static std::string From(const Value& v) { return v.AsString(); }
    static bool Direct(ArgReader& r, std::size_t i, std::string& out) {
        std::string_view sv;
        if (!r.Text(i, sv)) return false;
        out.assign(sv);
        return true;
    }
    static Value To(std::string s) { return Value(std::move(s)); }
    static TypeRef Type() { return detail::NamedRef<std::string>(); }
};

template <>
struct Conv<std::string_view> {
    // A view owns no text, so it must not outlive the Value or the argument it was read from. A
    // method that keeps the text has to copy it.
    static std::string_view From(const Value& v) { return v.AsStringView(); }
    static bool Direct(ArgReader& r, std::size_t i, std::string_view& out) { return r.Text(i, out); }
    static Value To(std::string_view s) { return Value(s); }
    static TypeRef Type() { return detail::NamedRef<std::string>(); }
};

// The pointer itself crosses, so both sides work on one list and see each other's changes. A
// std::vector parameter gets a converted copy instead.
template <>
struct Conv<ListPtr> {
    static ListPtr From(const Value& v) { return v.AsList(); }
    static Value To(ListPtr l) { return Value(std::move(l)); }
    static TypeRef Type() { return detail::NamedRef<ListPtr>(); }
};

template <>
struct Conv<DictPtr> {
    static DictPtr From(const Value& v) { return v.AsDict(); }
    static Value To(DictPtr d) { return Value(std::move(d)); }
    static TypeRef Type() { return detail::NamedRef<DictPtr>(); }
};

template <>
struct Conv<BytesPtr> {
    static BytesPtr From(const Value& v) { return v.AsBytes(); }
    static Value To(BytesPtr b) { return Value(std::move(b)); }
    static TypeRef Type() { return detail::NamedRef<BytesPtr>(); }
};

template <>
struct Conv<FunctionPtr> {
    static FunctionPtr From(const Value& v) { return v.AsFunction(); }
    static Value To(FunctionPtr f) { return Value(std::move(f)); }
    static TypeRef Type() { return detail::NamedRef<FunctionPtr>(); }
};

template <class T>
struct Conv<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static std::shared_ptr<T> From(const Value& v) { return v.As<T>(); }
    static Value To(std::shared_ptr<T> p) { return Value(std::move(p)); }
    static TypeRef Type() { return detail::NamedRef<T>(); }
};

template <class T>
struct Conv<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    // Gives null for an object of another class. The pointer is borrowed: the Value keeps the
    // object alive, so it is good for the call but not for storing.
    static T* From(const Value& v) { return dynamic_cast<T*>(v.AsObject().get()); }
    static Value To(T* p) {
        if (!p) return {};
        // Objects not owned by a shared_ptr cannot be handed out by reference.
        ObjectPtr sp =
            std::const_pointer_cast<Object>(static_cast<const Object*>(p)->weak_from_this().lock());
        return Value(std::move(sp));
    }
    // Const is stripped, so const T* and T* name the same record.
    static TypeRef Type() { return detail::NamedRef<std::remove_const_t<T>>(); }
};

template <class T>
struct Conv<std::vector<T>> {
    static std::vector<T> From(const Value& v) {
        std::vector<T> out;
        // A null list gives an empty vector. Elements are converted one by one into a copy, so
        // changes the callee makes to the vector do not reach the list.
        if (const ListPtr& l = v.AsList()) {
            out.reserve(l->size());
            for (const Value& e : *l) out.push_back(Conv<T>::From(e));
        }
        return out;
    }
    static Value To(const std::vector<T>& vec) {
        auto l = std::make_shared<List>();
        l->reserve(vec.size());
        for (const T& e : vec) l->push_back(Conv<T>::To(e));
        return Value(std::move(l));
    }
    static TypeRef Type() { return TypeRef::ArrayOf(Conv<T>::Type()); }
};

// An optional value crosses as null when empty.
template <class T>
struct Conv<std::optional<T>> {
    static std::optional<T> From(const Value& v) {
        // Tested before the inner conversion, which would otherwise be asked to turn null into a T
        // and lose the difference between no value and a default one.
        if (v.IsNull()) return std::nullopt;
        return Conv<T>::From(v);
    }
    static Value To(const std::optional<T>& o) { return o ? Conv<T>::To(*o) : Value(); }
    // The registered type is that of T alone, so the signature does not show that null is
    // accepted.
    static TypeRef Type() { return Conv<T>::Type(); }
};

template <class T>
struct Conv<std::map<std::string, T>> {
    static std::map<std::string, T> From(const Value& v) {
        std::map<std::string, T> out;
        // A null dictionary gives an empty map. The map sorts by key, so the dictionary's own
        // order is lost.
        if (const DictPtr& d = v.AsDict())
            for (const auto& [k, e] : *d) out.emplace(k, Conv<T>::From(e));
        return out;
    }
    static Value To(const std::map<std::string, T>& m) {
        auto d = std::make_shared<Dict>();
        // Map keys are unique, so each entry is appended under a key that the new dictionary does
        // not hold yet.
        for (const auto& [k, e] : m) d->Append(k, Conv<T>::To(e));
        return Value(std::move(d));
    }
    static TypeRef Type() { return detail::NamedRef<DictPtr>(); }
};

// Script and C++ callbacks: a function value becomes a std::function that converts its
// arguments and its result.
template <class R, class... A>
struct Conv<std::function<R(A...)>> {
    static std::function<R(A...)> From(const Value& v) {
        FunctionPtr f = v.AsFunction();
        // No function becomes an empty std::function, so the callee can test for it. A wrapper
        // around nothing would look like a real callback.
        if (!f) return {};
        // The handle is captured by copy, as v is only a reference and may be gone by the time the
        // callback runs.
        return [f](A... a) -> R {
            // The extra null at the end keeps the array from having no elements when there are no
            // parameters. The span below leaves it out, so the function sees exactly the declared
            // count.
            Value args[] = {Conv<std::decay_t<A>>::To(a)..., Value()};
            Value r = Call(f, std::span<const Value>(args, sizeof...(A)));
            if constexpr (!std::is_void_v<R>) return Conv<std::decay_t<R>>::From(r);
        };
    }
    static Value To(std::function<R(A...)> fn) {
        if (!fn) return {};
        return Value(MakeFunction([fn = std::move(fn)](std::span<const Value> args) -> Value {
            return CallConverted(fn, args, std::index_sequence_for<A...>{});
        }));
    }
    // One signature per callback type, shared by every reference to it.
    static TypeRef Type() {
        // Parameter types in order, then the result type last: bool(int) gives int, bool, and
        // void() gives the single entry void. The result is present even when it is void, so the
        // last entry is never a parameter.
        static const std::shared_ptr<const std::vector<TypeRef>> signature = [] {
            auto sig = std::make_shared<std::vector<TypeRef>>();
            sig->reserve(sizeof...(A) + 1);
            (sig->push_back(Conv<std::decay_t<A>>::Type()), ...);
            if constexpr (std::is_void_v<R>)
                sig->push_back(detail::NamedRef<void>());
            else
                sig->push_back(Conv<std::decay_t<R>>::Type());
            return sig;
        }();
        // A copy of the type reference, so hanging the signature on it does not touch the record
        // shared by other function types.
        TypeRef t = detail::NamedRef<FunctionPtr>();
        t.callback = signature;
        return t;
    }

private:
    template <std::size_t... I>
    static Value CallConverted(const std::function<R(A...)>& fn, std::span<const Value> args,
                               std::index_sequence<I...>) {
        // Stands in for arguments that were not passed: a callback of three parameters called with
        // one gets two converted nulls. Arguments past the last parameter are ignored.
        static const Value kNull;
        if constexpr (std::is_void_v<R>) {
            fn(Conv<std::decay_t<A>>::From(I < args.size() ? args[I] : kNull)...);
            return {};
        } else {
            return Conv<std::decay_t<R>>::To(
                fn(Conv<std::decay_t<A>>::From(I < args.size() ? args[I] : kNull)...));
        }
    }
};

template <class T>
Value ToValue(T&& t) {
    return Conv<std::decay_t<T>>::To(std::forward<T>(t));
}
template <class T>
T FromValue(const Value& v) {
    return Conv<std::decay_t<T>>::From(v);
}

namespace detail {

template <class F>
struct Sig;
template <class R, class... A>
struct Sig<R(A...)> {
    using Ret = R;
    using ArgTuple = std::tuple<A...>;
    static constexpr std::size_t Arity = sizeof...(A);
};
// The fallback for lambdas and other callables: it inherits the traits of their operator(), which
// the member-pointer forms below take apart. That needs a single operator() that is no template,
// so a generic lambda does not compile here.
template <class F>
struct FnTraits : FnTraits<decltype(&F::operator())> {
    static constexpr bool IsMember = false;
};
template <class R, class... A>
struct FnTraits<R (*)(A...)> : Sig<R(A...)> {
    static constexpr bool IsMember = false;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : Sig<R(A...)> {
    static constexpr bool IsMember = false;
};
template <class R, class L, class... A>
struct FnTraits<R (L::*)(A...) const> : Sig<R(A...)> {};
template <class R, class L, class... A>
struct FnTraits<R (L::*)(A...)> : Sig<R(A...)> {};
template <class R, class L, class... A>
struct FnTraits<R (L::*)(A...) const noexcept> : Sig<R(A...)> {};
template <class R, class L, class... A>
struct FnTraits<R (L::*)(A...) noexcept> : Sig<R(A...)> {};

// Const and noexcept are part of a member function's type, so each of the four combinations needs
// its own form. Class is the class that declares the member, which may be a base of the one being
// registered.
template <class M>
struct MemberTraits;
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...)> : Sig<R(A...)> {
    using Class = C;
};
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...) const> : Sig<R(A...)> {
    using Class = C;
};
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...) noexcept> : Sig<R(A...)> {
    using Class = C;
};
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...) const noexcept> : Sig<R(A...)> {
    using Class = C;
};

// True for int&, false for int, const int& and int&&: only a plain lvalue reference can carry a
// result back to the caller.
template <class A>
constexpr bool IsOutParam = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

template <class A>
TypeRef ParamRef() {
    TypeRef t = Conv<std::decay_t<A>>::Type();
    if (IsOutParam<A>) t.byRef = true;
    return t;
}

template <class R>
TypeRef ReturnRef() {
    if constexpr (std::is_void_v<R>)
        return NamedRef<void>();
    else
        return Conv<std::decay_t<R>>::Type();
}

// A signature's parameter types as a table of makers, one table per signature: registering a
// member then runs one shared routine rather than code of its own per parameter.
using TypeRefFn = TypeRef (*)();
template <class Tuple>
struct ParamTypes;
template <class... A>
struct ParamTypes<std::tuple<A...>> {
    // One entry more than the parameters, so that a table without parameters is no empty array.
    static constexpr TypeRefFn kMakers[sizeof...(A) + 1] = {&ParamRef<A>..., nullptr};
    // Leaves out the closing nullptr, so the length of the span is the number of parameters.
    static constexpr std::span<const TypeRefFn> Get() { return {kMakers, sizeof...(A)}; }
};

// The shared halves of registration, out of line: thousands of members are registered once at
// start-up, and code of their own per member would be run once and never again.
MethodInfo& NewMethod(TypeInfo* owner, std::string_view name, bool isStatic,
                      std::span<const TypeRefFn> params, TypeRefFn ret, std::vector<Value>&& defaults);
FieldInfo& NewField(TypeInfo* owner, std::string_view name, TypeRefFn type, bool isStatic, bool isProperty,
                    bool isPublic);
TypeInfo* NewType(std::string_view fullName, TypeKind kind, const std::type_info* cpp,
                  std::string_view module);
void NameParams(const TypeInfo* owner, MethodInfo* method, std::initializer_list<std::string_view> names);
// A method described whole, added to its owner.
MethodInfo& AddMethod(TypeInfo* owner, MethodInfo&& m);

// Calls `fn` with the converted arguments; by-reference parameters are written back.
template <class R, class Tuple, class Fn, std::size_t... I>
Value CallWithValues(Fn&& fn, std::span<Value> args, std::index_sequence<I...>) {
    static const Value kNull;
    // Holds the arguments by their decayed types for the whole call, so reference parameters have
    // something to bind to. An argument that was not passed is converted from null. Declared
    // defaults are not looked up here.
    std::tuple<std::decay_t<std::tuple_element_t<I, Tuple>>...> locals{
        Conv<std::decay_t<std::tuple_element_t<I, Tuple>>>::From(I < args.size() ? args[I] : kNull)...};
    // Converts changed locals back into the caller's span, for by-reference parameters that were
    // really passed. For f(int, int&) called with 1 and 2, where f sets the second to 5, args[1]
    // becomes 5 and args[0] is not touched.
    auto writeBack = [&]() {
        ((IsOutParam<std::tuple_element_t<I, Tuple>> && I < args.size()
              ? (void)(args[I] = Conv<std::decay_t<std::tuple_element_t<I, Tuple>>>::To(std::get<I>(locals)))
              : (void)0),
         ...);
    };
    if constexpr (std::is_void_v<R>) {
        fn(std::get<I>(locals)...);
        writeBack();
        return {};
    } else {
        // Converted to a Value while the locals still exist, since fn may return a reference to
        // one of them.
        Value r = Conv<std::decay_t<R>>::To(fn(std::get<I>(locals)...));
        writeBack();
        return r;
    }
}

// Parameters whose conversion can read the argument in place.
template <class A>
concept DirectParam = !IsOutParam<A> && std::is_default_constructible_v<std::decay_t<A>> &&
                      requires(ArgReader & r, std::decay_t<A>& out) {
    { Conv<std::decay_t<A>>::Direct(r, std::size_t{}, out) } -> std::same_as<bool>;
};

// Also true for an empty parameter list, so methods without parameters get the direct path. One
// parameter that fails DirectParam rules it out for the whole method.
template <class Tuple>
struct AllDirect;
template <class... A>
struct AllDirect<std::tuple<A...>> : std::bool_constant<(DirectParam<A> && ...)> {};

// Hands a result to the sink: scalars as they are, anything else as its Value.
template <class R>
void PutResult(ResultSink& out, R&& r) {
    using D = std::decay_t<R>;
    // Has to come first: bool counts as an integral type, so the next branch would hand true over
    // as the number 1.
    if constexpr (std::is_same_v<D, bool>)
        out.Bool(r);
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        out.Int(static_cast<std::int64_t>(r));
    else if constexpr (std::is_floating_point_v<D>)
        out.Number(static_cast<double>(r));
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        out.Text(r);
    else
        out.Put(Conv<D>::To(std::forward<R>(r)));
}

// Reads every argument in place, then calls `fn`; false, having called nothing, when an
// argument has no plain form or the count differs.
template <class R, class Tuple, class Fn, std::size_t... I>
bool CallDirect(Fn&& fn, ArgReader& args, ResultSink& out, std::index_sequence<I...>) {
    // The count must match exactly, as neither defaults nor nulls are filled in here. False is
    // returned only before fn runs, so the call can then be made through invoke without running
    // the method twice.
    if (args.Count() != sizeof...(I)) return false;
    std::tuple<std::decay_t<std::tuple_element_t<I, Tuple>>...> locals;
    (void)locals;
    (void)out;
    // Reads from left to right and stops at the first argument refused. What was read up to then
    // is dropped with the locals.
    if (!(Conv<std::decay_t<std::tuple_element_t<I, Tuple>>>::Direct(args, I, std::get<I>(locals)) && ...))
        return false;
    if constexpr (std::is_void_v<R>)
        fn(std::get<I>(locals)...);
    else
        PutResult(out, fn(std::get<I>(locals)...));
    return true;
}

// The direct closures cast the void pointer straight back to C*, so it has to be made from a C* of
// the same C. With several bases the address of the Object part can differ from that of C, and a
// pointer taken from Object* would be wrong. This is why directSelf is set together with the
// direct closures.
template <class C>
void* CastSelf(Object* self) {
    if constexpr (std::is_base_of_v<Object, C>)
        return dynamic_cast<C*>(self);
    else
        return nullptr;
}

template <class C>
C* SelfAs(const Value& self) {
    // Null when the Value holds no object or one of another class. A class outside Object cannot
    // travel in a Value as an object, so the constant branch lets its registration compile and
    // gives null.
    if constexpr (std::is_base_of_v<Object, C>)
        return dynamic_cast<C*>(self.AsObject().get());
    else
        return nullptr;
}

}  // namespace detail

// Builds the registration of one class:
//   ClassBuilder<PSltCtr>("PModule.PSltCtr", TypeKind::Static, "PModule")
//       .Static("DestroySlt", &PSltCtr::DestroySltByName)
//       .Method("OnInitSlt", &PSlt::OnInitSlt);
template <class C>
class ClassBuilder {
public:
    ClassBuilder(std::string_view fullName, TypeKind kind, std::string_view module = "PModule")
        : info_(detail::NewType(fullName, kind, &typeid(C), module)) {
        // Decided at compile time, because make_shared<C> does not compile for an abstract class
        // or one without a default constructor. Such a class has no factory unless Factory() gives
        // one.
        if constexpr (std::is_base_of_v<Object, C> && std::is_default_constructible_v<C> &&
                      !std::is_abstract_v<C>) {
            // Only fills a gap: a factory already on the record stays.
            if (!info_->factory) info_->factory = [] { return ObjectPtr(std::make_shared<C>()); };
        }
    }

    TypeInfo* Info() const { return info_; }

    template <class B>
    ClassBuilder& Base() {
        info_->base = detail::Declared<B>();
        return *this;
    }
    template <class I>
    ClassBuilder& Implements() {
        // Adds to the list, so it can be called once per interface, while Base() replaces the
        // single base.
        info_->interfaces.push_back(detail::Declared<I>());
        return *this;
    }
    ClassBuilder& Factory(std::function<ObjectPtr()> f) {
        info_->factory = std::move(f);
        return *this;
    }
    ClassBuilder& NoFactory() {
        // Takes away the factory that the constructor may have set. The later call wins, so a
        // Factory() after this one puts one back.
        info_->factory = nullptr;
        return *this;
    }

    // An instance method: a member function pointer, or a callable whose first parameter is C&.
    template <class F>
    ClassBuilder& Method(std::string_view name, F fn, std::vector<Value> defaults = {}) {
        if constexpr (std::is_member_function_pointer_v<F>) {
            using T = detail::MemberTraits<F>;
            using Tuple = typename T::ArgTuple;
            MethodInfo* m = &detail::NewMethod(info_, name, false, detail::ParamTypes<Tuple>::Get(),
                                               &detail::ReturnRef<typename T::Ret>, std::move(defaults));
            last_ = m;
            m->invoke = [fn](const Value& self, std::span<Value> args) -> Value {
                C* obj = detail::SelfAs<C>(self);
                // Without a matching object the method is not called, the result is null and
                // by-reference arguments keep their values.
                if (!obj) return {};
                return detail::CallWithValues<typename T::Ret, Tuple>(
                    [&](auto&&... a) -> decltype(auto) {
                        // Arguments arrive as lvalues from the tuple of locals: an out parameter
                        // binds to its local, which is what the write-back reads, and a by-value
                        // parameter takes a copy. The decltype(auto) return keeps a returned
                        // reference a reference until it is converted.
                        return (obj->*fn)(std::forward<decltype(a)>(a)...);
                    },
                    args, std::make_index_sequence<T::Arity>{});
            };
            // Otherwise direct and directSelf are not set here, and invoke is the one way to call
            // the method.
            if constexpr (detail::AllDirect<Tuple>::value) {
                m->directSelf = &detail::CastSelf<C>;
                m->direct = [fn](void* self, ArgReader& args, ResultSink& out) {
                    C* obj = static_cast<C*>(self);
                    if (!obj) return false;
                    return detail::CallDirect<typename T::Ret, Tuple>(
                        [&](auto&&... a) -> decltype(auto) {
                            return (obj->*fn)(std::forward<decltype(a)>(a)...);
                        },
                        args, out, std::make_index_sequence<T::Arity>{});
                };
            }
        } else {
            using T = detail::FnTraits<F>;
            using Full = typename T::ArgTuple;
            // The first parameter is the object, which the closures pass as *obj, so only the rest
            // is registered: a lambda taking (C&, int, bool) shows two parameters and N is 2.
            static_assert(std::tuple_size_v<Full> >= 1, "an instance method takes the object first");
            using Tuple = TupleTail<Full>;
            constexpr std::size_t N = std::tuple_size_v<Tuple>;
            MethodInfo* m = &detail::NewMethod(info_, name, false, detail::ParamTypes<Tuple>::Get(),
                                               &detail::ReturnRef<typename T::Ret>, std::move(defaults));
            last_ = m;
            m->invoke = [fn](const Value& self, std::span<Value> args) -> Value {
                C* obj = detail::SelfAs<C>(self);
                if (!obj) return {};
                return detail::CallWithValues<typename T::Ret, Tuple>(
                    [&](auto&&... a) -> decltype(auto) { return fn(*obj, std::forward<decltype(a)>(a)...); },
                    args, std::make_index_sequence<N>{});
            };
            if constexpr (detail::AllDirect<Tuple>::value) {
                m->directSelf = &detail::CastSelf<C>;
                m->direct = [fn](void* self, ArgReader& args, ResultSink& out) {
                    C* obj = static_cast<C*>(self);
                    // False and not a null result, so nothing has been written to the sink at this
                    // point.
                    if (!obj) return false;
                    return detail::CallDirect<typename T::Ret, Tuple>(
                        [&](auto&&... a) -> decltype(auto) {
                            return fn(*obj, std::forward<decltype(a)>(a)...);
                        },
                        args, out, std::make_index_sequence<N>{});
                };
            }
        }
        return *this;
    }

    // A static method: a free function, a static member function or a lambda.
    template <class F>
    ClassBuilder& Static(std::string_view name, F fn, std::vector<Value> defaults = {}) {
        using T = detail::FnTraits<F>;
        using Tuple = typename T::ArgTuple;
        MethodInfo* m = &detail::NewMethod(info_, name, true, detail::ParamTypes<Tuple>::Get(),
                                           &detail::ReturnRef<typename T::Ret>, std::move(defaults));
        last_ = m;
        // The object passed is ignored. For the same reason no directSelf is set below, and the
        // direct closure leaves its first parameter unnamed.
        m->invoke = [fn](const Value&, std::span<Value> args) -> Value {
            return detail::CallWithValues<typename T::Ret, Tuple>(fn, args,
                                                                  std::make_index_sequence<T::Arity>{});
        };
        if constexpr (detail::AllDirect<Tuple>::value) {
            m->direct = [fn](void*, ArgReader& args, ResultSink& out) {
                return detail::CallDirect<typename T::Ret, Tuple>(fn, args, out,
                                                                  std::make_index_sequence<T::Arity>{});
            };
        }
        return *this;
    }

    // A method described by hand (generic methods, non-public members, unusual signatures).
    ClassBuilder& Raw(MethodInfo m) {
        // Takes the description as the caller filled it in, types and closures included, and sets
        // only the owner. The method becomes the last one added, so Params() can follow.
        last_ = &detail::AddMethod(info_, std::move(m));
        return *this;
    }

    // Names the parameters of the method added last, in order (scripts' argument errors name
    // them). A count that differs from the method's is a registration fault.
    ClassBuilder& Params(std::initializer_list<std::string_view> names) {
        // Before the first method last_ is null and this throws. Fields and properties do not move
        // last_, so the names still go to the method added before them.
        detail::NameParams(info_, last_, names);
        return *this;
    }

    // The owner D is deduced so that the declaration stays valid for enumerations, and so that
    // members inherited from a base class can be bound too.
    template <class M, class D>
    ClassBuilder& Field(std::string_view name, M D::*member, bool isPublic = true) {
        FieldInfo& f = detail::NewField(info_, name, &Conv<M>::Type, false, false, isPublic);
        f.get = [member](const Value& self) -> Value {
            // The object is cast to the registered class C, not to the D that declares the member.
            // The member pointer then reaches D's part through C.
            C* obj = detail::SelfAs<C>(self);
            return obj ? Conv<M>::To(obj->*member) : Value();
        };
        // The direct getter is there for every type, since PutResult falls back to a whole Value.
        // The direct setter below needs a type that can be read in place.
        f.directSelf = &detail::CastSelf<C>;
        f.directGet = [member](void* self, ResultSink& out) {
            if (C* obj = static_cast<C*>(self))
                detail::PutResult(out, obj->*member);
            else
                out.Put(Value());
        };
        // A const member gets no setter at all, which leaves the field read-only.
        if constexpr (!std::is_const_v<M>) {
            f.set = [member](const Value& self, const Value& v) {
                if (C* obj = detail::SelfAs<C>(self)) obj->*member = Conv<M>::From(v);
            };
            if constexpr (detail::DirectParam<M>) {
                f.directSet = [member](void* self, ArgReader& r) {
                    M v{};
                    // Read into a local first, so a refused value returns false with the member
                    // unchanged. Once the value is read the answer is true, even when there was no
                    // object to store it in.
                    if (!Conv<M>::Direct(r, 0, v)) return false;
                    if (C* obj = static_cast<C*>(self)) obj->*member = std::move(v);
                    return true;
                };
            }
        }
        return *this;
    }

    template <class M>
    ClassBuilder& StaticField(std::string_view name, M* var, bool isPublic = true) {
        FieldInfo& f =
            detail::NewField(info_, name, &Conv<std::remove_const_t<M>>::Type, true, false, isPublic);
        // Keeps the address and reads the variable anew at each access, so the variable has to
        // outlive the registry record. Static fields get no direct accessors and go through
        // Values.
        f.get = [var](const Value&) -> Value { return Conv<std::remove_const_t<M>>::To(*var); };
        if constexpr (!std::is_const_v<M>) {
            f.set = [var](const Value&, const Value& v) { *var = Conv<M>::From(v); };
        }
        return *this;
    }

    // An instance property from a getter (C& or a member function) and an optional setter.
    template <class G, class S = std::nullptr_t>
    ClassBuilder& Property(std::string_view name, G getter, S setter = nullptr) {
        using R = decltype(std::invoke(getter, std::declval<C&>()));
        // The type is what the getter returns with reference and const removed, so a getter
        // returning const std::string& registers a string. The setter is fed a value of that same
        // type, whatever its own parameter is, so the one must convert to the other.
        FieldInfo& f = detail::NewField(info_, name, &Conv<std::decay_t<R>>::Type, false, true, true);
        f.get = [getter](const Value& self) -> Value {
            C* obj = detail::SelfAs<C>(self);
            return obj ? Conv<std::decay_t<R>>::To(std::invoke(getter, *obj)) : Value();
        };
        f.directSelf = &detail::CastSelf<C>;
        f.directGet = [getter](void* self, ResultSink& out) {
            if (C* obj = static_cast<C*>(self))
                detail::PutResult(out, std::invoke(getter, *obj));
            else
                out.Put(Value());
        };
        // The default nullptr setter leaves the property read-only.
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            f.set = [setter](const Value& self, const Value& v) {
                if (C* obj = detail::SelfAs<C>(self))
                    std::invoke(setter, *obj, Conv<std::decay_t<R>>::From(v));
            };
            if constexpr (detail::DirectParam<std::decay_t<R>>) {
                f.directSet = [setter](void* self, ArgReader& r) {
                    std::decay_t<R> v{};
                    // The setter runs only after the whole value was read, so a refused argument
                    // has no side effects.
                    if (!Conv<std::decay_t<R>>::Direct(r, 0, v)) return false;
                    if (C* obj = static_cast<C*>(self)) std::invoke(setter, *obj, std::move(v));
                    return true;
                };
            }
        }
        return *this;
    }

    template <class G, class S = std::nullptr_t>
    ClassBuilder& StaticProperty(std::string_view name, G getter, S setter = nullptr) {
        using R = decltype(getter());
        FieldInfo& f = detail::NewField(info_, name, &Conv<std::decay_t<R>>::Type, true, true, true);
        f.get = [getter](const Value&) -> Value { return Conv<std::decay_t<R>>::To(getter()); };
        // As with instance properties, no setter means read-only. The setter is called on each
        // write with a converted value, and the object passed is ignored.
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            f.set = [setter](const Value&, const Value& v) { setter(Conv<std::decay_t<R>>::From(v)); };
        }
        return *this;
    }

    // Attaches a metadata object to the field or property added last.
    ClassBuilder& Attribute(ObjectPtr attribute) {
        // Attributes go to the end of the field list, so this call belongs right after its Field
        // or Property; methods added in between make no difference. Without the test, back() on an
        // empty list would be undefined.
        if (info_->fields.empty())
            throw std::logic_error(info_->fullName + ": an attribute needs a field to attach to");
        info_->fields.back().attributes.push_back(std::move(attribute));
        return *this;
    }

    ClassBuilder& Event(EventInfo e) {
        e.owner = info_;
        info_->events.push_back(std::move(e));
        return *this;
    }

    ClassBuilder& EnumValues(std::vector<std::pair<std::string, std::int64_t>> values) {
        // Replaces the whole set of names, so a second call does not add to the first.
        info_->enumValues = std::move(values);
        return *this;
    }

private:
    template <class Tuple>
    struct TupleTailT;
    template <class H, class... R>
    struct TupleTailT<std::tuple<H, R...>> {
        using type = std::tuple<R...>;
    };
    template <class Tuple>
    using TupleTail = typename TupleTailT<Tuple>::type;

    // The record belongs to the registry and the closures capture only what they are given, never
    // the builder, so a builder can be a temporary that ends with its statement.
    TypeInfo* info_;
    MethodInfo* last_ = nullptr;  // owned by info_->methods
};

// Records that are values (they derive from Object for the registry) cross it as copies:
// template <> struct Conv<MyRecord> : CopiedRecordConv<MyRecord> {};
template <class T>
struct CopiedRecordConv {
    static T From(const Value& v) {
        auto p = v.As<T>();
        // Null gives a default-made record instead of a failure. What the callee gets is a copy,
        // so its changes do not reach the object in the Value.
        return p ? *p : T();
    }
    // Makes a new object each time: reading the same field twice gives two separate objects, and
    // changing one alters neither the other nor the field.
    static Value To(const T& r) { return Value(std::make_shared<T>(r)); }
    static TypeRef Type() { return detail::NamedRef<T>(); }
};

// Registers an enumeration with its names.
template <class E>
ClassBuilder<E> RegisterEnum(std::string fullName, std::vector<std::pair<std::string, std::int64_t>> values,
                             std::string module = "PModule") {
    // An enumeration does not derive from Object, so the builder sets no factory for it. The
    // builder is returned so that the caller can add to the record.
    ClassBuilder<E> b(std::move(fullName), TypeKind::Enum, std::move(module));
    b.EnumValues(std::move(values));
    return b;
}

}  // namespace base
