/*
 * Keeps entries in a vector for order and a hash index from key to position for look-ups. Every
 * change must update both, so that for each entry i the index maps its key to i. The Conv
 * specializations below carry these maps, and shared pointers to maps and vectors, to and from
 * dynamic values, with a null pointer standing for a null value.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Bind.h"

namespace PModule {

// A map from text keys that keeps insertion order: the resource manager's tables are walked in
// the order their files list them. Look-ups are hashed; replacing a value keeps its place;
// erasing is linear.
template <class V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // The transparent hash and comparison let a string_view be looked up without making a
    // std::string.
    bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }
    // The pointer goes into the entry vector: inserting a new key, Erase and Clear can leave it
    // dangling, while replacing a value does not.
    V* Find(std::string_view key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    // Inserts or replaces; a replaced entry keeps its place.
    V& Set(std::string key, V value) {
        if (auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return entries_[it->second].second;
        }
        // The index copies the key before the next line moves it away, and the size before the
        // append is the new entry's position.
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
        return entries_.back().second;
    }
    // The value of the key, inserted with its default when missing.
    V& operator[](std::string_view key) {
        if (V* v = Find(key)) return *v;
        return Set(std::string(key), V{});
    }
    bool Erase(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        std::size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        // Entries behind the gap have moved down by one: erasing a from a, b, c makes b 0 and c 1.
        // Their keys are already indexed, so this only overwrites positions.
        for (std::size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(entries_.size());
        for (const auto& e : entries_) keys.push_back(e.first);
        return keys;
    }
    const std::vector<Entry>& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    // Only the values may be changed through these iterators; a changed key would no longer match
    // index_.
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

private:
    struct Hash {
        using is_transparent = void;
        // Stored strings and looked-up views hash alike because both pass through string_view.
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace PModule

namespace base {

// Ordered maps cross the registry as dictionaries in their order.
template <class V>
struct Conv<PModule::OrderedMap<V>> {
    static PModule::OrderedMap<V> From(const Value& v) {
        PModule::OrderedMap<V> out;
        if (const DictPtr& d = v.AsDict())
            for (const auto& [k, e] : *d) out.Set(k, Conv<V>::From(e));
        return out;
    }
    static Value To(const PModule::OrderedMap<V>& m) {
        auto d = std::make_shared<Dict>();
        d->Reserve(m.Size());
        // Keys are unique here, so appending cannot create a duplicate.
        for (const auto& [k, e] : m) d->Append(k, Conv<V>::To(e));
        return Value(std::move(d));
    }
    static TypeRef Type() { return detail::NamedRef<DictPtr>(); }
};

template <class V>
struct Conv<std::shared_ptr<PModule::OrderedMap<V>>> {
    static std::shared_ptr<PModule::OrderedMap<V>> From(const Value& v) {
        // Null stays null rather than turning into an empty map.
        if (v.IsNull()) return nullptr;
        return std::make_shared<PModule::OrderedMap<V>>(Conv<PModule::OrderedMap<V>>::From(v));
    }
    static Value To(const std::shared_ptr<PModule::OrderedMap<V>>& m) {
        return m ? Conv<PModule::OrderedMap<V>>::To(*m) : Value();
    }
    static TypeRef Type() { return detail::NamedRef<DictPtr>(); }
};

template <class T>
struct Conv<std::shared_ptr<std::vector<T>>> {
    static std::shared_ptr<std::vector<T>> From(const Value& v) {
        if (v.IsNull()) return nullptr;
        return std::make_shared<std::vector<T>>(Conv<std::vector<T>>::From(v));
    }
    static Value To(const std::shared_ptr<std::vector<T>>& l) {
        return l ? Conv<std::vector<T>>::To(*l) : Value();
    }
    static TypeRef Type() { return Conv<std::vector<T>>::Type(); }
};

}  // namespace base
