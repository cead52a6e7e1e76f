#pragma once

// Text to data and data to text: the generic JSON reader and writer over base::Value, the typed
// JSON mapper and the configurable serializer over nlohmann::ordered_json, and a small CSV reader.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Value.h"
#include "core/PDebug.h"

namespace PModule {

// The error a caller sees from the operations that pass errors on (CSVParse, the untyped
// JSONParseNewtom).
class DataParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class JsonFormatting : int { None = 0, Indented = 1 };

// Settings of the configurable serializer. The defaults (also used when no settings are given)
// write compact text and keep members whose value is null. Indented text uses two spaces.
struct JsonSerializerSettings {
    JsonFormatting formatting = JsonFormatting::None;
    bool ignoreNullValues = false;
};

// One token of a JSON object tree. A token found by key shares the tree it came from, so a change
// made through it shows in the whole tree.
class JToken : public base::Object {
public:
    explicit JToken(nlohmann::ordered_json json);

    // The member `key` of an object token; null when this is no object or has no such member.
    std::shared_ptr<JToken> Get(std::string_view key) const;
    // Adds or replaces the member `key` of an object token (a null token becomes an object).
    void Set(const std::string& key, const base::Value& value);
    // The text form: a string's content, "" for null, "True"/"False", a number's digits, and
    // indented JSON text for objects and arrays.
    std::string ToString() const;

    // The JSON node itself; a token whose place was removed from the tree reads as null.
    const nlohmann::ordered_json& Json() const;

private:
    JToken(std::shared_ptr<nlohmann::ordered_json> root, std::vector<std::string> path);
    // Null when the place no longer exists.
    const nlohmann::ordered_json* Node() const;

    std::shared_ptr<nlohmann::ordered_json> root_;
    std::vector<std::string> path_;  // member keys from the root
};

namespace dataparse_detail {

// The nesting depth a document may reach (the "jsonDepth" limit).
int MaxDepth();
// The message of a document nested deeper than MaxDepth().
std::string TooDeep(const char* what);

template <class T>
struct IsStringMap : std::false_type {};
template <class C, class A>
struct IsStringMap<std::map<std::string, std::string, C, A>> : std::true_type {};
template <class H, class E, class A>
struct IsStringMap<std::unordered_map<std::string, std::string, H, E, A>> : std::true_type {};
template <class T>
struct IsStringList : std::false_type {};
template <class A>
struct IsStringList<std::vector<std::string, A>> : std::true_type {};

template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsNullable<std::unique_ptr<T, D>> : std::true_type {};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {};

// Parses with the nesting depth bounded; throws nlohmann or DataParseError exceptions.
nlohmann::ordered_json ParseTree(std::string_view json);
// The same for a CBOR document.
nlohmann::ordered_json ParseBinaryTree(const std::vector<std::uint8_t>& cbor);
// A JSON scalar as text, the way the typed mapper fills text targets; throws on a container.
std::string ScalarText(const nlohmann::ordered_json& j);
// Compact or indented text; invalid UTF-8 in strings is written as U+FFFD.
std::string DumpTree(const nlohmann::ordered_json& j, JsonFormatting formatting);
void RemoveNullMembers(nlohmann::ordered_json& j);
// A generic value as a JSON tree. A list or dictionary met again while it is being written is
// skipped (a member is left out, an element is dropped).
nlohmann::ordered_json ValueToTree(const base::Value& v);
void LogWarning(std::string_view format, const char* what);

template <class T>
bool IsNull(const T& obj) {
    if constexpr (std::is_same_v<T, std::nullptr_t>)
        return true;
    else if constexpr (std::is_pointer_v<T>)
        return obj == nullptr;
    else if constexpr (IsNullable<T>::value)
        return !obj;
    else if constexpr (std::is_same_v<T, base::Value>)
        return obj.IsNull();
    else
        return false;
}

template <class T>
nlohmann::ordered_json ToTree(const T& obj) {
    if constexpr (std::is_same_v<T, std::nullptr_t>)
        return nullptr;
    else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
        return obj ? nlohmann::ordered_json(obj) : nullptr;
    else if constexpr (std::is_same_v<T, base::DictPtr> || std::is_same_v<T, base::ListPtr>)
        return ValueToTree(obj);
    else if constexpr (std::is_pointer_v<T> || IsNullable<T>::value)
        return obj ? ToTree(*obj) : nullptr;
    else if constexpr (std::is_same_v<T, base::Value>)
        return ValueToTree(obj);
    else if constexpr (std::is_same_v<T, nlohmann::ordered_json>)
        return obj;
    else if constexpr (std::is_same_v<T, JToken>)
        return obj.Json();
    else if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>)
        return nlohmann::ordered_json(obj);
    // A type that only converts to nlohmann::json; its members come in that type's key order.
    else
        return nlohmann::ordered_json(nlohmann::json(obj));
}

template <class T>
T FromTree(const nlohmann::ordered_json& j) {
    if constexpr (IsStringMap<T>::value) {
        if (!j.is_object())
            throw DataParseError("expected a JSON object, found " + std::string(j.type_name()));
        T out;
        for (const auto& [k, v] : j.items()) out[k] = ScalarText(v);
        return out;
    } else if constexpr (IsStringList<T>::value) {
        if (!j.is_array()) throw DataParseError("expected a JSON array, found " + std::string(j.type_name()));
        T out;
        out.reserve(j.size());
        for (const auto& v : j) out.push_back(ScalarText(v));
        return out;
    } else if constexpr (requires(const nlohmann::ordered_json& oj, T& t) { nlohmann::from_json(oj, t); }) {
        return j.template get<T>();
    } else {
        return nlohmann::json(j).template get<T>();
    }
}

template <class T>
std::optional<T> ParseTyped(std::string_view json, std::string_view warning) {
    try {
        if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
        nlohmann::ordered_json j = ParseTree(json);
        if (j.is_null()) return std::nullopt;
        return FromTree<T>(j);
    } catch (const std::exception& e) {
        LogWarning(warning, e.what());
        return std::nullopt;
    }
}

}  // namespace dataparse_detail

// Stateless; every operation may run on any thread. Records go through nlohmann's to_json and
// from_json; define those for nlohmann::ordered_json (or over any JSON type) to keep the members
// in declaration order.
class PDataParse {
public:
    // The generic value of the first complete JSON value in the text: objects become dictionaries
    // in document order (a repeated key takes the last value at the first key's place), arrays
    // lists; a number with a "." is a double; other numbers are 32-bit integers when they fit,
    // else 64-bit; a number with an exponent, or an integer too large for 64 bits, is a double.
    // Malformed text gives null; errors met while reading (a bad number with a ".", a bad "\u"
    // escape, nesting deeper than the "jsonDepth" limit) also log "JSONParse Error: {0}".
    static base::Value JSONParse(std::string_view json);
    // Reads the text on a worker thread and hands the value (or null) to `callback` on the main
    // thread, through the main-thread dispatcher, in a later frame.
    static void JSONParseThreaded(std::string json, std::function<void(const base::Value&)> callback);

    // Compact JSON text of a generic value: dictionaries in their own order, every UTF-16 unit
    // outside 32..126 as "\u" and four lower-case hex digits (invalid UTF-8 as U+FFFD), integers
    // as digits, doubles in their shortest round-trip form (5.0 writes 5), byte arrays as arrays
    // of numbers, other objects as their quoted text form. A list or dictionary that contains
    // itself writes null where it recurs.
    static std::string JSONStringify(const base::Value& data);

    // A new T from the text; null (with the warning "JSONParseLit Error: {0}") when the text does
    // not map onto T. Empty text and the JSON null give null silently. Text targets
    // (dictionaries of text, lists of text) also take numbers and booleans as their text.
    template <class T>
    static std::optional<T> JSONParseLit(std::string_view json) {
        return dataparse_detail::ParseTyped<T>(json, "JSONParseLit Error: {0}");
    }

    // Compact JSON text of anything nlohmann can write (and of base::Value); "null" for null.
    template <class T>
    static std::string JSONStringifyLit(const T& obj) {
        return dataparse_detail::DumpTree(dataparse_detail::ToTree(obj), JsonFormatting::None);
    }

    // The JSON object tree of the text; null when the text is empty. Malformed text, or text whose
    // top level is not an object, throws DataParseError.
    static std::shared_ptr<JToken> JSONParseNewtom(std::string_view json);

    // A new T from the text; null (with the warning "JSONParseNewtom Error: {0}") on any error.
    template <class T>
    static std::optional<T> JSONParseNewtom(std::string_view json) {
        return dataparse_detail::ParseTyped<T>(json, "JSONParseNewtom Error: {0}");
    }

    // JSON text with the settings (the defaults when null); null when the object is null.
    template <class T>
    static std::optional<std::string> JSONStringifyNewton(const T& obj,
                                                          const JsonSerializerSettings* settings = nullptr) {
        if (dataparse_detail::IsNull(obj)) return std::nullopt;
        const JsonSerializerSettings s = settings ? *settings : JsonSerializerSettings{};
        nlohmann::ordered_json j = dataparse_detail::ToTree(obj);
        if (s.ignoreNullValues) dataparse_detail::RemoveNullMembers(j);
        return dataparse_detail::DumpTree(j, s.formatting);
    }

    // Indented JSON text in which a reference back to a container being written is skipped;
    // null when the object is null.
    template <class T>
    static std::optional<std::string> JSONStringifyNewtonSafe(const T& obj) {
        if (dataparse_detail::IsNull(obj)) return std::nullopt;
        return dataparse_detail::DumpTree(dataparse_detail::ToTree(obj), JsonFormatting::Indented);
    }

    // JSON text without the members whose value is null, at every depth.
    template <class T>
    static std::string Dump(const T& obj, JsonFormatting formatting = JsonFormatting::None) {
        nlohmann::ordered_json j = dataparse_detail::ToTree(obj);
        dataparse_detail::RemoveNullMembers(j);
        return dataparse_detail::DumpTree(j, formatting);
    }

    // A list of row dictionaries (header name → field text). Lines end only at CR LF, fields are
    // split at every comma (no quoting). Fewer than two lines give an empty list; a data line
    // with fewer fields than the header has names throws DataParseError.
    static base::Value CSVParse(std::string_view text);
};

// Registers PDataParse and JToken with the type registry.
void RegisterDataParseTypes();

}  // namespace PModule
