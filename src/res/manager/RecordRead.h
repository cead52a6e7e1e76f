/*
 * Reads single members of parsed JSON records into fields that already hold their defaults. A
 * missing key, or a null dictionary, leaves the field alone; a value of the wrong kind ends the
 * read with a RecordError naming the key and the kind found, except in StringIf, which ignores it.
 * Member does the lookup for the readers, and Wrong builds the error.
 */
#pragma once

// Reading record members from parsed JSON, shared by the catalog records.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Text.h"
#include "base/Value.h"
#include "core/PDataParse.h"
#include "res/manager/OrderedMap.h"
#include "res/manager/RecordError.h"

namespace PModule::recordread {

// The pointer refers to the entry inside `d`, so use it while the dictionary lives and is
// unchanged.
inline const base::Value* Member(const base::DictPtr& d, std::string_view key) {
    return d ? d->Find(key) : nullptr;
}

[[noreturn]] inline void Wrong(std::string_view key, const char* want, const base::Value& v) {
    throw RecordError("\"" + std::string(key) + "\" must be " + want + ", not " + base::KindName(v.Kind()));
}

// A JSON string, else the field stays as it is.
inline void StringIf(const base::DictPtr& d, std::string_view key, std::string& out) {
    if (const base::Value* v = Member(d, key); v && v->IsString()) out = v->AsString();
}

inline void Int32(const base::DictPtr& d, std::string_view key, std::int32_t& out) {
    const base::Value* v = Member(d, key);
    if (!v) return;
    if (!v->IsInt()) Wrong(key, "a 32-bit integer", *v);
    out = v->AsInt();
}

inline void Bool(const base::DictPtr& d, std::string_view key, bool& out) {
    const base::Value* v = Member(d, key);
    if (!v) return;
    if (!v->IsBool()) Wrong(key, "true or false", *v);
    out = v->AsBool();
}

// Unlike Int32 and Bool, an explicit null counts as absent here. This pairs with TextOrNull, which
// writes empty text as null.
inline void Text(const base::DictPtr& d, std::string_view key, std::string& out) {
    const base::Value* v = Member(d, key);
    if (!v || v->IsNull()) return;
    if (!v->IsString()) Wrong(key, "text", *v);
    out = v->AsString();
}

// An array whose elements are kept as their text form.
inline std::vector<std::string> TextsOf(const base::Value& v, std::string_view key) {
    if (!v.IsList()) Wrong(key, "an array", v);
    std::vector<std::string> out;
    out.reserve(v.AsList()->size());
    for (const base::Value& e : *v.AsList()) out.push_back(base::ToText(e));
    return out;
}

// `out` is replaced as a whole, not appended to, and keeps its old content if TextsOf throws.
inline void Texts(const base::DictPtr& d, std::string_view key, std::vector<std::string>& out) {
    if (const base::Value* v = Member(d, key)) out = TextsOf(*v, key);
}

// Returns a reference, so `v` must outlive its use.
inline const base::DictPtr& Object(const base::Value& v, std::string_view key) {
    if (!v.IsDict()) Wrong(key, "an object", v);
    return v.AsDict();
}

// The parsed form of a JSON tree (the binary record form's payload).
inline base::DictPtr DictOf(const nlohmann::ordered_json& j) {
    // Goes through text so that the values come from PDataParse's own parser; anything but an
    // object gives null, which the readers treat as having no members.
    return j.is_object() ? PDataParse::JSONParse(j.dump()).AsDict() : nullptr;
}

inline nlohmann::ordered_json TextOrNull(const std::string& s) {
    return s.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(s);
}

}  // namespace PModule::recordread
