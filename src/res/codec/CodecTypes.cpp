#include "base/Bind.h"
#include "res/codec/GZipCompress.h"
#include "res/codec/PEncode.h"
#include "res/codec/ScriptFilePaths.h"
#include "res/codec/ZipCompress.h"

namespace PModule {

namespace {

using base::BytesPtr;
using std::string;

// The stream form of CopyTo has no script-facing stream type, so it stays C++ only.
template <class C>
void RegisterCompressor(const char* fullName) {
    base::ClassBuilder<C>(fullName, base::TypeKind::Static)
        .Static("Compress", [](const BytesPtr& b) { return C::Compress(b); })
        .Params({"bytes"})
        .Static("Decompress", [](const BytesPtr& b) { return C::Decompress(b); })
        .Params({"bytes"})
        .Static("Compress", [](const string& s) { return C::Compress(s); })
        .Params({"inputString"})
        .Static("Decompress", [](const string& s) { return C::Decompress(s); })
        .Params({"inputString"})
        .Static("Compress",
                [](const string& src, const string& des) {
                    return C::Compress(ScriptFilePaths::Read(src), ScriptFilePaths::Write(des));
                })
        .Params({"srcPath", "desPath"})
        .Static("Decompress",
                [](const string& src, const string& des) {
                    return C::Decompress(ScriptFilePaths::Read(src), ScriptFilePaths::Write(des));
                })
        .Params({"srcPath", "desPath"});
}

}  // namespace

void RegisterCodecTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    base::ClassBuilder<PEncode>("PModule.PEncode", base::TypeKind::Static)
        .Static("IsEncrypt", [](const BytesPtr& b) { return PEncode::IsEncrypt(b); })
        .Params({"byteArr"})
        .Static("IsEncrypt",
                [](const string& path) { return PEncode::IsEncrypt(ScriptFilePaths::Read(path)); })
        .Params({"filePath"})
        .Static("Encrypt", [](const BytesPtr& b) { return PEncode::Encrypt(b); })
        .Params({"srcArr"})
        .Static("Encrypt", [](const string& path) { return PEncode::Encrypt(ScriptFilePaths::Read(path)); })
        .Params({"filePath"})
        .Static("Decrypt", [](const BytesPtr& b) { return PEncode::Decrypt(b); })
        .Params({"srcArr"})
        .Static("Decrypt", [](const string& path) { return PEncode::Decrypt(ScriptFilePaths::Read(path)); })
        .Params({"filePath"})
        .Static("CompareBypeArr", &PEncode::CompareBypeArr)
        .Params({"src", "srcOffset", "dst", "dstOffset", "count"})
        .Static("AesEncrypt", &PEncode::AesEncrypt)
        .Params({"plainText"})
        .Static("AesDecrypt", &PEncode::AesDecrypt)
        .Params({"cipherText"})
        .Static("GenerateAESKeyAndIV", &PEncode::GenerateAESKeyAndIV)
        .Params({"key", "iv"})
        .Static("AesEncryptNum", &PEncode::AesEncryptNum)
        .Params({"number"})
        .Static("AesDecryptNum", &PEncode::AesDecryptNum)
        .Params({"cipherText"})
        .Static("AesAdd", &PEncode::AesAdd)
        .Params({"cipherText", "num"})
        .Static("AesSub", &PEncode::AesSub)
        .Params({"num", "cipherText"})
        .Static("AesMul", &PEncode::AesMul)
        .Params({"cipherText", "num"})
        .Static("AesDiv", [](int num, const string& c) { return PEncode::AesDiv(num, c); })
        .Params({"num", "cipherText"})
        .Static("AesDiv", [](const string& c, int num) { return PEncode::AesDiv(c, num); })
        .Params({"cipherText", "num"})
        .Static("AesDivRemainder", [](int num, const string& c) { return PEncode::AesDivRemainder(num, c); })
        .Params({"num", "cipherText"})
        .Static("AesDivRemainder", [](const string& c, int num) { return PEncode::AesDivRemainder(c, num); })
        .Params({"cipherText", "num"})
        .Static("AesCompare", [](const string& c, int num) { return PEncode::AesCompare(c, num); })
        .Params({"cipherText", "num"})
        .Static("AesCompare", [](const string& c, const string& c1) { return PEncode::AesCompare(c, c1); })
        .Params({"cipherText", "cipherText1"})
        .Static("MD5Str", [](const string& s) { return PEncode::MD5Str(s); })
        .Params({"source"})
        .Static("MD5Byte", [](const BytesPtr& b) { return PEncode::MD5Byte(b); })
        .Params({"dataRaw"})
        .Static("MD5File", [](const string& path) { return PEncode::MD5File(ScriptFilePaths::Read(path)); })
        .Params({"filePath"})
        .Static("SHA1Str", [](const string& s) { return PEncode::SHA1Str(s); })
        .Params({"source"})
        .Static("SHA1File", [](const string& path) { return PEncode::SHA1File(ScriptFilePaths::Read(path)); })
        .Params({"filePath"})
        .Static("XXHashStr", [](const string& s) { return PEncode::XXHashStr(s); })
        .Params({"source"})
        .Static("XXHashByte", [](const BytesPtr& b) { return PEncode::XXHashByte(b); })
        .Params({"dataRaw"})
        .Static("XXHashFile",
                [](const string& path) { return PEncode::XXHashFile(ScriptFilePaths::Read(path)); })
        .Params({"filePath"})
        .Static("EncodeBase64", [](const string& s) { return PEncode::EncodeBase64(s); })
        .Params({"value"})
        .Static("DecodeBase64", [](const string& s) { return PEncode::DecodeBase64(s); })
        .Params({"value"});
    RegisterCompressor<ZipCompress>("PModule.ZipCompress");
    RegisterCompressor<GZipCompress>("PModule.GZipCompress");
}

}  // namespace PModule
