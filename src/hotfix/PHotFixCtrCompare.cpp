#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "base/Limits.h"
#include "core/MConfig.h"
#include "core/PDebug.h"
#include "hotfix/HotFixFiles.h"
#include "hotfix/HotFixPath.h"
#include "hotfix/PHotFixCtr.h"
#include "res/files/MTCData.h"
#include "res/files/PFileCtr.h"

namespace PModule {

namespace fs = std::filesystem;
using base::Value;

namespace {

std::vector<std::string> DirList(const Value& v, const char* key) {
    if (!v.IsList()) throw HotFixError(std::string("\"") + key + "\" is not an array");
    std::vector<std::string> out;
    for (const Value& e : *v.AsList()) {
        if (!e.IsString()) throw HotFixError(std::string("\"") + key + "\" holds a value that is not text");
        out.push_back(e.AsString());
    }
    return out;
}

// The entries of `a` that `b` holds (or lacks), in `a`'s order, without repeats.
std::vector<std::string> Pick(const std::vector<std::string>& a, const std::vector<std::string>& b,
                              bool held) {
    const std::set<std::string> in(b.begin(), b.end());
    std::set<std::string> seen;
    std::vector<std::string> out;
    for (const auto& s : a)
        if (in.count(s) == static_cast<std::size_t>(held) && seen.insert(s).second) out.push_back(s);
    return out;
}

base::ListPtr ListOf(const base::DictPtr& rec, const char* key) {
    const Value& v = hotfix::Required(rec, key);
    if (!v.IsList()) throw HotFixError(std::string("\"") + key + "\" is not an array");
    return v.AsList();
}

std::uint64_t ManifestBytes() {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(1, base::GetLimits().hotFixManifestBytes));
}

std::string ManifestOf(const std::string& root, const std::string& rel) {
    return hotfix::Join(hotfix::Join(root, rel), MConfig::MANIFEST_NAME);
}

base::DictPtr DictMember(const base::DictPtr& d, const char* key) {
    const Value* v = d ? d->Find(key) : nullptr;
    return v && v->IsDict() ? v->AsDict() : nullptr;
}

// A path to delete at commit, checked now so that a record never holds one that leaves the root.
const std::string& Removal(const std::string& path) {
    hotfix::RelPath(path);
    return path;
}

// Changed or new files of a section, then the files that left it.
void DiffHFDic(const base::Dict& src, const base::Dict& des, const base::ListPtr& updates,
               const base::ListPtr& removes) {
    for (const auto& entry : src) {
        const Value& v = entry.second;
        if (!v.IsDict()) continue;
        const Value* old = des.Find(entry.first);
        const bool same = old && old->IsDict() &&
                          PHotFixCtr::SameItemField(MHFSecItemKey::path, v.AsDict(), old->AsDict()) &&
                          PHotFixCtr::SameItemField(MHFSecItemKey::mD5, v.AsDict(), old->AsDict()) &&
                          PHotFixCtr::SameItemField(MHFSecItemKey::mD5Z, v.AsDict(), old->AsDict());
        if (!same) updates->push_back(v);
    }
    for (const auto& entry : des)
        if (!src.Contains(entry.first)) removes->push_back(Value(Removal(entry.first)));
}

// The files of a removed directory, then its manifest.
void ListRemovals(const base::Dict& dic, const std::string& pathRelative, const base::ListPtr& removes) {
    for (const auto& entry : dic) {
        const Value& v = entry.second;
        if (!v.IsDict()) continue;
        const Value* path = v.AsDict()->Find(MHFSecItemKey::path);
        if (path && path->IsString()) removes->push_back(Value(Removal(path->AsString())));
    }
    removes->push_back(Value(hotfix::Join(pathRelative, MConfig::MANIFEST_NAME)));
}

}  // namespace

void PHotFixCtr::AddUpdateItem(const std::string& pathRelative, const base::DictPtr& mTCData) {
    ListOf(mTCData, MTCDataKey::updateList)
        ->push_back(Value(MHFSecItem::GetJsonData(pathRelative, std::nullopt, std::nullopt, 0)));
}

bool PHotFixCtr::SameItemField(const std::string& key, const base::DictPtr& src, const base::DictPtr& des) {
    const Value* s = src ? src->Find(key) : nullptr;
    const Value* d = des ? des->Find(key) : nullptr;
    if (!s) return true;
    if (!d) return false;
    const Opt a = s->IsString() ? Opt(s->AsString()) : std::nullopt;
    const Opt b = d->IsString() ? Opt(d->AsString()) : std::nullopt;
    return a == b;
}

engine::Routine PHotFixCtr::HotFixUpdate(std::string srcManifestPath, std::string desManifestPath,
                                         std::string srcRTPath, std::string desRTPath, std::string tCRTPath,
                                         std::function<void(bool, bool)> callback, bool isForce,
                                         bool onlyBasic, Opt sectionRelPath) {
    auto keep = shared_from_this();
    bool needUpdate = false, error = false;
    try {
        const std::string key = sectionRelPath ? hotfix::SectionName(*sectionRelPath) : LevelKey();
        hfProgress->SetHFState(key, static_cast<int>(HF_STATE::VER_CMP));
        FinishBegunApply(desRTPath, tCRTPath);
        base::DictPtr src;
        co_await FetchJson(srcManifestPath, isForce ? 999 : 0, ManifestBytes(),
                           [&src](base::DictPtr d) { src = std::move(d); });
        if (!src) {
            PDebug::LogWarning("HotFixUpdate Error: srcManifestPath {0} not exist", srcManifestPath);
            error = true;
        } else {
            base::DictPtr des;
            std::error_code ec;
            bool goOn = true;
            if (fs::exists(desManifestPath, ec)) {
                des = ReadJsonFile(desManifestPath);
                const int r = VersionCheck(hotfix::TextOrNone(des, MHFMainKey::version),
                                           hotfix::TextOrNone(src, MHFMainKey::version));
                if (r == 1 || r == 3) {
                    PDebug::Log("HotFixUpdate No Need To HotFix, srcManifestPath: {0}, desManifestPath: {1}",
                                srcManifestPath, desManifestPath);
                    goOn = false;
                } else if (r == 0) {
                    PDebug::LogWarning(
                        "HotFixUpdate Error: VersionCheck Error,  srcManifestPath: {0}, desManifestPath: {1}",
                        srcManifestPath, desManifestPath);
                }
            }
            if (!goOn && desRTPath == tCRTPath) {
                // A tree fetched in place whose process stopped after its last manifest landed:
                // its record still holds the removals, which are applied now.
                const std::string books = Books(tCRTPath, desRTPath);
                base::DictPtr rest = ReadJsonFile(hotfix::Join(books, MConfig::TC_NAME));
                const Opt old = rest ? hotfix::TextOrNone(rest, MTCDataKey::versionOld) : std::nullopt;
                rest = rest ? LoadMTCData(books, hotfix::TextOrNone(des, MHFMainKey::version), old) : nullptr;
                if (rest) {
                    PDebug::Log("MTCData is exist, update continue from MTCData.");
                    co_await CommitMTCData(key, rest, srcRTPath, desRTPath, tCRTPath, true,
                                           [&error](bool e) { error = e; });
                }
            }
            if (goOn) {
                needUpdate = true;
                auto onEnd = [&error](bool e) { error = e; };
                if (sectionRelPath)
                    co_await CompareMnfstSection(src, des, srcRTPath, desRTPath, tCRTPath, *sectionRelPath,
                                                 onEnd);
                else
                    co_await CompareMnfstMain(src, des, srcRTPath, desRTPath, tCRTPath, isForce, onlyBasic,
                                              onEnd);
            }
        }
    } catch (const std::exception& e) {
        PDebug::LogWarning("HotFixUpdate Error: {0}", e.what());
        error = true;
    }
    if (needUpdate && error)
        PDebug::LogWarning(
            "HotFixUpdate Error: CompareMnfstMain Error, srcManifestPath: {0}, desManifestPath: {1}",
            srcManifestPath, desManifestPath);
    if (callback) callback(needUpdate, error);
}

engine::Routine PHotFixCtr::CompareMnfstMain(base::DictPtr srcManifest, base::DictPtr desManifest,
                                             std::string srcRTPath, std::string desRTPath,
                                             std::string tCRTPath, bool isForce, bool onlyBasic,
                                             ErrorCb callback) {
    PDebug::Log("CompareMnfstMain start");
    const std::string key = LevelKey();
    const std::string srcVersion = hotfix::RequiredText(srcManifest, MHFMainKey::version);
    const Opt desVersion = hotfix::TextOrNone(desManifest, MHFMainKey::version);
    base::DictPtr rec;
    bool error = false;
    co_await ResumeOrNew(key, srcVersion, desVersion, srcRTPath, desRTPath, tCRTPath, isForce, rec, error);
    if (!rec) {
        if (callback) callback(error);
        co_return;
    }
    const char* listKey = onlyBasic ? MHFMainKey::basicDir : MHFMainKey::sectionArr;
    const std::vector<std::string> srcDirs = DirList(hotfix::Required(srcManifest, listKey), listKey);
    auto onEnd = [&error](bool e) { error = e; };
    const Value* desSections = desManifest ? desManifest->Find(MHFMainKey::sectionArr) : nullptr;
    if (desSections && !desSections->IsNull()) {
        rec->Set(MTCDataKey::versionOld, desVersion ? Value(*desVersion) : Value());
        const Value* desListValue = desManifest->Find(listKey);
        // A damaged local list reads as empty: everything is fetched, nothing removed.
        const std::vector<std::string> desDirs = desListValue && desListValue->IsList()
                                                     ? DirList(*desListValue, listKey)
                                                     : std::vector<std::string>{};
        co_await AddDirs(Pick(srcDirs, desDirs, false), srcRTPath, rec, onEnd);
        if (!error) co_await CompareDirs(Pick(srcDirs, desDirs, true), srcRTPath, desRTPath, rec, onEnd);
        if (!error) co_await DelDirs(Pick(desDirs, srcDirs, false), desRTPath, rec);
    } else {
        co_await AddDirs(srcDirs, srcRTPath, rec, onEnd);
    }
    if (error) {
        if (callback) callback(true);
        co_return;
    }
    AddUpdateItem(MConfig::MRES_NAME, rec);
    AddUpdateItem(MConfig::MANIFEST_NAME, rec);
    SaveMTCData(rec, Books(tCRTPath, desRTPath), true);
    co_await CommitMTCData(key, rec, srcRTPath, desRTPath, tCRTPath, isForce, onEnd);
    if (callback) callback(error);
}

engine::Routine PHotFixCtr::CompareMnfstSection(base::DictPtr srcManifest, base::DictPtr desManifest,
                                                std::string srcRTPath, std::string desRTPath,
                                                std::string tCRTPath, std::string sectionRelPath,
                                                ErrorCb callback) {
    PDebug::Log("CompareMnfstSection start");
    const std::string key = hotfix::SectionName(sectionRelPath);
    const std::string srcVersion = hotfix::RequiredText(srcManifest, MHFSectionKey::version);
    const Opt desVersion = hotfix::TextOrNone(desManifest, MHFSectionKey::version);
    base::DictPtr rec;
    bool error = false;
    co_await ResumeOrNew(key, srcVersion, desVersion, srcRTPath, desRTPath, tCRTPath, true, rec, error);
    if (!rec) {
        if (callback) callback(error);
        co_return;
    }
    auto onEnd = [&error](bool e) { error = e; };
    if (desManifest && desManifest->Contains(MHFSectionKey::hFDic)) {
        rec->Set(MTCDataKey::versionOld, desVersion ? Value(*desVersion) : Value());
        co_await CompareSectionDir(srcRTPath, desRTPath, sectionRelPath, rec, onEnd);
    } else {
        co_await CopyAllFiles2Des(srcRTPath, sectionRelPath, DictMember(srcManifest, MHFSectionKey::hFDic),
                                  rec, onEnd);
        if (error) PDebug::LogWarning("CompareMnfstSection Error: Path {0}.", sectionRelPath);
    }
    if (error) {
        if (callback) callback(true);
        co_return;
    }
    SaveMTCData(rec, Books(tCRTPath, desRTPath), true);
    co_await CommitMTCData(key, rec, srcRTPath, desRTPath, tCRTPath, true, onEnd);
    if (callback) callback(error);
}

engine::Routine PHotFixCtr::ResumeOrNew(std::string key, std::string srcVersion, Opt desVersion,
                                        std::string srcRTPath, std::string desRTPath, std::string tCRTPath,
                                        bool isForce, base::DictPtr& rec, bool& error) {
    base::DictPtr resumed;
    co_await ContinueMTCData(key, srcVersion, desVersion, srcRTPath, desRTPath, tCRTPath, isForce,
                             [&](base::DictPtr r, bool e) {
                                 resumed = std::move(r);
                                 error = e;
                             });
    if (resumed) {
        rec = nullptr;
        co_return;
    }
    hfProgress->SetHFState(key, static_cast<int>(HF_STATE::TCFILE_CREATE));
    rec = MTCData::GetJsonData(srcVersion, std::nullopt);
}

engine::Routine PHotFixCtr::ContinueMTCData(std::string progressKey, Opt srcVersion, Opt desVersion,
                                            std::string srcRTPath, std::string desRTPath,
                                            std::string tCRTPath, bool isForce,
                                            std::function<void(base::DictPtr, bool)> callback) {
    base::DictPtr rec = LoadMTCData(Books(tCRTPath, desRTPath), srcVersion, desVersion);
    if (!rec) {
        if (callback) callback(nullptr, false);
        co_return;
    }
    PDebug::Log("MTCData is exist, update continue from MTCData.");
    bool error = false;
    co_await CommitMTCData(progressKey, rec, srcRTPath, desRTPath, tCRTPath, isForce,
                           [&error](bool e) { error = e; });
    if (callback) callback(rec, error);
}

engine::Routine PHotFixCtr::AddDirs(std::vector<std::string> dirs, std::string srcRTPath,
                                    base::DictPtr mTCData, ErrorCb callback) {
    for (const std::string& dir : dirs) {
        const std::string rel = PFileCtr::DirSepCharFirst(dir, false);
        bool error = false;
        co_await CopyAllFiles2Des(srcRTPath, rel, nullptr, mTCData, [&error](bool e) { error = e; });
        if (error) {
            PDebug::LogWarning("AddDirs Error: Basic Directory {0} Is Not Exist.",
                               hotfix::Join(srcRTPath, rel));
            if (callback) callback(true);
            co_return;
        }
    }
    if (callback) callback(false);
}

engine::Routine PHotFixCtr::CompareDirs(std::vector<std::string> dirs, std::string srcRTPath,
                                        std::string desRTPath, base::DictPtr mTCData, ErrorCb callback) {
    for (const std::string& dir : dirs) {
        bool error = false;
        co_await CompareSectionDir(srcRTPath, desRTPath, PFileCtr::DirSepCharFirst(dir, false), mTCData,
                                   [&error](bool e) { error = e; });
        if (error) {
            if (callback) callback(true);
            co_return;
        }
    }
    if (callback) callback(false);
}

engine::Routine PHotFixCtr::DelDirs(std::vector<std::string> dirs, std::string desRTPath,
                                    base::DictPtr mTCData) {
    for (const std::string& dir : dirs) {
        const std::string rel = PFileCtr::DirSepCharFirst(dir, false);
        // Checked before anything is read: an entry naming the root or leaving it ends the comparison.
        const std::string folder = hotfix::JoinLocal(desRTPath, rel, true);
        bool found = true;
        co_await DelDir(desRTPath, rel, mTCData, [&found](bool f, Opt) { found = f; });
        if (!found) hotfix::RemoveTree(folder);
    }
}

engine::Routine PHotFixCtr::CompareSectionDir(std::string srcRTPath, std::string desRTPath,
                                              std::string pathRelative, base::DictPtr mTCData,
                                              ErrorCb callback) {
    const std::string rel = hotfix::RelPath(pathRelative, true);
    base::DictPtr src;
    co_await FetchJson(ManifestOf(srcRTPath, rel), 0, ManifestBytes(),
                       [&src](base::DictPtr d) { src = std::move(d); });
    if (!src) {
        if (callback) callback(true);
        co_return;
    }
    base::DictPtr srcHFDic = DictMember(src, MHFSectionKey::hFDic);
    const std::string desFolder = hotfix::JoinLocal(desRTPath, rel, true);
    const std::string desManifestPath = hotfix::Join(desFolder, MConfig::MANIFEST_NAME);
    bool error = false;
    auto onEnd = [&error](bool e) { error = e; };
    std::error_code ec;
    bool whole = true;
    if (fs::exists(desManifestPath, ec)) {
        base::DictPtr des = ReadJsonFile(desManifestPath);
        if (des) {
            const int r = VersionCheck(hotfix::TextOrNone(des, MHFSectionKey::version),
                                       hotfix::TextOrNone(src, MHFSectionKey::version));
            if (r == 1 || r == 3) {
                if (callback) callback(false);
                co_return;
            }
            if (r == 2) {
                whole = false;
                co_await CompareHFDic(srcHFDic, DictMember(des, MHFSectionKey::hFDic), srcRTPath, rel,
                                      mTCData, onEnd);
            }
        }
        if (whole) hotfix::RemoveTree(desFolder);
    }
    if (whole) co_await CopyAllFiles2Des(srcRTPath, rel, srcHFDic, mTCData, onEnd);
    if (callback) callback(error);
}

engine::Routine PHotFixCtr::CompareHFDic(base::DictPtr srcHFDic, base::DictPtr desHFDic,
                                         std::string srcRTPath, std::string pathRelative,
                                         base::DictPtr mTCData, ErrorCb callback) {
    if (!srcHFDic) {
        if (callback) callback(false);
        co_return;
    }
    if (!desHFDic) {
        bool error = false;
        co_await CopyAllFiles2Des(srcRTPath, pathRelative, srcHFDic, mTCData,
                                  [&error](bool e) { error = e; });
        if (callback) callback(error);
        co_return;
    }
    DiffHFDic(*srcHFDic, *desHFDic, ListOf(mTCData, MTCDataKey::updateList),
              ListOf(mTCData, MTCDataKey::removeList));
    AddUpdateItem(hotfix::Join(pathRelative, MConfig::MANIFEST_NAME), mTCData);
    if (callback) callback(false);
}

engine::Routine PHotFixCtr::CopyAllFiles2Des(std::string srcRTPath, std::string pathRelative,
                                             base::DictPtr srcHFDic, base::DictPtr mTCData,
                                             ErrorCb callback) {
    if (!srcHFDic) {
        const std::string url = ManifestOf(srcRTPath, hotfix::RelPath(pathRelative, true));
        base::DictPtr src;
        co_await FetchJson(url, 0, ManifestBytes(), [&src](base::DictPtr d) { src = std::move(d); });
        if (!src) {
            PDebug::LogWarning("CopyAllFiles2Des Error: {0} Don't Exist", url);
            if (callback) callback(true);
            co_return;
        }
        srcHFDic = DictMember(src, MHFSectionKey::hFDic);
        if (!srcHFDic) {
            PDebug::LogWarning("CopyAllFiles2Des Error: No srcHFDic {0} Exist",
                               hotfix::Join(srcRTPath, pathRelative));
            if (callback) callback(true);
            co_return;
        }
    }
    base::ListPtr updates = ListOf(mTCData, MTCDataKey::updateList);
    for (const auto& [name, v] : *srcHFDic) {
        if (!v.IsDict()) {
            PDebug::LogWarning("CopyAllFiles2Des Error: the file item {0} of {1} is not an object", name,
                               pathRelative);
            if (callback) callback(true);
            co_return;
        }
        updates->push_back(v);
    }
    AddUpdateItem(hotfix::Join(pathRelative, MConfig::MANIFEST_NAME), mTCData);
    if (callback) callback(false);
}

engine::Routine PHotFixCtr::DelDir(std::string desRTPath, std::string pathRelative, base::DictPtr mTCData,
                                   std::function<void(bool, Opt)> callback) {
    const std::string url = ManifestOf(desRTPath, pathRelative);
    base::DictPtr des;
    co_await FetchJson(url, 0, ManifestBytes(), [&des](base::DictPtr d) { des = std::move(d); });
    if (!des) {
        PDebug::LogWarning("DelDir Error: {0} Don't Exist", url);
        if (callback) callback(false, pathRelative);
        co_return;
    }
    base::DictPtr dic = DictMember(des, MHFSectionKey::hFDic);
    if (!dic) {
        PDebug::LogWarning("DelDir Error: No srcHFDic {0} Exist", hotfix::Join(desRTPath, pathRelative));
        if (callback) callback(false, pathRelative);
        co_return;
    }
    ListRemovals(*dic, pathRelative, ListOf(mTCData, MTCDataKey::removeList));
    if (callback) callback(true, std::nullopt);
}

}  // namespace PModule
