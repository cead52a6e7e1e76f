#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace base {

class Value;
class Dict;
class Callable;
struct TypeInfo;

// Root of everything a Value can hold by reference: engine objects and framework records.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    // False once an engine object has been destroyed; records are always live.
    virtual bool IsLive() const { return true; }
    // The registered type of the dynamic class, or null when the class is not registered.
    const TypeInfo* Type() const;
};

using ObjectPtr = std::shared_ptr<Object>;
using List = std::vector<Value>;
using ListPtr = std::shared_ptr<List>;
using DictPtr = std::shared_ptr<Dict>;
using Bytes = std::vector<std::uint8_t>;
using BytesPtr = std::shared_ptr<Bytes>;
using FunctionPtr = std::shared_ptr<Callable>;

// Event and callback arguments: one shared, writable list. Listeners may write answers into it
// and the sender reads them back. A null Args is not an empty one.
using Args = ListPtr;

enum class ValueKind : std::uint8_t {
    Null,
    Bool,
    Int,  // 32-bit
    Int64,
    Double,
    String,
    Bytes,
    List,
    Dict,
    Object,
    Function,
};

const char* KindName(ValueKind kind);

// A dynamically typed value. Lists, dictionaries, byte arrays, objects and functions are held
// by shared reference, like the script side sees them; strings and numbers by value.
class Value {
public:
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string,
                                 BytesPtr, ListPtr, DictPtr, ObjectPtr, FunctionPtr>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(std::int32_t i) : v_(i) {}
    Value(std::uint32_t i) : v_(static_cast<std::int64_t>(i)) { Narrow(); }
    Value(std::int64_t i) : v_(i) {}
    Value(std::uint64_t i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(std::int16_t i) : v_(static_cast<std::int32_t>(i)) {}
    Value(std::uint16_t i) : v_(static_cast<std::int32_t>(i)) {}
    Value(std::uint8_t i) : v_(static_cast<std::int32_t>(i)) {}
    Value(std::int8_t i) : v_(static_cast<std::int32_t>(i)) {}
    Value(float d) : v_(static_cast<double>(d)) {}
    Value(double d) : v_(d) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const char* s) : v_(s ? Storage(std::string(s)) : Storage()) {}
    Value(char* s) : Value(static_cast<const char*>(s)) {}
    Value(BytesPtr b) : v_(b ? Storage(std::move(b)) : Storage()) {}
    Value(ListPtr l) : v_(l ? Storage(std::move(l)) : Storage()) {}
    Value(DictPtr d) : v_(d ? Storage(std::move(d)) : Storage()) {}
    Value(FunctionPtr f) : v_(f ? Storage(std::move(f)) : Storage()) {}
    // A raw pointer would silently become a bool.
    template <class T>
    Value(T*) = delete;
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T>, int> = 0>
    Value(std::shared_ptr<T> o) : v_(o ? Storage(ObjectPtr(std::move(o))) : Storage()) {}

    ValueKind Kind() const { return static_cast<ValueKind>(v_.index()); }
    bool IsNull() const { return v_.index() == 0; }
    bool IsBool() const { return Kind() == ValueKind::Bool; }
    bool IsInt() const { return Kind() == ValueKind::Int; }
    bool IsInt64() const { return Kind() == ValueKind::Int64; }
    bool IsInteger() const { return IsInt() || IsInt64(); }
    bool IsDouble() const { return Kind() == ValueKind::Double; }
    bool IsNumber() const { return IsInteger() || IsDouble(); }
    bool IsString() const { return Kind() == ValueKind::String; }
    bool IsBytes() const { return Kind() == ValueKind::Bytes; }
    bool IsList() const { return Kind() == ValueKind::List; }
    bool IsDict() const { return Kind() == ValueKind::Dict; }
    bool IsObject() const { return Kind() == ValueKind::Object; }
    bool IsFunction() const { return Kind() == ValueKind::Function; }

    // Conversions. Numbers convert between each other (doubles truncate toward zero);
    // anything else gives the fallback.
    bool AsBool(bool fallback = false) const;
    std::int32_t AsInt(std::int32_t fallback = 0) const;
    std::int64_t AsInt64(std::int64_t fallback = 0) const;
    double AsDouble(double fallback = 0.0) const;
    float AsFloat(float fallback = 0.0f) const { return static_cast<float>(AsDouble(fallback)); }
    // The string, or an empty string when this is no string (no conversion; see base::ToText).
    const std::string& AsString() const;
    std::string_view AsStringView() const { return AsString(); }
    const BytesPtr& AsBytes() const;
    const ListPtr& AsList() const;
    const DictPtr& AsDict() const;
    const ObjectPtr& AsObject() const;
    const FunctionPtr& AsFunction() const;
    template <class T>
    std::shared_ptr<T> As() const {
        return std::dynamic_pointer_cast<T>(AsObject());
    }

    // Writing a string value in place: the string this holds, whose room is kept from one text
    // to the next; a value of another kind becomes an empty string first.
    std::string& EditString() {
        if (auto* s = std::get_if<std::string>(&v_)) return *s;
        return v_.emplace<std::string>();
    }
    // Makes this the string `text`, reusing the room of a string it already holds. The text may
    // lie inside this value.
    void AssignString(std::string_view text) {
        if (auto* s = std::get_if<std::string>(&v_))
            s->assign(text);
        else
            v_.emplace<std::string>(std::string(text));  // copied before the old value goes
    }

    // Direct access for the document reader, which builds values in place.
    const Storage& Raw() const { return v_; }
    Storage& Raw() { return v_; }

    // Structural equality: numbers compare by value across kinds, containers element by
    // element, objects and functions by identity.
    friend bool operator==(const Value& a, const Value& b);

private:
    void Narrow() {
        auto i = std::get<std::int64_t>(v_);
        if (i >= INT32_MIN && i <= INT32_MAX) v_ = static_cast<std::int32_t>(i);
    }
    Storage v_;
};

// An ordered dictionary with string keys, iterated in insertion (document) order.
// Small dictionaries search linearly; larger ones keep a hash index.
class Dict {
public:
    using Entry = std::pair<std::string, Value>;

    Dict() = default;
    Dict(std::initializer_list<Entry> init);
    Dict(const Dict& other);
    Dict& operator=(const Dict& other);
    Dict(Dict&&) noexcept = default;
    Dict& operator=(Dict&&) noexcept = default;
    void Reserve(std::size_t n) { entries_.reserve(n); }
    // Gives back reserved room well beyond the entries held.
    void ReleaseSpare() {
        if (entries_.capacity() > 2 * entries_.size() + 4) entries_.shrink_to_fit();
    }

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    bool Contains(std::string_view key) const { return IndexOf(key) >= 0; }
    // The value of the key, or null when absent.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    const Value& Get(std::string_view key) const;
    // Inserts or replaces; a replaced entry keeps its place.
    void Set(std::string key, Value value);
    // Appends without looking for an existing key; for builders that know keys are new.
    void Append(std::string key, Value value);
    bool Erase(std::string_view key);
    void Clear();
    Value& operator[](std::string_view key);

    std::vector<std::string> Keys() const;
    const std::vector<Entry>& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

private:
    long IndexOf(std::string_view key) const;
    void Reindex();
    void IndexInsert(std::size_t entry);

    std::vector<Entry> entries_;
    // Larger dictionaries keep an open-addressing table of entry positions (-1 = free slot),
    // maintained by the mutators only, so concurrent readers never race.
    std::vector<std::int32_t> slots_;
};

// A callable value: a C++ function or a script function. Calls take and give Values.
class Callable {
public:
    virtual ~Callable() = default;
    virtual Value Invoke(std::span<const Value> args) = 0;
    // False once the function cannot be called any more (its script state was closed).
    virtual bool IsCallable() const { return true; }
};

template <class F>
class LambdaCallable final : public Callable {
public:
    explicit LambdaCallable(F f) : f_(std::move(f)) {}
    Value Invoke(std::span<const Value> args) override {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, std::span<const Value>>>) {
            f_(args);
            return {};
        } else {
            return Value(f_(args));
        }
    }

private:
    F f_;
};

// Wraps a C++ callable taking the argument span.
template <class F>
FunctionPtr MakeFunction(F f) {
    return std::make_shared<LambdaCallable<F>>(std::move(f));
}

inline ListPtr MakeList(std::initializer_list<Value> init = {}) {
    return std::make_shared<List>(init);
}
inline Args MakeArgs(std::initializer_list<Value> init = {}) {
    return std::make_shared<List>(init);
}
inline DictPtr MakeDict(std::initializer_list<Dict::Entry> init = {}) {
    return std::make_shared<Dict>(init);
}
inline BytesPtr MakeBytes(Bytes b = {}) {
    return std::make_shared<Bytes>(std::move(b));
}

// Calls a function value with the given arguments; a null or dead function gives null.
Value Call(const FunctionPtr& f, std::span<const Value> args);
template <class... A>
Value CallWith(const FunctionPtr& f, A&&... a) {
    Value args[] = {Value(std::forward<A>(a))..., Value()};
    return Call(f, std::span<const Value>(args, sizeof...(A)));
}

}  // namespace base
