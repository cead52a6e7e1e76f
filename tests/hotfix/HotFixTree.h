#pragma once

// Published and installed content trees for the update tests, with real digests, bzip2 and the
// scrambler.

#include <string>
#include <utility>
#include <vector>

#include "base/Value.h"
#include "core/PDataParse.h"
#include "res/PEncode.h"
#include "res/ZipCompress.h"
#include "support/World.h"

namespace hftest {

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

inline base::BytesPtr B(const std::string& s) {
    return base::MakeBytes(base::Bytes(s.begin(), s.end()));
}
inline std::string S(const base::BytesPtr& b) {
    return std::string(b->begin(), b->end());
}

// The file as the destination stores it.
inline std::string Stored(const File& f) {
    return f.form == Form::Scrambled ? S(PModule::PEncode::Encrypt(B(f.content))) : f.content;
}
// The file as the server serves it.
inline std::string ServedForm(const File& f) {
    switch (f.form) {
        case Form::Plain:
            return f.content;
        case Form::Bzip:
            return S(PModule::ZipCompress::Compress(B(f.content)));
        case Form::Scrambled:
            return S(PModule::PEncode::Encrypt(PModule::ZipCompress::Compress(B(f.content))));
    }
    return {};
}

inline std::string Rel(const std::string& dir) {
    return !dir.empty() && dir.front() == '/' ? dir.substr(1) : dir;
}

inline std::string SectionManifest(const Tree& t, const Section& s) {
    auto dic = base::MakeDict();
    for (const File& f : s.files) {
        const std::string stored = Stored(f);
        base::Value z =
            f.form == Form::Plain ? base::Value() : base::Value(PModule::PEncode::MD5Str(ServedForm(f)));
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

inline std::string MainManifest(const Tree& t) {
    auto basic = base::MakeList();
    for (const auto& d : t.basicDir) basic->push_back(d);
    auto all = base::MakeList();
    for (const auto& s : t.sections) all->push_back(s.dir);
    for (const auto& d : t.extraSectionArr) all->push_back(d);
    return PModule::PDataParse::JSONStringify(base::Value(base::MakeDict(
        {{"engineVersion", "1"}, {"version", t.version}, {"basicDir", basic}, {"sectionArr", all}})));
}

// The tree as a server or the package publishes it (`served`) or as a destination holds it.
inline void WriteTree(const Tree& t, const std::string& root, bool served) {
    for (const Section& s : t.sections) {
        test::WriteFile(root + "/" + Rel(s.dir) + "/AssetManifest.txt", SectionManifest(t, s));
        for (const File& f : s.files)
            test::WriteFile(root + "/" + (f.path.empty() ? f.name : f.path),
                            served ? ServedForm(f) : Stored(f));
    }
    test::WriteFile(root + "/MRes.txt", "{\"v\":\"" + t.version + "\"}");
    test::WriteFile(root + "/AssetManifest.txt", MainManifest(t));
}

// The paths of a list in a task record.
inline std::vector<std::string> Paths(const base::DictPtr& rec, const char* key) {
    std::vector<std::string> out;
    for (const base::Value& v : *rec->Get(key).AsList())
        out.push_back(v.IsDict() ? v.AsDict()->Get("path").AsString() : v.AsString());
    return out;
}

}  // namespace hftest
