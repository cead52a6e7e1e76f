#include "res/codec/PEncode.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>

#include "base/Text.h"
#include "core/PDebug.h"
#include "engine/object/Engine.h"
#include "res/codec/Base64.h"
#include "res/codec/CodecFiles.h"

namespace PModule {

namespace {

constexpr std::size_t kMarkerLength = PEncode::kMarker.size();
constexpr std::size_t kDigestChunk = 1 << 20;
// EVP update calls take int lengths.
constexpr std::size_t kCipherSlice = 1 << 30;

// ---- keys ----

struct Keys {
    bool scrambleOk = false;
    std::array<std::uint8_t, PEncode::kScrambleKeyLength> scramble{};
    bool aesOk = false;
    std::array<std::uint8_t, 32> aesKey{};
    std::array<std::uint8_t, 16> aesIV{};
    std::string scrambleProblem;
    std::string aesProblem;
};

const base::Value* Setting(const base::DictPtr& s, std::string_view key) {
    return s ? s->Find(key) : nullptr;
}

template <std::size_t N>
bool ReadBase64Key(const base::DictPtr& s, const char* name, std::array<std::uint8_t, N>& out) {
    const base::Value* v = Setting(s, name);
    if (!v || !v->IsString()) return false;
    try {
        base::Bytes b = Base64Decode(v->AsString());
        if (b.size() != N) return false;
        std::memcpy(out.data(), b.data(), N);
        return true;
    } catch (const CodecError&) {
        return false;
    }
}

std::shared_ptr<const Keys> LoadKeys(const base::DictPtr& s) {
    auto k = std::make_shared<Keys>();
    if (const base::Value* v = Setting(s, PEncode::kScrambleKeySetting);
        v && v->IsString() && v->AsString().size() == PEncode::kScrambleKeyLength) {
        const std::string& t = v->AsString();
        k->scrambleOk = true;
        for (std::size_t i = 0; i < t.size(); ++i) {
            auto c = static_cast<unsigned char>(t[i]);
            if (c < 0x20 || c > 0x7e) k->scrambleOk = false;
            k->scramble[i] = c;
        }
    }
    if (!k->scrambleOk)
        k->scrambleProblem = std::string("PEncode Settings Error: the setting \"") +
                             PEncode::kScrambleKeySetting +
                             "\" is missing or is not a text of 1024 printable ASCII characters";
    k->aesOk = ReadBase64Key(s, PEncode::kAesKeySetting, k->aesKey) &&
               ReadBase64Key(s, PEncode::kAesIVSetting, k->aesIV);
    if (!k->aesOk)
        k->aesProblem = std::string("PEncode Settings Error: the settings \"") + PEncode::kAesKeySetting +
                        "\" and \"" + PEncode::kAesIVSetting + "\" must be Base64 texts of 32 and 16 bytes";
    return k;
}

// The keys of the current engine's settings, decoded once per settings object.
std::shared_ptr<const Keys> CurrentKeys() {
    static std::mutex mu;
    static std::weak_ptr<base::Dict> source;
    static bool sourceWasNull = false;
    static std::shared_ptr<const Keys> cached;
    engine::Engine* e = engine::Engine::CurrentOrNull();
    base::DictPtr s = e ? e->Settings() : nullptr;
    std::lock_guard lock(mu);
    if (cached && (s ? !sourceWasNull && source.lock() == s : sourceWasNull)) return cached;
    cached = LoadKeys(s);
    source = s;
    sourceWasNull = !s;
    return cached;
}

[[noreturn]] void RaiseLogged(const std::string& msg) {
    PDebug::LogError(msg);
    throw CodecError(msg);
}

std::shared_ptr<const Keys> ScrambleKeys() {
    auto k = CurrentKeys();
    if (!k->scrambleOk) RaiseLogged(k->scrambleProblem);
    return k;
}

std::shared_ptr<const Keys> AesKeys() {
    auto k = CurrentKeys();
    if (!k->aesOk) RaiseLogged(k->aesProblem);
    return k;
}

// ---- scrambler ----

bool HasMarker(std::span<const std::uint8_t> b) {
    return b.size() > kMarkerLength && std::memcmp(b.data(), PEncode::kMarker.data(), kMarkerLength) == 0;
}

// out[i] = in[i] ^ key[i mod 1024]; in and out may be the same buffer.
void Scramble(const std::uint8_t* in, std::uint8_t* out, std::size_t n, const Keys& k) {
    for (std::size_t base = 0; base < n; base += PEncode::kScrambleKeyLength) {
        std::size_t m = std::min(PEncode::kScrambleKeyLength, n - base);
        for (std::size_t j = 0; j < m; ++j) out[base + j] = in[base + j] ^ k.scramble[j];
    }
}

base::BytesPtr EncryptBytes(std::span<const std::uint8_t> src) {
    auto k = ScrambleKeys();
    auto out = std::make_shared<base::Bytes>(kMarkerLength + src.size());
    std::memcpy(out->data(), PEncode::kMarker.data(), kMarkerLength);
    Scramble(src.data(), out->data() + kMarkerLength, src.size(), *k);
    return out;
}

base::BytesPtr DecryptMarked(std::span<const std::uint8_t> src) {
    auto k = ScrambleKeys();
    auto out = std::make_shared<base::Bytes>(src.size() - kMarkerLength);
    Scramble(src.data() + kMarkerLength, out->data(), out->size(), *k);
    return out;
}

using codecfiles::NotNull;

// ---- AES ----

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

base::Bytes AesRun(std::span<const std::uint8_t> in, bool encrypt, const Keys& k) {
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k.aesKey.data(), k.aesIV.data(),
                                  encrypt ? 1 : 0) != 1)
        throw CodecError("AES initialisation failed");
    base::Bytes out(in.size() + 16);
    std::size_t written = 0;
    for (std::size_t off = 0; off < in.size(); off += kCipherSlice) {
        int n = static_cast<int>(std::min(kCipherSlice, in.size() - off));
        int w = 0;
        if (EVP_CipherUpdate(ctx.get(), out.data() + written, &w, in.data() + off, n) != 1)
            throw CodecError("AES transform failed");
        written += static_cast<std::size_t>(w);
    }
    int w = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &w) != 1)
        throw CodecError(
            encrypt ? "AES transform failed"
                    : "The decrypted data does not end in valid padding (wrong key or damaged text).");
    out.resize(written + static_cast<std::size_t>(w));
    return out;
}

std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::int32_t Wrap(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

std::int32_t Quotient(std::int32_t a, std::int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return Wrap(-static_cast<std::int64_t>(a));
    return a / b;
}

std::int32_t Remainder(std::int32_t a, std::int32_t b) {
    if (b == 0) return a;
    if (b == -1) return 0;
    return a % b;
}

int Sign(std::int32_t a, std::int32_t b) {
    return a > b ? 1 : (a < b ? -1 : 0);
}

// ---- digests ----

std::string Hex(const unsigned char* d, std::size_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s(n * 2, '0');
    for (std::size_t i = 0; i < n; ++i) {
        s[2 * i] = kDigits[d[i] >> 4];
        s[2 * i + 1] = kDigits[d[i] & 15];
    }
    return s;
}

std::string Digest(const EVP_MD* md, std::span<const std::uint8_t> data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), out, &len, md, nullptr) != 1) throw CodecError("digest failed");
    return Hex(out, len);
}

std::string DigestFile(const EVP_MD* md, const std::string& path, const char* prefix) {
    try {
        using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
        MdCtx ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1) throw std::runtime_error("digest failed");
        codecfiles::Reader in(path);
        auto buf = std::make_unique_for_overwrite<std::uint8_t[]>(kDigestChunk);
        while (std::size_t n = in.Read(buf.get(), kDigestChunk))
            if (EVP_DigestUpdate(ctx.get(), buf.get(), n) != 1) throw std::runtime_error("digest failed");
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        if (EVP_DigestFinal_ex(ctx.get(), out, &len) != 1) throw std::runtime_error("digest failed");
        return Hex(out, len);
    } catch (const std::exception& ex) {
        throw CodecError(prefix + std::string(ex.what()));
    }
}

}  // namespace

// ---- scrambler ----

bool PEncode::IsEncrypt(const base::BytesPtr& byteArr) {
    return HasMarker(*NotNull(byteArr, "byteArr"));
}

bool PEncode::IsEncrypt(const std::string& filePath) {
    try {
        codecfiles::Reader in(filePath);
        std::uint8_t head[kMarkerLength + 1];
        std::size_t have = 0;
        while (have < sizeof head) {
            std::size_t n = in.Read(head + have, sizeof head - have);
            if (n == 0) break;
            have += n;
        }
        return HasMarker({head, have});
    } catch (const std::exception& ex) {
        PDebug::LogError(std::string("PEncode Encrypt FilePathError:") + ex.what());
        return false;
    }
}

base::BytesPtr PEncode::Encrypt(const base::BytesPtr& srcArr) {
    return EncryptBytes(*NotNull(srcArr, "srcArr"));
}

base::BytesPtr PEncode::Encrypt(const std::string& filePath) {
    try {
        codecfiles::Reader in(filePath);
        return EncryptBytes(in.ReadAll());
    } catch (const std::exception& ex) {
        PDebug::LogError(std::string("PEncode Encrypt FilePathError:") + ex.what());
        return nullptr;
    }
}

base::BytesPtr PEncode::Decrypt(const base::BytesPtr& srcArr) {
    if (!HasMarker(*NotNull(srcArr, "srcArr"))) return srcArr;
    return DecryptMarked(*srcArr);
}

base::BytesPtr PEncode::Decrypt(const std::string& filePath) {
    try {
        codecfiles::Reader in(filePath);
        auto bytes = std::make_shared<base::Bytes>(in.ReadAll());
        if (!HasMarker(*bytes)) return bytes;
        return DecryptMarked(*bytes);
    } catch (const std::exception& ex) {
        PDebug::LogError(std::string("PEncode Decrypt FilePathError:") + ex.what());
        return nullptr;
    }
}

bool PEncode::CompareBypeArr(const base::BytesPtr& src, int srcOffset, const base::BytesPtr& dst,
                             int dstOffset, int count) {
    if (count <= 0) return true;
    NotNull(src, "src");
    NotNull(dst, "dst");
    // Byte by byte: a difference found before an index runs out decides.
    for (int i = 0; i < count; ++i) {
        std::int64_t si = static_cast<std::int64_t>(srcOffset) + i;
        std::int64_t di = static_cast<std::int64_t>(dstOffset) + i;
        if (si < 0 || di < 0 || static_cast<std::uint64_t>(si) >= src->size() ||
            static_cast<std::uint64_t>(di) >= dst->size())
            throw CodecError("CompareBypeArr: the range passes the end of an array.");
        if ((*src)[static_cast<std::size_t>(si)] != (*dst)[static_cast<std::size_t>(di)]) return false;
    }
    return true;
}

// ---- AES ----

std::string PEncode::AesEncrypt(const std::string& plainText) {
    auto k = AesKeys();
    return Base64Encode(AesRun(AsBytes(plainText), true, *k));
}

std::string PEncode::AesDecrypt(const std::string& cipherText) {
    if (cipherText.empty()) {
        PDebug::LogError("PEncode AesDecrypt Error");
        return "";
    }
    auto k = AesKeys();
    base::Bytes plain = AesRun(Base64Decode(cipherText), false, *k);
    return base::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

void PEncode::GenerateAESKeyAndIV(std::string& key, std::string& iv) {
    std::array<std::uint8_t, 32> k{};
    std::array<std::uint8_t, 16> v{};
    if (RAND_bytes(k.data(), static_cast<int>(k.size())) != 1 ||
        RAND_bytes(v.data(), static_cast<int>(v.size())) != 1)
        throw CodecError("the random generator failed");
    key = Base64Encode(k);
    iv = Base64Encode(v);
    OPENSSL_cleanse(k.data(), k.size());
}

std::string PEncode::AesEncryptNum(int number) {
    return AesEncrypt(std::to_string(number));
}

int PEncode::AesDecryptNum(const std::string& cipherText) {
    std::int32_t v = 0;
    return base::TryParseInt32(AesDecrypt(cipherText), v) ? v : 0;
}

std::string PEncode::AesAdd(const std::string& cipherText, int num) {
    return AesEncryptNum(Wrap(static_cast<std::int64_t>(AesDecryptNum(cipherText)) + num));
}
std::string PEncode::AesSub(int num, const std::string& cipherText) {
    return AesEncryptNum(Wrap(static_cast<std::int64_t>(num) - AesDecryptNum(cipherText)));
}
std::string PEncode::AesMul(const std::string& cipherText, int num) {
    return AesEncryptNum(Wrap(static_cast<std::int64_t>(AesDecryptNum(cipherText)) * num));
}
std::string PEncode::AesDiv(int num, const std::string& cipherText) {
    return AesEncryptNum(Quotient(num, AesDecryptNum(cipherText)));
}
std::string PEncode::AesDiv(const std::string& cipherText, int num) {
    return AesEncryptNum(Quotient(AesDecryptNum(cipherText), num));
}
std::string PEncode::AesDivRemainder(int num, const std::string& cipherText) {
    return AesEncryptNum(Remainder(num, AesDecryptNum(cipherText)));
}
std::string PEncode::AesDivRemainder(const std::string& cipherText, int num) {
    return AesEncryptNum(Remainder(AesDecryptNum(cipherText), num));
}
int PEncode::AesCompare(const std::string& cipherText, int num) {
    return Sign(AesDecryptNum(cipherText), num);
}
int PEncode::AesCompare(const std::string& cipherText, const std::string& cipherText1) {
    return Sign(AesDecryptNum(cipherText), AesDecryptNum(cipherText1));
}

// ---- digests and Base64 ----

std::string PEncode::MD5Str(std::string_view source) {
    return Digest(EVP_md5(), AsBytes(source));
}
std::string PEncode::MD5Byte(const base::BytesPtr& dataRaw) {
    return MD5Byte(*NotNull(dataRaw, "dataRaw"));
}
std::string PEncode::MD5Byte(std::span<const std::uint8_t> dataRaw) {
    return Digest(EVP_md5(), dataRaw);
}
std::string PEncode::MD5File(const std::string& filePath) {
    return DigestFile(EVP_md5(), filePath, "MD5File() fail, error:");
}
std::string PEncode::SHA1Str(std::string_view source) {
    return Digest(EVP_sha1(), AsBytes(source));
}
std::string PEncode::SHA1File(const std::string& filePath) {
    return DigestFile(EVP_sha1(), filePath, "SHA1File() fail, error:");
}

std::uint32_t PEncode::XXHashStr(std::string_view source) {
    return XXH32(source.data(), source.size(), 0);
}

std::uint32_t PEncode::XXHashByte(const base::BytesPtr& dataRaw) {
    try {
        return XXHashByte(*NotNull(dataRaw, "dataRaw"));
    } catch (const std::exception& ex) {
        throw CodecError(std::string("XXHashByte() fail, error:") + ex.what());
    }
}

std::uint32_t PEncode::XXHashByte(std::span<const std::uint8_t> dataRaw) {
    return XXH32(dataRaw.data(), dataRaw.size(), 0);
}

std::uint32_t PEncode::XXHashFile(const std::string& filePath) {
    try {
        std::unique_ptr<XXH32_state_t, decltype(&XXH32_freeState)> st(XXH32_createState(), &XXH32_freeState);
        if (!st || XXH32_reset(st.get(), 0) != XXH_OK) throw std::runtime_error("hash state failed");
        codecfiles::Reader in(filePath);
        auto buf = std::make_unique_for_overwrite<std::uint8_t[]>(kDigestChunk);
        while (std::size_t n = in.Read(buf.get(), kDigestChunk))
            if (XXH32_update(st.get(), buf.get(), n) != XXH_OK)
                throw std::runtime_error("hash update failed");
        return XXH32_digest(st.get());
    } catch (const std::exception& ex) {
        throw CodecError(std::string("XXHashFile() fail, error:") + ex.what());
    }
}

std::string PEncode::EncodeBase64(std::string_view value) {
    return Base64Encode(AsBytes(value));
}

std::string PEncode::DecodeBase64(std::string_view value) {
    base::Bytes b = Base64Decode(value);
    return base::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

}  // namespace PModule
