#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/TypeRegistry.h"
#include "base/Value.h"
#include "engine/math/Math.h"

namespace engine {
class Node;
}

namespace PModule {

// The error a caller sees from the helpers whose input must be well formed: a text that is not a
// version or not hexadecimal, fewer than four bytes, an unknown enumeration name, a count below
// -1, a null value to reverse, a repeated key to merge.
class PUtilError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Small stateless helpers shared by the framework and the scripts. Text positions count UTF-16
// units, as the scripts' string functions do.
class PUtil {
public:
    // ---- versions, numbers, texts ----

    // -1, 0 or 1 as the old version is lower than, equal to or higher than the new one; an empty
    // old text gives -1, an empty new text 1. Versions have two to four dot-separated parts.
    static int VersionCompare(std::string_view oriVersion, std::string_view newVersion);
    // One or more digits 0-9, optionally followed by one line feed.
    static bool IsInt(std::string_view text);
    // Up to eight hexadecimal digits after an optional "0x"; eight digits wrap into the negative.
    static std::int32_t Hex_to_Dec(std::string_view hex);
    static float Hex_to_Dec01(std::string_view hex);
    // Upper-case, at least two digits; negative values show their 32-bit pattern.
    static std::string Dec_to_Hex(std::int32_t value);
    // The value times 255, rounded half to even.
    static std::string Dec01_to_Hex(float value);
    // 1, -1 or 0: beyond the type's smallest positive value either way, or not.
    static int GetSign(float value);
    static int GetSign(double value);
    // Coordinate by coordinate, equal within the engine's float tolerance.
    static bool EqualsExt(engine::Vector2 a, engine::Vector2 b);
    static bool EqualsExt(const engine::Vector3& a, const engine::Vector3& b);
    // The position of the n-th occurrence of `value` from the start, or -1; `prePos` gets the
    // (n-1)-th when the n-th exists, otherwise the last one found (-1 when none).
    static int StringIndexOf(std::string_view text, std::string_view value, int& prePos, int n);
    static int StringIndexOf(std::string_view text, char value, int& prePos, int n);
    // The same, counted from the end backwards.
    static int StringLastIndexOf(std::string_view text, std::string_view value, int& prePos, int n);
    static int StringLastIndexOf(std::string_view text, char value, int& prePos, int n);
    // NUL and "/" replaced by "_"; a whole name "." or ".." becomes "_" or "__", so that the
    // result never names the folder itself or its parent.
    static std::string GetPathSafeName(std::string_view name);
    // The name of a registered enumeration's value, or nothing.
    template <class E>
    static std::optional<std::string> ConvertToString(E value) {
        static_assert(std::is_enum_v<E>, "an enumeration");
        return ConvertToString(base::TypeRegistry::Instance().Find(typeid(E)),
                               static_cast<std::int64_t>(value));
    }
    static std::optional<std::string> ConvertToString(const base::TypeInfo* enumType, std::int64_t value);
    // The value of the registered enumeration with that exact name; PUtilError when unknown.
    template <class E>
    static E ConverToEnum(std::string_view name) {
        static_assert(std::is_enum_v<E>, "an enumeration");
        return static_cast<E>(ConverToEnum(base::TypeRegistry::Instance().Find(typeid(E)), name));
    }
    static std::int64_t ConverToEnum(const base::TypeInfo* enumType, std::string_view name);
    // The JSON object of the text as a dictionary of texts (null → "", booleans "True"/"False",
    // numbers as digits, nested objects and arrays as their JSON text); null for anything else.
    static base::DictPtr GetDicFromString(std::string_view json);
    // `length` characters from cryptographically strong random bytes: type 1 lower-case letters
    // and digits, 2 letters of both cases and digits, any other printable ASCII except '"' and
    // '\\'. A length of 0 or less gives an empty text.
    static std::string GetRandomString(int length, int type);

    // ---- bytes ----

    static base::Bytes String2ByteArray(std::string_view text);
    // UTF-8 (ill-formed sequences become U+FFFD) with NULs trimmed from both ends.
    static std::string ByteArray2String(std::span<const std::uint8_t> bytes);
    // Most significant byte first.
    static base::Bytes Int2Byte(std::int32_t value);
    static std::int32_t Byte2Int(std::span<const std::uint8_t> bytes);
    static int Cstrlen(std::span<const std::uint8_t> bytes);
    static int Wstrlen(std::span<const std::uint16_t> units);

    // ---- colours ----

    static engine::Color GetColor(float r, float g, float b);
    // "RRGGBB" or "RRGGBBAA" without "#".
    static engine::Color GetColorFromString(std::string_view hex);
    // Six digits when opaque, eight when alpha is below 1.
    static std::string EncodeColor(const engine::Color& color);
    // An HTML colour text or a colour name; opaque white when it is neither.
    static engine::Color DecodeColor(std::string_view text);

    // ---- random values (the engine's generator) ----

    // From min to max, both included.
    static int RandomNumber(int min, int max);
    // min + (max - min) × [0, 1], rounded to `precision` decimals (0 to 15), halves away from zero.
    static double RandomNumber(float min, float max, int precision);
    // `count` values from min..max (-1: all of them): distinct in random order unless `repeat`
    // is set or the range is smaller than the count. PUtilError for a count below -1.
    static std::vector<std::int32_t> RandomRange(int min, int max, int count, bool repeat);
    static engine::Vector3 GetRandomDir();

    // ---- angles and vectors ----

    static engine::Vector3 GetVectorFromAngle(float angle);
    static float GetAngleFromDir(const engine::Vector3& a, const engine::Vector3& b);
    static float GetAngleFromPos(const engine::Vector3& dir, const engine::Vector3& pos,
                                 const engine::Vector3& targetPos);
    // atan2 of two coordinates picked by `type` (1 xy, 2 xz, 3 yx, 4 yz, 5 zx, 6 zy), 0 to 360.
    static float GetAngleFromVectorFloat(const engine::Vector3& vector, int type);
    // (roll, pitch, yaw) in radians.
    static engine::Vector3 ToEulerAngles(const engine::Quaternion& q);
    static engine::Vector2 TransformVector2(engine::Vector2 v, float radians);
    static engine::Vector3 Vector3Clone(const engine::Vector3& v) { return v; }
    static std::vector<engine::Vector3> Vector3ListClone(const std::vector<engine::Vector3>& list) {
        return list;
    }

    // ---- collections ----

    template <class T>
    static std::vector<T> Clone(const std::vector<T>& list) {
        return list;
    }
    // A new list with the same (shared) elements; null stays null.
    static base::ListPtr Clone(const base::ListPtr& list);
    template <class T>
    static bool IsArrayIntersection(const std::vector<T>& a, const std::vector<T>& b) {
        for (const T& x : a)
            for (const T& y : b)
                if (x == y) return true;
        return false;
    }
    static bool IsArrayIntersection(const base::List& a, const base::List& b);
    // Keys of the result are the values' texts; each maps to the list of keys with that value,
    // in the source's order. PUtilError for a null value.
    static base::DictPtr ReverseDictionary(const base::Dict& dict);
    // Each value's text to the first key with that value.
    static base::DictPtr ReverseDictionarySgl(const base::Dict& dict);

    // ---- debugging ----

    static void Test_LogComponentsName(const engine::Node* node);
    static void ClearConsole() {}

    static void RegisterTypes();
};

}  // namespace PModule
