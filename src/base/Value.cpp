/*
 * Implements reading, comparing and calling dynamically typed values, and the insertion-ordered
 * dictionary they can hold. The Value accessors convert between numeric kinds and otherwise answer
 * with a fallback or a shared empty constant, so a read of the wrong kind is not an error. Dict
 * keeps its data in entries_; once it is large enough, slots_ adds a hash index of positions into
 * that vector. Any change to the entries must therefore leave slots_ either empty or in step with
 * them.
 */
#include "base/Value.h"

#include <cmath>
#include <limits>
#include <unordered_map>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "base/TypeRegistry.h"

namespace base {

namespace {

// Parsed documents and the scripts' data are trees of many small blocks, freed all at once.
// With glibc's defaults such a tree costs about as much to free as to build: its small blocks
// are merged in late passes over all of them, and the freed pages go back to the system to be
// faulted in again by the next tree. Where glibc's allocator serves (the sanitizer builds, or
// PM_MIMALLOC off), small blocks are merged as they are freed instead, and up to 32 MB of freed
// heap is kept. Set before main in every program that holds values.
bool TuneHeap() {
#if defined(__GLIBC__) && !defined(PM_MIMALLOC)
    mallopt(M_MXFAST, 0);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    // Fixing the trim threshold stops glibc from raising this one by itself.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
    return true;
}
[[maybe_unused]] const bool heapTuned = TuneHeap();

}  // namespace

// Uses the dynamic class of the object, so a call through a base reference finds the record of the
// derived class.
const TypeInfo* Object::Type() const {
    return TypeRegistry::Instance().Find(typeid(*this));
}

const char* KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Null:
            return "null";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::Int:
            return "int";
        case ValueKind::Int64:
            return "int64";
        case ValueKind::Double:
            return "double";
        case ValueKind::String:
            return "string";
        case ValueKind::Bytes:
            return "bytes";
        case ValueKind::List:
            return "list";
        case ValueKind::Dict:
            return "dict";
        case ValueKind::Object:
            return "object";
        case ValueKind::Function:
            return "function";
    }
    // Reached only by a number outside the kinds listed above.
    return "?";
}

namespace {
// The accessors below return references, so they need objects that outlive the call when the value
// holds another kind. The pointer constants are null: callers must test the result before
// dereferencing it.
const std::string kEmptyString;
const BytesPtr kNullBytes;
const ListPtr kNullList;
const DictPtr kNullDict;
const ObjectPtr kNullObject;
const FunctionPtr kNullFunction;
const Value kNullValue;

// Drops the fraction and saturates at the ends of the range: for 32 bits, -2.7 gives -2 and 3e9
// gives 2147483647. The range tests come before the cast because casting an out-of-range double is
// undefined.
template <class I>
I TruncateDouble(double d, I fallback) {
    if (std::isnan(d)) return fallback;
    // The 64-bit maximum rounds up to 2^63 as a double, so the comparison must include equality to
    // keep 2^63 itself away from the cast.
    if (d >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    if (d <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    return static_cast<I>(d);
}
}  // namespace

bool Value::AsBool(bool fallback) const {
    switch (Kind()) {
        case ValueKind::Bool:
            return std::get<bool>(v_);
        case ValueKind::Int:
            return std::get<std::int32_t>(v_) != 0;
        case ValueKind::Int64:
            return std::get<std::int64_t>(v_) != 0;
        case ValueKind::Double:
            // NaN counts as true, since it compares unequal to zero.
            return std::get<double>(v_) != 0.0;
        default:
            return fallback;
    }
}

std::int32_t Value::AsInt(std::int32_t fallback) const {
    switch (Kind()) {
        case ValueKind::Int:
            return std::get<std::int32_t>(v_);
        case ValueKind::Int64:
            // Keeps the low 32 bits, unlike the saturating double case: 4294967297 gives 1 here,
            // but 2147483647 when held as a double.
            return static_cast<std::int32_t>(std::get<std::int64_t>(v_));
        case ValueKind::Double:
            return TruncateDouble<std::int32_t>(std::get<double>(v_), fallback);
        case ValueKind::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        default:
            return fallback;
    }
}

std::int64_t Value::AsInt64(std::int64_t fallback) const {
    switch (Kind()) {
        case ValueKind::Int:
            return std::get<std::int32_t>(v_);
        case ValueKind::Int64:
            return std::get<std::int64_t>(v_);
        case ValueKind::Double:
            return TruncateDouble<std::int64_t>(std::get<double>(v_), fallback);
        case ValueKind::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        default:
            return fallback;
    }
}

double Value::AsDouble(double fallback) const {
    switch (Kind()) {
        case ValueKind::Int:
            return std::get<std::int32_t>(v_);
        case ValueKind::Int64:
            // Integers beyond 2^53 in magnitude may be rounded.
            return static_cast<double>(std::get<std::int64_t>(v_));
        case ValueKind::Double:
            return std::get<double>(v_);
        case ValueKind::Bool:
            return std::get<bool>(v_) ? 1.0 : 0.0;
        default:
            return fallback;
    }
}

const std::string& Value::AsString() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return kEmptyString;
}
const BytesPtr& Value::AsBytes() const {
    if (auto* p = std::get_if<BytesPtr>(&v_)) return *p;
    return kNullBytes;
}
const ListPtr& Value::AsList() const {
    if (auto* p = std::get_if<ListPtr>(&v_)) return *p;
    return kNullList;
}
const DictPtr& Value::AsDict() const {
    if (auto* p = std::get_if<DictPtr>(&v_)) return *p;
    return kNullDict;
}
const ObjectPtr& Value::AsObject() const {
    if (auto* p = std::get_if<ObjectPtr>(&v_)) return *p;
    return kNullObject;
}
const FunctionPtr& Value::AsFunction() const {
    if (auto* p = std::get_if<FunctionPtr>(&v_)) return *p;
    return kNullFunction;
}

bool operator==(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber()) {
        // Two integers are compared as 64-bit values because doubles would make large neighbours
        // such as 2^53 and 2^53 + 1 look equal. With a double on either side, the comparison is
        // made in double, so 1 equals 1.0.
        if (a.IsInteger() && b.IsInteger()) return a.AsInt64() == b.AsInt64();
        return a.AsDouble() == b.AsDouble();
    }
    if (a.Kind() != b.Kind()) return false;
    switch (a.Kind()) {
        case ValueKind::Null:
            return true;
        case ValueKind::Bool:
            return a.AsBool() == b.AsBool();
        case ValueKind::String:
            return a.AsString() == b.AsString();
        case ValueKind::Bytes:
            return a.AsBytes() == b.AsBytes() || *a.AsBytes() == *b.AsBytes();
        case ValueKind::List: {
            const auto& x = *a.AsList();
            const auto& y = *b.AsList();
            // Besides saving time, the identity test makes a list equal to itself even if it holds
            // a NaN, which the element loop would find unequal.
            if (&x == &y) return true;
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!(x[i] == y[i])) return false;
            return true;
        }
        case ValueKind::Dict: {
            const auto& x = *a.AsDict();
            const auto& y = *b.AsDict();
            if (&x == &y) return true;
            if (x.Size() != y.Size()) return false;
            // Order does not matter. With equal sizes and unique keys, finding each key of x in y
            // is enough, and no reverse pass is needed.
            for (const auto& [k, v] : x) {
                const Value* o = y.Find(k);
                if (!o || !(*o == v)) return false;
            }
            return true;
        }
        case ValueKind::Object:
            // Objects and functions are equal only when they are the same instance; their contents
            // are not looked at.
            return a.AsObject() == b.AsObject();
        case ValueKind::Function:
            return a.AsFunction() == b.AsFunction();
        default:
            return false;
    }
}

// ---- Dict ----

namespace {
// Below this many entries a Dict has no index and is searched linearly.
constexpr std::size_t kIndexThreshold = 24;

std::size_t HashKey(std::string_view k) {
    return std::hash<std::string_view>{}(k);
}
}  // namespace

Dict::Dict(std::initializer_list<Entry> init) {
    // Going through Set means a repeated key keeps its first position and takes its last value.
    for (const auto& e : init) Set(e.first, e.second);
}

// The slots hold positions rather than pointers, so the copied index fits the copied entries
// without rehashing.
Dict::Dict(const Dict& other) : entries_(other.entries_), slots_(other.slots_) {}

Dict& Dict::operator=(const Dict& other) {
    if (this != &other) {
        entries_ = other.entries_;
        slots_ = other.slots_;
    }
    return *this;
}

void Dict::IndexInsert(std::size_t entry) {
    // The mask works as a modulo only because Reindex makes the slot count a power of two. Probing
    // ends because at least half of the slots stay free.
    std::size_t mask = slots_.size() - 1;
    std::size_t i = HashKey(entries_[entry].first) & mask;
    while (slots_[i] >= 0) i = (i + 1) & mask;
    slots_[i] = static_cast<std::int32_t>(entry);
}

// Rebuilds the index from entries_ alone, or drops it when the dictionary is small. The capacity
// is the first power of two, from 64 up, that is at least twice the entry count: 33 entries need
// 66 and get 128.
void Dict::Reindex() {
    if (entries_.size() < kIndexThreshold) {
        slots_.clear();
        return;
    }
    std::size_t cap = 64;
    while (cap < entries_.size() * 2) cap *= 2;
    slots_.assign(cap, -1);
    for (std::size_t i = 0; i < entries_.size(); ++i) IndexInsert(i);
}

long Dict::IndexOf(std::string_view key) const {
    if (!slots_.empty()) {
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = HashKey(key) & mask;; i = (i + 1) & mask) {
            std::int32_t e = slots_[i];
            // A free slot proves the key absent, because insertion would have used it. This holds
            // only while no slot is freed singly, which is why Erase rebuilds the index.
            if (e < 0) return -1;
            if (entries_[static_cast<std::size_t>(e)].first == key) return e;
        }
    }
    // Keys of one length often differ in their first byte: that test spares most full compares.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string& k = entries_[i].first;
        if (k.size() == key.size() && (key.empty() || (k[0] == key[0] && k.compare(key) == 0)))
            return static_cast<long>(i);
    }
    return -1;
}

// The pointer refers into entries_, so adding or erasing entries can invalidate it.
const Value* Dict::Find(std::string_view key) const {
    long i = IndexOf(key);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].second;
}

Value* Dict::Find(std::string_view key) {
    long i = IndexOf(key);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].second;
}

const Value& Dict::Get(std::string_view key) const {
    const Value* v = Find(key);
    return v ? *v : kNullValue;
}

void Dict::Set(std::string key, Value value) {
    if (Value* v = Find(key)) {
        *v = std::move(value);
        return;
    }
    Append(std::move(key), std::move(value));
}

// Does not check for the key, so the caller must know it is absent. A duplicate would take up an
// entry while lookups kept returning the earlier one.
void Dict::Append(std::string key, Value value) {
    entries_.emplace_back(std::move(key), std::move(value));
    if (slots_.empty()) {
        if (entries_.size() >= kIndexThreshold) Reindex();
    } else if (entries_.size() * 2 > slots_.size()) {
        // The new entry is already in entries_, so the rebuild indexes it too. With 64 slots this
        // happens at the 33rd entry.
        Reindex();
    } else {
        IndexInsert(entries_.size() - 1);
    }
}

bool Dict::Erase(std::string_view key) {
    long i = IndexOf(key);
    if (i < 0) return false;
    entries_.erase(entries_.begin() + i);
    // Erasing shifts the later entries down by one, which makes their stored positions stale.
    // Falling from 24 entries to 23 drops the index altogether.
    if (!slots_.empty()) Reindex();
    return true;
}

void Dict::Clear() {
    entries_.clear();
    slots_.clear();
}

Value& Dict::operator[](std::string_view key) {
    // Reading a missing key through this operator inserts it with a null value; Get leaves the
    // dictionary unchanged. The reference lasts only until entries_ next reallocates or shifts.
    if (Value* v = Find(key)) return *v;
    Append(std::string(key), Value());
    return entries_.back().second;
}

std::vector<std::string> Dict::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& e : entries_) keys.push_back(e.first);
    return keys;
}

Value Call(const FunctionPtr& f, std::span<const Value> args) {
    // A missing or uncallable function gives a null Value, which the caller cannot tell from a
    // function that returned null.
    if (!f || !f->IsCallable()) return {};
    return f->Invoke(args);
}

}  // namespace base
