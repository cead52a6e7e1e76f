/*
 * Exposes the update controller, its manifest records and its progress records to scripts through
 * the binding layer. RegisterHotFixCtrTypes runs three registrars in turn: manifest types,
 * progress types, then the controller. Lambdas that create a routine return it wrapped by Obj and
 * do not start it. Root paths given by scripts pass through Src, Dst or ScriptPaths::Read on the
 * way to the controller, depending on whether they are read or written. The inner steps of the
 * flows are registered first, each hidden right after it is added, and the methods registered
 * after them stay public.
 */
#include "base/Bind.h"
#include "core/PNodeScheduleBdl.h"
#include "core/PSlt.h"
#include "engine/web/WebRequest.h"
#include "hotfix/PHotFixCtr.h"
#include "res/files/ScriptPaths.h"

namespace PModule {

namespace {

using base::Value;

// Makes a getter for a constant text. The lambda keeps only the pointer and builds a new string at
// each read, so k must point to storage that lasts as long as the registration, as a string
// constant does.
auto TextKey(const char* k) {
    return [k] { return std::string(k); };
}

// Registers manifest types in two groups: the classes ending in Key give the field names as text,
// and the record classes give the fields themselves. A field added to a record usually needs its
// entry in both groups.
void RegisterManifestTypes() {
    base::ClassBuilder<MHFMainKey>("PModule.MHFMainKey", base::TypeKind::Static)
        .NoFactory()
        .StaticProperty("engineVersion", TextKey(MHFMainKey::engineVersion))
        .StaticProperty("version", TextKey(MHFMainKey::version))
        .StaticProperty("basicDir", TextKey(MHFMainKey::basicDir))
        .StaticProperty("sectionArr", TextKey(MHFMainKey::sectionArr));
    // Names the fields of one section's manifest; they match the three members registered on
    // MHFSection below.
    base::ClassBuilder<MHFSectionKey>("PModule.MHFSectionKey", base::TypeKind::Static)
        .NoFactory()
        .StaticProperty("engineVersion", TextKey(MHFSectionKey::engineVersion))
        .StaticProperty("version", TextKey(MHFSectionKey::version))
        .StaticProperty("hFDic", TextKey(MHFSectionKey::hFDic));
    // The four names here match the four fields of MHFSecItem and the arguments of its New, in the
    // same order.
    base::ClassBuilder<MHFSecItemKey>("PModule.MHFSecItemKey", base::TypeKind::Static)
        .NoFactory()
        .StaticProperty("path", TextKey(MHFSecItemKey::path))
        .StaticProperty("mD5", TextKey(MHFSecItemKey::mD5))
        .StaticProperty("mD5Z", TextKey(MHFSecItemKey::mD5Z))
        .StaticProperty("size", TextKey(MHFSecItemKey::size));

    base::ClassBuilder<MHFMain>("PModule.MHFMain", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("engineVersion", &MHFMain::engineVersion)
        .Field("version", &MHFMain::version)
        .Field("basicDir", &MHFMain::basicDir)
        .Field("sectionArr", &MHFMain::sectionArr);
    // Both hashes are optional, so an item can be made without them, while path and size must be
    // given. New returns a shared item; GetJsonData takes the same four values directly, so a
    // script needs no item to call it. The size is 64 bits wide.
    base::ClassBuilder<MHFSecItem>("PModule.MHFSecItem", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("path", &MHFSecItem::path)
        .Field("mD5", &MHFSecItem::mD5)
        .Field("mD5Z", &MHFSecItem::mD5Z)
        .Field("size", &MHFSecItem::size)
        .Static("New", [](std::string path, std::optional<std::string> mD5, std::optional<std::string> mD5Z,
                          std::int64_t size) { return std::make_shared<MHFSecItem>(path, mD5, mD5Z, size); })
        .Params({"path", "mD5", "mD5Z", "size"})
        .Static("GetJsonData",
                [](std::string path, std::optional<std::string> mD5, std::optional<std::string> mD5Z,
                   std::int64_t size) { return MHFSecItem::GetJsonData(path, mD5, mD5Z, size); })
        .Params({"path", "mD5", "mD5Z", "size"});
    // hFDic is a computed property here, unlike the plain fields next to it, and it has no setter.
    base::ClassBuilder<MHFSection>("PModule.MHFSection", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("engineVersion", &MHFSection::engineVersion)
        .Field("version", &MHFSection::version)
        .Property("hFDic", [](MHFSection& s) {
            // Builds a new dictionary at each read, with one entry per file in the order of the
            // section's own container. Adding or removing keys in the result does not change the
            // section, and a script that loops over it should read it once and keep it.
            auto d = base::MakeDict();
            for (const auto& [name, item] : s.hFDic) d->Append(name, Value(item));
            return d;
        });
}

void RegisterProgressTypes() {
    // The numbers matter to scripts as well as the names, because SetHFLevel on a progress item
    // takes a plain int: 3 stands for FORCE, for example. They must stay equal to the values of
    // the C++ enum.
    base::RegisterEnum<HF_LEVEL>("PModule.HF_LEVEL", {{"NONE", 0},
                                                      {"PRELOAD", 1},
                                                      {"NORMAL", 2},
                                                      {"FORCE", 3},
                                                      {"STORE", 4},
                                                      {"EXTRACT", 5},
                                                      {"SECTION", 6}});
    // Numbering starts at 1 here, unlike HF_LEVEL, so 0 has no name among the states. SetHFState
    // on a progress item takes these numbers as plain ints.
    base::RegisterEnum<HF_STATE>("PModule.HF_STATE", {{"HF_START", 1},
                                                      {"VER_CMP", 2},
                                                      {"TCFILE_CREATE", 3},
                                                      {"HF_GETFILES", 4},
                                                      {"HF_PATCH", 5},
                                                      {"TCFILE_RMVFILES", 6},
                                                      {"HF_END", 7}});
    // The names cover the key and the four counters of a progress item; its level and stage have
    // no entry here.
    base::ClassBuilder<MHFProItemKey>("PModule.MHFProItemKey", base::TypeKind::Static)
        .NoFactory()
        .StaticProperty("progressKey", TextKey(MHFProItemKey::progressKey))
        .StaticProperty("curNum", TextKey(MHFProItemKey::curNum))
        .StaticProperty("totalNum", TextKey(MHFProItemKey::totalNum))
        .StaticProperty("curSize", TextKey(MHFProItemKey::curSize))
        .StaticProperty("totalSize", TextKey(MHFProItemKey::totalSize));
    using I = MHFProItem;
    // An item is made from its key alone; the counters, level and stage are reached afterwards
    // through fields or methods. Counts are passed as int and sizes as 64-bit values, so a byte
    // size must go to updateCurSize and not to updateCurNum.
    base::ClassBuilder<MHFProItem>("PModule.MHFProItem", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("progressKey", &I::progressKey)
        .Field("curNum", &I::curNum)
        .Field("totalNum", &I::totalNum)
        .Field("curSize", &I::curSize)
        .Field("totalSize", &I::totalSize)
        .Field("hotFixLevel", &I::hotFixLevel)
        .Field("hotFixStage", &I::hotFixStage)
        .Static("New", [](std::string key) { return std::make_shared<I>(key); })
        .Params({"progressKey"})
        .Method("updateCurNum", [](I& i, int num) { i.updateCurNum(num); })
        .Params({"num"})
        .Method("updateCurSize", [](I& i, std::int64_t size) { i.updateCurSize(size); })
        .Params({"size"})
        .Method("SetHFLevel", [](I& i, int level) { i.SetHFLevel(level); })
        .Params({"hotFixLevel"})
        .Method("SetHFState", [](I& i, int stage) { i.SetHFState(stage); })
        .Params({"hotFixStage"});
    using P = MHFProgress;
    // Each method here takes the progress key first, whereas the methods of MHFProItem act on the
    // item they are called on. UpdateCurNumSize takes the count before the size, in the same order
    // as InitTotalNumSize.
    base::ClassBuilder<MHFProgress>("PModule.MHFProgress", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("progressDic", &P::progressDic)
        .Method("GetMHFProItem", &P::GetMHFProItem)
        .Params({"progressKey", "ifNullCreateNew"})
        .Method("SetHFLevel", &P::SetHFLevel)
        .Params({"progressKey", "hotFixLevel"})
        .Method("SetHFState", &P::SetHFState)
        .Params({"progressKey", "hotFixStage"})
        .Method("InitTotalNumSize", &P::InitTotalNumSize)
        .Params({"progressKey", "totalNum", "totalSize"})
        .Method("UpdateCurNumSize", &P::UpdateCurNumSize)
        .Params({"progressKey", "num", "size"});
}

// Moves the routine into a shared object that the script receives. It is not handed to a routine
// controller here, so making the call and running the routine are separate steps for the caller.
std::shared_ptr<PRoutineObj> Obj(engine::Routine r) {
    return std::make_shared<PRoutineObj>(std::move(r));
}

using D = base::DictPtr;
using Dirs = std::vector<std::string>;
using S = std::string;

// Paths and addresses from scripts: what is read stays in the folders scripts may read (or is
// remote), what is written in the folders they may write.
const std::string& Src(const std::string& path) {
    // For roots that are read. Do not use it for a destination, since it also lets remote
    // addresses through.
    return engine::ScriptAddress(path);
}
const std::string& Dst(const std::string& path) {
    // For roots that are written or deleted from. A path that a step both reads and writes belongs
    // here too.
    return ScriptPaths::Write(path);
}

// The steps of the comparison, the download and the decisions.
template <class B, class P>
void RegisterSteps(B& b, const P& privateLast) {
    using C = PHotFixCtr;
    using ErrCb = C::ErrorCb;
    // SaveMTCData is static, so the instance is ignored. The record file is written, hence Dst.
    b.Method("SaveMTCData", [](C&, D rec, S path, bool recount) {
         C::SaveMTCData(rec, Dst(path), recount);
     }).Params({"mTCData", "tCRTPath", "recount"});
    // Marks the newest entry of the method list, so it must directly follow its own Method call.
    // With two Method calls before it, the first would stay public.
    privateLast();
    // The record is read from this machine, so its path goes through ScriptPaths::Read and not
    // through Src. Both versions are optional and may be left out by the script.
    b.Method("LoadMTCData", [](C&, S path, C::Opt n, C::Opt o) {
         return C::LoadMTCData(ScriptPaths::Read(path), n, o);
     }).Params({"tCRTPath", "versionNew", "versionOld"});
    privateLast();
    // The callback takes two flags, unlike the single flag of IsPreloadResNeedUpdate below.
    b.Method("CheckHotFixCfg", [](C& c, std::function<void(bool, bool)> cb, D cfg, bool force) {
         return Obj(c.CheckHotFixCfg(cb, cfg, force));
     }).Params({"callback", "cfgData", "forceFlag"});
    privateLast();
    b.Method("IsPreloadResNeedUpdate", [](C& c, S path, C::BoolCb cb) {
         return Obj(c.IsPreloadResNeedUpdate(ScriptPaths::Read(path), cb));
     }).Params({"tCRTPath", "callback"});
    privateLast();
    // Bound directly, as its one argument is a section's name and there is no root path to
    // resolve.
    b.Method("IsSectionNewest", &C::IsSectionNewest).Params({"dirName"});
    privateLast();
    // The source manifest and source root are read, so they use Src; the destination manifest, the
    // destination root and the task record are written, so they use Dst. All five are resolved
    // during the call itself, before the routine runs. The section path is optional.
    b.Method("HotFixUpdate",
             [](C& c, S src, S des, S srcRT, S desRT, S tcRT, std::function<void(bool, bool)> cb, bool force,
                bool onlyBasic, C::Opt section) {
                 return Obj(c.HotFixUpdate(Src(src), Dst(des), Src(srcRT), Dst(desRT), Dst(tcRT), cb, force,
                                           onlyBasic, section));
             })
        .Params({"srcManifestPath", "desManifestPath", "srcRTPath", "desRTPath", "tCRTPath", "callback",
                 "isForce", "onlyBasic", "sectionRelPath"});
    privateLast();
    // Both manifests arrive here as loaded dictionaries, so only the three root paths are left to
    // resolve.
    b.Method("CompareMnfstMain",
             [](C& c, D src, D des, S srcRT, S desRT, S tcRT, bool force, bool onlyBasic, ErrCb cb) {
                 return Obj(
                     c.CompareMnfstMain(src, des, Src(srcRT), Dst(desRT), Dst(tcRT), force, onlyBasic, cb));
             })
        .Params({"srcManifest", "desManifest", "srcRTPath", "desRTPath", "tCRTPath", "isForce", "onlyBasic",
                 "callback"});
    privateLast();
    // The section path is relative to the source and destination roots alike, so it is passed on
    // as it is and only the roots are resolved.
    b.Method("CompareMnfstSection",
             [](C& c, D src, D des, S srcRT, S desRT, S tcRT, S rel, ErrCb cb) {
                 return Obj(c.CompareMnfstSection(src, des, Src(srcRT), Dst(desRT), Dst(tcRT), rel, cb));
             })
        .Params({"srcManifest", "desManifest", "srcRTPath", "desRTPath", "tCRTPath", "sectionRelPath",
                 "callback"});
    privateLast();
    // The versions are optional. The callback receives a record along with its flag, so the caller
    // can go on with that dictionary.
    b.Method("ContinueMTCData",
             [](C& c, S key, C::Opt sv, C::Opt dv, S srcRT, S desRT, S tcRT, bool force,
                std::function<void(D, bool)> cb) {
                 return Obj(c.ContinueMTCData(key, sv, dv, Src(srcRT), Dst(desRT), Dst(tcRT), force, cb));
             })
        .Params({"progressKey", "srcVersion", "desVersion", "srcRTPath", "desRTPath", "tCRTPath", "isForce",
                 "callback"});
    privateLast();
    // Adding needs only the source root. The record is a shared pointer to a dictionary, so steps
    // given the same record work on one and the same object.
    b.Method("AddDirs", [](C& c, Dirs d, S srcRT, D rec, ErrCb cb) {
         return Obj(c.AddDirs(d, Src(srcRT), rec, cb));
     }).Params({"dirs", "srcRTPath", "mTCData", "callback"});
    privateLast();
    // Comparing needs both sides, so the source root goes through Src and the destination root
    // through Dst.
    b.Method("CompareDirs", [](C& c, Dirs d, S srcRT, S desRT, D rec, ErrCb cb) {
         return Obj(c.CompareDirs(d, Src(srcRT), Dst(desRT), rec, cb));
     }).Params({"dirs", "srcRTPath", "desRTPath", "mTCData", "callback"});
    privateLast();
    // The counterpart of AddDirs: it takes only the destination root, and it has no callback.
    b.Method("DelDirs", [](C& c, Dirs d, S desRT, D rec) {
         return Obj(c.DelDirs(d, Dst(desRT), rec));
     }).Params({"dirs", "desRTPath", "mTCData"});
    privateLast();
    b.Method("CompareSectionDir", [](C& c, S srcRT, S desRT, S rel, D rec, ErrCb cb) {
         return Obj(c.CompareSectionDir(Src(srcRT), Dst(desRT), rel, rec, cb));
     }).Params({"srcRTPath", "desRTPath", "pathRelative", "mTCData", "callback"});
    privateLast();
    // The destination side is given by its file dictionary, so there is a source root but no
    // destination root.
    b.Method("CompareHFDic", [](C& c, D src, D des, S srcRT, S rel, D rec, ErrCb cb) {
         return Obj(c.CompareHFDic(src, des, Src(srcRT), rel, rec, cb));
     }).Params({"srcHFDic", "desHFDic", "srcRTPath", "pathRelative", "mTCData", "callback"});
    privateLast();
    b.Method("CopyAllFiles2Des", [](C& c, S srcRT, S rel, D dic, D rec, ErrCb cb) {
         return Obj(c.CopyAllFiles2Des(Src(srcRT), rel, dic, rec, cb));
     }).Params({"srcRTPath", "pathRelative", "srcHFDic", "mTCData", "callback"});
    privateLast();
    // The callback gets a flag and an optional text, not the error callback type that the
    // neighbouring steps use.
    b.Method("DelDir", [](C& c, S desRT, S rel, D rec, std::function<void(bool, C::Opt)> cb) {
         return Obj(c.DelDir(Dst(desRT), rel, rec, cb));
     }).Params({"desRTPath", "pathRelative", "mTCData", "callback"});
    privateLast();
    // Static and without a routine: the call is finished when it returns, and the record is the
    // only object it is given to work on.
    b.Method("AddUpdateItem", [](C&, S rel, D rec) {
         C::AddUpdateItem(rel, rec);
     }).Params({"pathRelative", "mTCData"});
    privateLast();
    b.Method("SameItemField", [](C&, S key, D src, D des) {
         return C::SameItemField(key, src, des);
     }).Params({"key", "src", "des"});
    privateLast();
    // Takes the record both as a dictionary and as the path of its file. That path is written, so
    // it uses Dst like the destination root.
    b.Method("CommitMTCData", [](C& c, S key, D rec, S srcRT, S desRT, S tcRT, bool force, ErrCb cb) {
         return Obj(c.CommitMTCData(key, rec, Src(srcRT), Dst(desRT), Dst(tcRT), force, cb));
     }).Params({"progressKey", "mTCData", "srcRTPath", "desRTPath", "tCRTPath", "isForce", "callback"});
    privateLast();
    b.Method("CopyFile2Des", [](C& c, D item, S srcRT, S desRT, ErrCb cb) {
         return Obj(c.CopyFile2Des(item, Src(srcRT), Dst(desRT), cb));
     }).Params({"item", "srcRTPath", "desRTPath", "callback"});
    privateLast();
}

void RegisterController() {
    using C = PHotFixCtr;
    using Cb = C::BoolCb;
    // The builder is a named variable and not one long chain, because RegisterSteps and
    // privateLast must reach it between registrations.
    base::ClassBuilder<PHotFixCtr> b("PModule.PHotFixCtr", base::TypeKind::Singleton);
    // The steps of the flows are reachable by name but are not part of the scripts' surface.
    auto privateLast = [&b] { const_cast<base::MethodInfo&>(*b.Info()->methods.back()).isPublic = false; };
    b.Method("CheckAppStore", [](C& c, Cb cb) {
         return Obj(c.CheckAppStore(cb));
     }).Params({"extractCallback"});
    privateLast();
    // The script function is captured by value, so it lives as long as the dialog keeps the
    // callback. It is called without arguments.
    b.Method("ShowStoreDialog", [](C& c, bool f, base::FunctionPtr onCancel) {
         c.ShowStoreDialog(f, [onCancel] { base::CallWith(onCancel); });
     }).Params({"isForce", "onCancel"});
    privateLast();
    b.Method("OnUpdateResource", [](C& c, Cb cb, base::DictPtr cfg) {
         return Obj(c.OnUpdateResource(cb, cfg));
     }).Params({"extractCallback", "cfgData"});
    privateLast();
    // This callback takes two flags, while UpdateSection and OnUpdateResource use the one-flag
    // type.
    b.Method("StartNormalUpdate", [](C& c, bool isForce, std::function<void(bool, bool)> cb) {
         return Obj(c.StartNormalUpdate(isForce, cb));
     }).Params({"isForce", "callback"});
    privateLast();
    b.Method("UpdateSection", [](C& c, std::string dirName, Cb cb) {
         return Obj(c.UpdateSection(dirName, cb));
     }).Params({"dirName", "sectionCallback"});
    privateLast();
    b.Method("LoadLocalManifest", &C::LoadLocalManifest).Params({});
    privateLast();
    // Adds the remaining hidden steps to the same builder; privateLast goes along so that each can
    // be hidden as it is added.
    RegisterSteps(b, privateLast);
    // No privateLast follows from here on, so these methods stay public. VersionCheck,
    // GetVersionClient and GetVersionRes are called on the instance but ignore it, while
    // CheckVersionFormat is called on the class.
    b.Base<PSlt>()
        .Method("Start", &C::Start)
        .Params({"onHotFixCallback"})
        .Method("OnExtractResource", &C::OnExtractResource)
        .Params({"extractCallback", "onlyExtract"})
        .Method("OnPreloadResource", &C::OnPreloadResource)
        .Params({"callback"})
        .Method("CheckResourceSection", &C::CheckResourceSection)
        .Params({"dirName", "callback", "onlyCheck"})
        .Field("hfLevel", &C::hfLevel)
        .Field("forceNextUpdate", &C::forceNextUpdate)
        .Field("levelResettable", &C::levelResettable)
        .Field("sectionDic", &C::sectionDic)
        .Field("hfProgress", &C::hfProgress)
        .Static("CheckVersionFormat", [](C::Opt v) { return C::CheckVersionFormat(v); })
        .Params({"version"})
        .Method("VersionCheck", [](C&, C::Opt src, C::Opt des) { return C::VersionCheck(src, des); })
        .Params({"verSrc", "verDes"})
        .Method("GetVersionClient", [](C&) { return C::GetVersionClient(); })
        .Params({})
        .Method("GetVersionRes", [](C&) { return C::GetVersionRes(); })
        .Params({})
        .Method("GetHotFixLevel", &C::GetHotFixLevel)
        .Params({})
        .Method("GetHFProgressItem", &C::GetHFProgressItem)
        .Params({})
        .Method("LuaGetProgress", &C::LuaGetProgress)
        .Params({"callback"});
}

}  // namespace

// The only function here visible to other files; the three registrars are local to this one.
void RegisterHotFixCtrTypes() {
    RegisterManifestTypes();
    RegisterProgressTypes();
    RegisterController();
}

}  // namespace PModule
