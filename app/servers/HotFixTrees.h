#pragma once

// Published and installed content-update trees for the tests and the demo: manifests with real
// digests, files plain, in bzip2 or scrambled, as a server serves them or a device stores them,
// and signed when a publisher's key is given.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/Value.h"

namespace servers::hotfix {

enum class Form { Plain, Bzip, Scrambled };

struct File {
    File(std::string n, std::string c, Form f = Form::Plain, std::string p = {})
        : name(std::move(n)), content(std::move(c)), form(f), path(std::move(p)) {}
    std::string name;  // the member name, the file's path relative to the root
    std::string content;
    Form form = Form::Plain;
    std::string path;  // the item's "path" when it differs from the name
};

struct Section {
    Section(std::string d, std::vector<File> f, std::string v = {})
        : dir(std::move(d)), files(std::move(f)), version(std::move(v)) {}
    std::string dir;  // as the main manifest lists it
    std::vector<File> files;
    std::string version;  // the tree's version when empty
};

struct Tree {
    Tree(std::string v, std::vector<std::string> b, std::vector<Section> s,
         std::vector<std::string> extra = {})
        : version(std::move(v)),
          basicDir(std::move(b)),
          sections(std::move(s)),
          extraSectionArr(std::move(extra)) {}
    std::string version;
    std::vector<std::string> basicDir;
    std::vector<Section> sections;
    std::vector<std::string> extraSectionArr;  // listed without a section of their own
};

base::BytesPtr B(const std::string& s);
std::string S(const base::BytesPtr& b);
// The file as a device stores it, and as the server serves it. The scrambler's key comes from
// the current engine's settings.
std::string Stored(const File& f);
std::string ServedForm(const File& f);
std::string SectionManifest(const Tree& t, const Section& s);
std::string MainManifest(const Tree& t);
// A publisher's Ed25519 key pair, each key the base64 of its raw 32 bytes: the private one signs,
// the public one goes into the client's setting "hotFixPublicKey".
struct SigningKey {
    std::string privateKey;
    std::string publicKey;
};
SigningKey NewSigningKey();
// Writes "<path>.sig" beside a file: the base64 of the Ed25519 signature of its bytes.
void SignFile(const std::string& path, const std::string& privateKey);
// The tree as a server or the package publishes it (`served`) or as a device holds it. With a
// private key, every manifest and the resource index, the files without a digest of their own,
// are signed.
void WriteTree(const Tree& t, const std::string& root, bool served, const std::string& privateKey = {});
// The configuration text of the update server.
std::string Config(const std::string& clientf, const std::string& client, const std::string& force,
                   const std::string& normal, const std::string& preload);

}  // namespace servers::hotfix
