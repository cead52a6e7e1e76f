#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/Value.h"
#include "res/codec/CodecError.h"

namespace PModule {

// Static codecs: the content scrambler, AES texts and integers kept only in encrypted form, MD5,
// SHA-1 and xxHash32 digests, Base64 of UTF-8 text. Safe to call from any thread.
//
// The keys come from the deployment settings (engine::Engine::Current().Settings()), read once
// per settings object and never logged:
//   "scrambleKey": the repeating scramble key, a text of exactly 1024 printable ASCII characters
//                  (one byte each, as they stand);
//   "aesKey":      Base64 of the 32-byte AES-256 key;
//   "aesIV":       Base64 of the 16-byte initialisation vector.
// An operation that needs a missing or malformed key logs "PEncode Settings Error: ..." (a byte
// or text operation then raises CodecError, a file operation returns null or false).
//
// Byte-array and text operations raise CodecError (a null array, bad Base64, a failed padding
// check); file operations of the scrambler log and return null or false; file digests raise
// CodecError with their "...File() fail, error:" message.
class PEncode {
public:
    PEncode() = delete;

    static constexpr std::string_view kMarker = "%d^z%u";
    static constexpr std::size_t kScrambleKeyLength = 1024;
    static constexpr const char* kScrambleKeySetting = "scrambleKey";
    static constexpr const char* kAesKeySetting = "aesKey";
    static constexpr const char* kAesIVSetting = "aesIV";

    // ---- scrambler ----
    static bool IsEncrypt(const base::BytesPtr& byteArr);
    static bool IsEncrypt(const std::string& filePath);
    // A new array: the marker, then the scrambled bytes. `srcArr` is left as it was.
    static base::BytesPtr Encrypt(const base::BytesPtr& srcArr);
    static base::BytesPtr Encrypt(const std::string& filePath);
    // Scrambled data: a new, unscrambled array without the marker. Anything else: `srcArr` itself.
    static base::BytesPtr Decrypt(const base::BytesPtr& srcArr);
    static base::BytesPtr Decrypt(const std::string& filePath);
    static bool CompareBypeArr(const base::BytesPtr& src, int srcOffset, const base::BytesPtr& dst,
                               int dstOffset, int count);

    // ---- AES texts and encrypted integers ----
    static std::string AesEncrypt(const std::string& plainText);
    static std::string AesDecrypt(const std::string& cipherText);
    static void GenerateAESKeyAndIV(std::string& key, std::string& iv);
    static std::string AesEncryptNum(int number);
    static int AesDecryptNum(const std::string& cipherText);
    static std::string AesAdd(const std::string& cipherText, int num);
    static std::string AesSub(int num, const std::string& cipherText);
    static std::string AesMul(const std::string& cipherText, int num);
    static std::string AesDiv(int num, const std::string& cipherText);
    static std::string AesDiv(const std::string& cipherText, int num);
    static std::string AesDivRemainder(int num, const std::string& cipherText);
    static std::string AesDivRemainder(const std::string& cipherText, int num);
    static int AesCompare(const std::string& cipherText, int num);
    static int AesCompare(const std::string& cipherText, const std::string& cipherText1);

    // ---- digests (lowercase hex) and Base64 ----
    // The text forms take any bytes; for C++ callers they are also the SHA-1 of a byte buffer.
    static std::string MD5Str(std::string_view source);
    static std::string MD5Byte(const base::BytesPtr& dataRaw);
    static std::string MD5Byte(std::span<const std::uint8_t> dataRaw);
    // Streams the file in 1 MB chunks.
    static std::string MD5File(const std::string& filePath);
    static std::string SHA1Str(std::string_view source);
    static std::string SHA1File(const std::string& filePath);
    static std::uint32_t XXHashStr(std::string_view source);
    static std::uint32_t XXHashByte(const base::BytesPtr& dataRaw);
    static std::uint32_t XXHashByte(std::span<const std::uint8_t> dataRaw);
    static std::uint32_t XXHashFile(const std::string& filePath);
    static std::string EncodeBase64(std::string_view value);
    // Ill-formed UTF-8 in the decoded bytes reads as U+FFFD.
    static std::string DecodeBase64(std::string_view value);
};

// Registers PEncode, ZipCompress and GZipCompress with the type registry.
void RegisterCodecTypes();

}  // namespace PModule
