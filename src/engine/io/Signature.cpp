/*
 * Signs and verifies byte ranges with Ed25519 through OpenSSL's EVP interface, and derives the
 * public key from a seed. Keys and contexts sit in owning pointers, so the early returns free
 * them. Failures come back as false or as empty bytes, without a reason.
 */
#include "engine/io/Signature.h"

#include <openssl/evp.h>

#include <memory>

namespace engine {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Ctx = std::unique_ptr<EVP_MD_CTX, CtxFree>;

// Signing and public key derivation both go through this length check; a null key makes them
// return empty bytes.
Key PrivateKey(std::span<const std::uint8_t> seed) {
    if (seed.size() != kEd25519KeyBytes) return nullptr;
    return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size()));
}

}  // namespace

bool Ed25519Verify(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> data,
                   std::span<const std::uint8_t> signature) {
    if (publicKey.size() != kEd25519KeyBytes || signature.size() != kEd25519SignatureBytes) return false;
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    Ctx ctx(EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 does its own hashing, and OpenSSL accepts no
    // separate digest for it.
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means a match; a mismatch and an internal error both give false.
    return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
}

base::Bytes Ed25519Sign(std::span<const std::uint8_t> privateKey, std::span<const std::uint8_t> data) {
    Key key = PrivateKey(privateKey);
    Ctx ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return {};
    base::Bytes sig(kEd25519SignatureBytes);
    // Holds the buffer's capacity going in and the number of bytes written coming out.
    std::size_t len = sig.size();
    if (EVP_DigestSign(ctx.get(), sig.data(), &len, data.data(), data.size()) != 1 || len != sig.size())
        return {};
    return sig;
}

base::Bytes Ed25519PublicKey(std::span<const std::uint8_t> privateKey) {
    Key key = PrivateKey(privateKey);
    base::Bytes pub(kEd25519KeyBytes);
    std::size_t len = pub.size();
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), pub.data(), &len) != 1 || len != pub.size()) return {};
    return pub;
}

}  // namespace engine
