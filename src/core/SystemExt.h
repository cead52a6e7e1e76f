#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "base/Value.h"

namespace PModule {

// Byte order, IPv4 address texts and dictionary merging.
class SystemExt {
public:
    // Big-endian on the wire: the bytes are reversed on a little-endian machine.
    static std::int16_t ToBigEndian(std::int16_t v) { return Swap(v); }
    static std::uint16_t ToBigEndian(std::uint16_t v) { return Swap(v); }
    static std::int32_t ToBigEndian(std::int32_t v) { return Swap(v); }
    static std::int64_t ToBigEndian(std::int64_t v) { return Swap(v); }
    static std::int16_t FromBigEndian(std::int16_t v) { return Swap(v); }
    static std::uint16_t FromBigEndian(std::uint16_t v) { return Swap(v); }
    static std::int32_t FromBigEndian(std::int32_t v) { return Swap(v); }
    static std::int64_t FromBigEndian(std::int64_t v) { return Swap(v); }
    // The same array, reversed in place on a little-endian machine.
    static base::Bytes& ToBigEndian(base::Bytes& bytes);

    // Four dot-separated decimal numbers from 0 to 255 (blanks around and a sign allowed), at
    // most 15 characters in all. Never fails.
    static bool IsIp(std::string_view text);
    // The whole text is a dotted address whose first part is not 0.
    static bool IsIpReg(std::string_view text);
    // The text contains such an address.
    static bool HasIp(std::string_view text);

    // A new dictionary with the entries of all of them in order (null ones are skipped). With
    // `repeatedKey` a key met again keeps its first value; without it PUtilError is raised.
    static base::DictPtr DictionaryMerge(bool repeatedKey, std::span<const base::DictPtr> dicts);
    template <class... D>
    requires(std::is_convertible_v<const D&, base::DictPtr>&&...) static base::DictPtr
        DictionaryMerge(bool repeatedKey, const D&... dicts) {
        const std::array<base::DictPtr, sizeof...(D)> all{base::DictPtr(dicts)...};
        return DictionaryMerge(repeatedKey, std::span<const base::DictPtr>(all));
    }

    static void RegisterTypes();

private:
    template <class T>
    static T Swap(T v) {
        if constexpr (std::endian::native == std::endian::big) {
            return v;
        } else {
            using U = std::make_unsigned_t<T>;
            U u = static_cast<U>(v);
            if constexpr (sizeof(T) == 2)
                u = static_cast<U>(__builtin_bswap16(u));
            else if constexpr (sizeof(T) == 4)
                u = __builtin_bswap32(u);
            else
                u = __builtin_bswap64(u);
            return static_cast<T>(u);
        }
    }
};

}  // namespace PModule
