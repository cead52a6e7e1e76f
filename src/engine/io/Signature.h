#pragma once

// Detached Ed25519 signatures (RFC 8032) of whole files, through OpenSSL. Keys are the raw
// 32 bytes (the private one is the seed), signatures the raw 64 bytes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Value.h"

namespace engine {

constexpr std::size_t kEd25519KeyBytes = 32;
constexpr std::size_t kEd25519SignatureBytes = 64;

// True only for a well-formed key and a signature of exactly these bytes.
bool Ed25519Verify(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> data,
                   std::span<const std::uint8_t> signature);
// The signature of `data`; empty for a private key that is not 32 bytes.
base::Bytes Ed25519Sign(std::span<const std::uint8_t> privateKey, std::span<const std::uint8_t> data);
// The public key of a private key; empty when it is not 32 bytes.
base::Bytes Ed25519PublicKey(std::span<const std::uint8_t> privateKey);

}  // namespace engine
