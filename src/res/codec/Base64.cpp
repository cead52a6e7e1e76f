#include "res/codec/Base64.h"

#include <openssl/evp.h>

#include <algorithm>

#include "res/codec/CodecError.h"

namespace PModule {

namespace {
// EVP block calls take int lengths; whole groups keep the slices independent.
constexpr std::size_t kEncodeSlice = 3u << 28;  // bytes in, a multiple of 3
constexpr std::size_t kDecodeSlice = 1u << 30;  // characters in, a multiple of 4
}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.resize((bytes.size() + 2) / 3 * 4);
    std::size_t written = 0;
    for (std::size_t off = 0; off < bytes.size(); off += kEncodeSlice) {
        std::size_t n = std::min(kEncodeSlice, bytes.size() - off);
        int w = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written), bytes.data() + off,
                                static_cast<int>(n));
        written += static_cast<std::size_t>(w);
    }
    out.resize(written);
    return out;
}

base::Bytes Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
    const char* bad = "The text is not Base64: a character outside the alphabet, or padding out of place.";
    if (clean.size() % 4 != 0) throw CodecError(bad);
    std::size_t pad = 0;
    if (!clean.empty() && clean.back() == '=') pad = clean[clean.size() - 2] == '=' ? 2 : 1;
    // Padding only at the very end; EVP_DecodeBlock would read an inner '=' as a zero.
    if (clean.find('=') < clean.size() - pad) throw CodecError(bad);
    base::Bytes out(clean.size() / 4 * 3);
    std::size_t written = 0;
    for (std::size_t off = 0; off < clean.size(); off += kDecodeSlice) {
        std::size_t n = std::min(kDecodeSlice, clean.size() - off);
        int w =
            EVP_DecodeBlock(out.data() + written, reinterpret_cast<const unsigned char*>(clean.data() + off),
                            static_cast<int>(n));
        if (w < 0) throw CodecError(bad);
        written += static_cast<std::size_t>(w);
    }
    out.resize(written - pad);
    return out;
}

}  // namespace PModule
