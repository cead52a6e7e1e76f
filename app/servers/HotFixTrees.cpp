/*
 * Builds content-update trees on disk together with the JSON manifests that describe them. Each
 * File has two byte forms, Stored() for a device and ServedForm() for a server, and
 * SectionManifest() records digests of both. WriteTree() ties it together: it writes each
 * section's manifest and files, then the resource index and the main manifest, and signs the
 * manifests and the index when given a private key. Failed writes surface as exceptions and leave
 * the files written before them in place.
 */
#include "HotFixTrees.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "core/PDataParse.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Signature.h"
#include "res/codec/Base64.h"
#include "res/codec/PEncode.h"
#include "res/codec/ZipCompress.h"

namespace servers::hotfix {

namespace {

// Drops one leading slash so that a directory listed as "/a/b" joins to the root as "a/b"; an
// empty name stays empty.
std::string Rel(const std::string& dir) {
    return !dir.empty() && dir.front() == '/' ? dir.substr(1) : dir;
}

void Write(const std::string& path, const std::string& text) {
    if (!engine::WriteFileAtomic(path, text)) throw std::runtime_error("cannot write " + path);
}

}  // namespace

base::BytesPtr B(const std::string& s) {
    return base::MakeBytes(base::Bytes(s.begin(), s.end()));
}

std::string S(const base::BytesPtr& b) {
    return std::string(b->begin(), b->end());
}

// Only the scrambled form differs from the content here: a Bzip file is compressed for serving but
// stored unpacked.
std::string Stored(const File& f) {
    return f.form == Form::Scrambled ? S(PModule::PEncode::Encrypt(B(f.content))) : f.content;
}

std::string ServedForm(const File& f) {
    switch (f.form) {
        case Form::Plain:
            return f.content;
        case Form::Bzip:
            return S(PModule::ZipCompress::Compress(B(f.content)));
        case Form::Scrambled:
            // Compression comes first, since scrambled bytes would leave it little to shrink; a
            // reader has to undo the steps in reverse.
            return S(PModule::PEncode::Encrypt(PModule::ZipCompress::Compress(B(f.content))));
    }
    return {};
}

std::string SectionManifest(const Tree& t, const Section& s) {
    auto dic = base::MakeDict();
    for (const File& f : s.files) {
        const std::string stored = Stored(f);
        // A plain file is served exactly as it is stored, so it gets an empty value here instead
        // of a second digest.
        base::Value z =
            f.form == Form::Plain ? base::Value() : base::Value(PModule::PEncode::MD5Str(ServedForm(f)));
        // The digest "mD5" and "size" both describe the stored bytes, so for a scrambled file they
        // are taken after encryption. Only "mD5Z" covers the served bytes.
        dic->Append(f.name,
                    base::Value(base::MakeDict({{"path", f.path.empty() ? f.name : f.path},
                                                {"mD5", PModule::PEncode::MD5Str(stored)},
                                                {"mD5Z", z},
                                                {"size", static_cast<std::int64_t>(stored.size())}})));
    }
    auto m = base::MakeDict({{"engineVersion", "1"},
                             {"version", s.version.empty() ? t.version : s.version},
                             {"hFDic", base::Value(dic)}});
    return PModule::PDataParse::JSONStringify(base::Value(m));
}

std::string MainManifest(const Tree& t) {
    auto basic = base::MakeList();
    for (const auto& d : t.basicDir) basic->push_back(d);
    auto all = base::MakeList();
    // Directories go in as given, leading slash included; WriteTree() strips it only for the path
    // on disk. Extra entries follow the real sections and get no manifest of their own.
    for (const auto& s : t.sections) all->push_back(s.dir);
    for (const auto& d : t.extraSectionArr) all->push_back(d);
    return PModule::PDataParse::JSONStringify(base::Value(base::MakeDict(
        {{"engineVersion", "1"}, {"version", t.version}, {"basicDir", basic}, {"sectionArr", all}})));
}

SigningKey NewSigningKey() {
    base::Bytes seed(engine::kEd25519KeyBytes);
    if (RAND_bytes(seed.data(), static_cast<int>(seed.size())) != 1)
        throw std::runtime_error("no random bytes");
    // The random seed itself is the private key, and the public key is computed from it.
    return {PModule::Base64Encode(seed), PModule::Base64Encode(engine::Ed25519PublicKey(seed))};
}

void SignFile(const std::string& path, const std::string& privateKey) {
    std::string data;
    // The bytes are read back from disk, so the signature covers the file as it was written.
    if (!engine::ReadWholeFile(path, data)) throw std::runtime_error("cannot read " + path);
    const base::Bytes sig =
        engine::Ed25519Sign(PModule::Base64Decode(privateKey),
                            std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    if (sig.empty()) throw std::runtime_error("not an Ed25519 private key");
    Write(path + ".sig", PModule::Base64Encode(sig));
}

void WriteTree(const Tree& t, const std::string& root, bool served, const std::string& privateKey) {
    // Used for files whose digest no manifest lists. Section files go through plain Write(), as
    // their digests stand in the section manifest, which is signed.
    auto unchecked = [&](const std::string& path, const std::string& text) {
        Write(path, text);
        if (!privateKey.empty()) SignFile(path, privateKey);
    };
    for (const Section& s : t.sections) {
        unchecked(root + "/" + Rel(s.dir) + "/AssetManifest.txt", SectionManifest(t, s));
        // The same fallback from path to name as in SectionManifest(), so the listed path and the
        // written one agree.
        for (const File& f : s.files)
            Write(root + "/" + (f.path.empty() ? f.name : f.path), served ? ServedForm(f) : Stored(f));
    }
    // The version is pasted in without JSON escaping, so it must hold no quotes or backslashes:
    // "1.0.3" gives {"v":"1.0.3"}.
    unchecked(root + "/MRes.txt", "{\"v\":\"" + t.version + "\"}");
    unchecked(root + "/AssetManifest.txt", MainManifest(t));
}

// All five arguments are strings, so swapped ones still compile; the order has to match the keys
// below.
std::string Config(const std::string& clientf, const std::string& client, const std::string& force,
                   const std::string& normal, const std::string& preload) {
    return PModule::PDataParse::JSONStringify(base::Value(base::MakeDict({{"version_clientf", clientf},
                                                                          {"version_client", client},
                                                                          {"version_force", force},
                                                                          {"version_normal", normal},
                                                                          {"version_preload", preload}})));
}

}  // namespace servers::hotfix
