/*
 * Checks Ed25519 key derivation, signing and verification against a known vector whose message is
 * empty, then against tampered and wrongly sized input. The helpers turn hex and plain text into
 * byte buffers.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/io/Signature.h"

namespace {

base::Bytes Hex(std::string_view hex) {
    base::Bytes out;
    // Two digits make one byte. Testing i + 1 rather than size() - 1 keeps an empty string from
    // wrapping around, and an odd last digit is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

base::Bytes Text(std::string_view s) {
    return base::Bytes(s.begin(), s.end());
}

// Standard Ed25519 (the first test vector of RFC 8032), so a publisher signs with any tool.
TEST(Ed25519, SignaturesAreTheStandardOnesAndAnyChangeBreaksThem) {
    const base::Bytes seed = Hex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    const base::Bytes pub = Hex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const base::Bytes sig =
        Hex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46b"
            "d25bf5f0595bbe24655141438e7a100b");
    EXPECT_EQ(engine::Ed25519PublicKey(seed), pub);
    EXPECT_EQ(engine::Ed25519Sign(seed, {}), sig);
    EXPECT_TRUE(engine::Ed25519Verify(pub, {}, sig));

    const base::Bytes data = Text("{\"version\":\"1.0.0.2\"}");
    const base::Bytes signed_ = engine::Ed25519Sign(seed, data);
    EXPECT_TRUE(engine::Ed25519Verify(pub, data, signed_));
    base::Bytes changed = data;
    // One flipped bit, '}' to '|', keeps the length the same, so only the signature check itself
    // can refuse it.
    changed.back() ^= 1;
    base::Bytes badSig = signed_;
    badSig[10] ^= 1;
    EXPECT_FALSE(engine::Ed25519Verify(pub, changed, signed_));
    EXPECT_FALSE(engine::Ed25519Verify(pub, data, badSig));
    EXPECT_FALSE(engine::Ed25519Verify(Text("short"), data, signed_));
    EXPECT_FALSE(engine::Ed25519Verify(pub, data, Text("short")));
    // A seed of the wrong length gives an empty signature.
    EXPECT_TRUE(engine::Ed25519Sign(Text("short"), data).empty());
}

}  // namespace
