#include "base/Bind.h"
#include "res/GZipCompress.h"
#include "res/PEncode.h"
#include "res/ZipCompress.h"

namespace PModule {

namespace {

using base::BytesPtr;
using std::string;

// The stream form of CopyTo has no script-facing stream type, so it stays C++ only.
template <class C>
void RegisterCompressor(const char* fullName) {
    base::ClassBuilder<C>(fullName, base::TypeKind::Static)
        .Static("Compress", [](const BytesPtr& b) { return C::Compress(b); })
        .Static("Decompress", [](const BytesPtr& b) { return C::Decompress(b); })
        .Static("Compress", [](const string& s) { return C::Compress(s); })
        .Static("Decompress", [](const string& s) { return C::Decompress(s); })
        .Static("Compress", [](const string& src, const string& des) { return C::Compress(src, des); })
        .Static("Decompress", [](const string& src, const string& des) { return C::Decompress(src, des); });
}

}  // namespace

void RegisterCodecTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    base::ClassBuilder<PEncode>("PModule.PEncode", base::TypeKind::Static)
        .Static("IsEncrypt", [](const BytesPtr& b) { return PEncode::IsEncrypt(b); })
        .Static("IsEncrypt", [](const string& path) { return PEncode::IsEncrypt(path); })
        .Static("Encrypt", [](const BytesPtr& b) { return PEncode::Encrypt(b); })
        .Static("Encrypt", [](const string& path) { return PEncode::Encrypt(path); })
        .Static("Decrypt", [](const BytesPtr& b) { return PEncode::Decrypt(b); })
        .Static("Decrypt", [](const string& path) { return PEncode::Decrypt(path); })
        .Static("CompareBypeArr", &PEncode::CompareBypeArr)
        .Static("AesEncrypt", &PEncode::AesEncrypt)
        .Static("AesDecrypt", &PEncode::AesDecrypt)
        .Static("GenerateAESKeyAndIV", &PEncode::GenerateAESKeyAndIV)
        .Static("AesEncryptNum", &PEncode::AesEncryptNum)
        .Static("AesDecryptNum", &PEncode::AesDecryptNum)
        .Static("AesAdd", &PEncode::AesAdd)
        .Static("AesSub", &PEncode::AesSub)
        .Static("AesMul", &PEncode::AesMul)
        .Static("AesDiv", [](int num, const string& c) { return PEncode::AesDiv(num, c); })
        .Static("AesDiv", [](const string& c, int num) { return PEncode::AesDiv(c, num); })
        .Static("AesDivRemainder", [](int num, const string& c) { return PEncode::AesDivRemainder(num, c); })
        .Static("AesDivRemainder", [](const string& c, int num) { return PEncode::AesDivRemainder(c, num); })
        .Static("AesCompare", [](const string& c, int num) { return PEncode::AesCompare(c, num); })
        .Static("AesCompare", [](const string& c, const string& c1) { return PEncode::AesCompare(c, c1); })
        .Static("MD5Str", [](const string& s) { return PEncode::MD5Str(s); })
        .Static("MD5Byte", [](const BytesPtr& b) { return PEncode::MD5Byte(b); })
        .Static("MD5File", &PEncode::MD5File)
        .Static("SHA1Str", [](const string& s) { return PEncode::SHA1Str(s); })
        .Static("SHA1File", &PEncode::SHA1File)
        .Static("XXHashStr", [](const string& s) { return PEncode::XXHashStr(s); })
        .Static("XXHashByte", [](const BytesPtr& b) { return PEncode::XXHashByte(b); })
        .Static("XXHashFile", &PEncode::XXHashFile)
        .Static("EncodeBase64", [](const string& s) { return PEncode::EncodeBase64(s); })
        .Static("DecodeBase64", [](const string& s) { return PEncode::DecodeBase64(s); });
    RegisterCompressor<ZipCompress>("PModule.ZipCompress");
    RegisterCompressor<GZipCompress>("PModule.GZipCompress");
}

}  // namespace PModule
