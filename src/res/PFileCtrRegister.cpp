#include <stdexcept>

#include "base/Bind.h"
#include "base/Text.h"
#include "core/PMTDispatcher.h"
#include "res/EncodingType.h"
#include "res/MTCData.h"
#include "res/PCacheDataCtr.h"
#include "res/PFileCtr.h"

namespace PModule {

namespace {

using base::Value;

Value OptText(const std::optional<std::string>& s) {
    return s ? Value(*s) : Value();
}

std::optional<std::string> TextOpt(const Value& v) {
    if (v.IsNull()) return std::nullopt;
    return base::ToText(v);
}

Value TextList(const std::vector<std::string>& items, const base::ListPtr& arr = nullptr) {
    base::ListPtr out = arr ? arr : base::MakeList();
    for (const std::string& s : items) out->push_back(Value(s));
    return Value(out);
}

std::vector<std::string> Texts(const Value& v) {
    std::vector<std::string> out;
    if (const base::ListPtr& l = v.AsList())
        for (const Value& e : *l) out.push_back(base::ToText(e));
    return out;
}

SearchOption Option(int v) {
    return v == 1 ? SearchOption::AllDirectories : SearchOption::TopDirectoryOnly;
}

// Script callbacks of copies and moves run on the main thread: a script function must never be
// entered from a worker.
PFileCtr::ResultCallback OnMainThread(const base::FunctionPtr& f) {
    if (!f) return {};
    return [f](int result) { PMTDispatcher::Enqueue([f, result] { base::CallWith(f, result); }); };
}

std::string CacheKey(const Value& key) {
    return key.IsString() ? key.AsString() : base::ToText(key);
}

void RegisterPFileCtr() {
    base::RegisterEnum<SearchOption>("PModule.SearchOption",
                                     {{"TopDirectoryOnly", 0}, {"AllDirectories", 1}});

    base::ClassBuilder<PFileTask>("PModule.PFileTask", base::TypeKind::Plain)
        .Base<base::Object>()
        .NoFactory()
        .Property("IsCompleted", &PFileTask::IsCompleted)
        .Property("IsFaulted", &PFileTask::IsFaulted)
        .Property("Error", &PFileTask::Error)
        .Property("Result", &PFileTask::Result);

    using C = PFileCtr;
    base::ClassBuilder<PFileCtr>("PModule.PFileCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Method("OnInitSlt", &PFileCtr::OnInitSlt)
        .Method("OnDestroySlt", &PFileCtr::OnDestroySlt)
        // folders
        .Method("GetPersistentDataPath", [](C& c, std::string p) { return c.GetPersistentDataPath(p); },
                {Value()})
        .Method("GetTemporaryCachePath", [](C& c, std::string p) { return c.GetTemporaryCachePath(p); },
                {Value()})
        .Method("GetStreamingAssetsPath", [](C& c, std::string p) { return c.GetStreamingAssetsPath(p); },
                {Value()})
        .Method("GetAssetDir", [](C& c, std::string p) { return c.GetAssetDir(p); }, {Value()})
        .Method("GetUsrAssetsPath", [](C& c, std::string p) { return c.GetUsrAssetsPath(p); }, {Value()})
        .Method("GetResourcePath", [](C& c, std::string p) { return c.GetResourcePath(p); }, {Value()})
        .Method("GetProjectPath", [](C& c, std::string p) { return c.GetProjectPath(p); }, {Value()})
        // path text
        .Static("DirSepCharFirst", [](std::string p, bool has) { return C::DirSepCharFirst(p, has); })
        .Static("DirSepCharLast", [](std::string p, bool has) { return C::DirSepCharLast(p, has); })
        .Static("DirSub",
                [](std::string a, std::string b, bool h1, bool h2) { return C::DirSub(a, b, h1, h2); },
                {true, true})
        .Method("getMainlabel", [](C& c, std::string p) { return OptText(c.getMainlabel(p)); })
        .Method("getSublabel",
                [](C& c, std::string p, std::string root) { return OptText(c.getSublabel(p, root)); })
        .Static("GetFileName", [](std::string p, bool ext) { return C::GetFileName(p, ext); }, {true})
        .Static("GetFileExtension", [](std::string p) { return OptText(C::GetFileExtension(p)); })
        .Static("RemoveExtension", [](std::string p) { return C::RemoveExtension(p); })
        .Static("GetBaseDirName",
                [](std::string p, int level) { return OptText(C::GetBaseDirName(p, level)); }, {1})
        .Method("GetDirectoryName", [](C& c, std::string p) { return c.GetDirectoryName(p); })
        .Method("GetRelativePath", [](C& c, std::string p) { return c.GetRelativePath(p); })
        .Static("ConvertFileSize", [](std::int64_t bytes, int n) { return C::ConvertFileSize(bytes, n); },
                {2})
        // queries
        .Static("DirExistOrCreate", &PFileCtr::DirExistOrCreate)
        .Static("FindFile",
                [](std::string path, std::string pattern, int option) {
                    return TextList(C::FindFile(path, pattern, Option(option)));
                },
                {1})
        .Static("GetFileSize", &PFileCtr::GetFileSize)
        .Static("GetLastWriteTime", &PFileCtr::GetLastWriteTime)
        .Static("IsEmptyFolder",
                [](std::string path, Value excludes) {
                    if (excludes.IsNull()) return C::IsEmptyFolder(path);
                    std::vector<std::string> ex = Texts(excludes);
                    return C::IsEmptyFolder(path, &ex);
                },
                {Value()})
        .Static("IsMresOREmptyDir", &PFileCtr::IsMresOREmptyDir)
        // walks
        .Static("GetAllFileNames",
                [](std::string path, Value exclude, Value pattern, int option, base::ListPtr arr) {
                    return TextList(
                        C::GetAllFileNames(path, Texts(exclude), pattern.AsString(), Option(option)), arr);
                },
                {Value(), Value(), 1, Value()})
        .Static("GetAllFileNamesOld",
                [](std::string path, Value exclude, std::string pattern, int option) {
                    auto r = C::GetAllFileNamesOld(path, Texts(exclude), pattern, Option(option));
                    return r ? TextList(*r) : Value();
                },
                {Value(), "*", 1})
        .Static("GetAllDirNames",
                [](std::string path, std::string pattern, int option, bool single) {
                    auto r = C::GetAllDirNames(path, pattern, Option(option), single);
                    return r ? TextList(*r) : Value();
                },
                {"*", 0, false})
        .Static("GetAllDirNamesByLevel",
                [](std::string path, std::string pattern, int option, bool single, int level,
                   base::FunctionPtr func, base::ListPtr arr) {
                    PFileCtr::DirTest test;
                    if (func)
                        test = [func](const std::string& p) { return base::CallWith(func, p).AsBool(); };
                    return TextList(
                        C::GetAllDirNamesByLevel(path, pattern, Option(option), single, level, test), arr);
                },
                {"*", 0, false, 1, Value(), Value()})
        .Static("GetAllDirPath",
                [](std::string path, bool topOnly, bool showHide, base::ListPtr arr) {
                    return TextList(C::GetAllDirPath(path, topOnly, showHide), arr);
                },
                {false, false, Value()})
        .Static("GetLastDirPath",
                [](std::string path, base::ListPtr arr) { return TextList(C::GetLastDirPath(path), arr); },
                {Value()})
        // whole files
        .Static("ReadBinary", &PFileCtr::ReadBinary)
        .Static("WriteBinary", &PFileCtr::WriteBinary)
        .Static("Save2File", [](std::string path, std::string content) { C::Save2File(path, content); })
        .Static("Save2JsonFile", [](std::string path, Value data) { C::Save2JsonFile(path, data); })
        .Static("DeleteFile", &PFileCtr::DeleteFile)
        .Static("CopyFiles2Dir",
                [](std::string src, std::string des, Value exclude, std::string pattern, int option) {
                    return C::CopyFiles2Dir(src, des, Texts(exclude), pattern, Option(option));
                },
                {Value(), "*", 1})
        .Static("CreateMD5", [](std::string input, bool isData) { return C::CreateMD5(input, isData); })
        .Static("GetOldMresMd5s", &PFileCtr::GetOldMresMd5s)
        .Static("LinkFile", &PFileCtr::LinkFile)
        // background tasks
        .Static("ReadBinaryAsync", &PFileCtr::ReadBinaryAsync)
        .Static("WriteBinaryAsync",
                [](std::string path, base::BytesPtr buffer, PFileCtr::BytesCallback cb) {
                    return C::WriteBinaryAsync(path, buffer, std::move(cb));
                },
                {Value()})
        .Static("Save2JsonFileAsync",
                [](std::string path, Value data, std::function<void()> cb) {
                    return C::Save2JsonFileAsync(path, data, std::move(cb));
                },
                {Value()})
        .Static("CopyFile",
                [](std::string src, std::string des, base::FunctionPtr cb) {
                    C::CopyFile(src, des, OnMainThread(cb));
                },
                {Value()})
        .Static("MoveFile",
                [](std::string src, std::string des, base::FunctionPtr cb) {
                    C::MoveFile(src, des, OnMainThread(cb));
                },
                {Value()})
        .Static("InternalMoveToAsync", &PFileCtr::InternalMoveToAsync);
}

void RegisterEncodingType() {
    base::RegisterEnum<TextEncoding>("PModule.TextEncoding",
                                     {{"UTF8", 0}, {"Unicode", 1}, {"BigEndianUnicode", 2}, {"Default", 3}});
    base::ClassBuilder<EncodingType>("PModule.EncodingType", base::TypeKind::Static)
        .NoFactory()
        .Static("GetType", [](std::string fileName) { return EncodingType::GetType(fileName); });
}

void RegisterMTCData() {
    auto textKey = [](const char* k) { return [k] { return std::string(k); }; };
    base::ClassBuilder<MTCDataKey>("PModule.MTCDataKey", base::TypeKind::Static)
        .NoFactory()
        .StaticProperty("versionNew", textKey(MTCDataKey::versionNew))
        .StaticProperty("versionOld", textKey(MTCDataKey::versionOld))
        .StaticProperty("updateFinish", textKey(MTCDataKey::updateFinish))
        .StaticProperty("totalNum", textKey(MTCDataKey::totalNum))
        .StaticProperty("totalSize", textKey(MTCDataKey::totalSize))
        .StaticProperty("removeList", textKey(MTCDataKey::removeList))
        .StaticProperty("updateList", textKey(MTCDataKey::updateList));
    base::ClassBuilder<MTCData>("PModule.MTCData", base::TypeKind::Record)
        .Base<base::Object>()
        .Property(
            "versionOld", [](MTCData& d) { return OptText(d.versionOld); },
            [](MTCData& d, Value v) { d.versionOld = TextOpt(v); })
        .Property(
            "versionNew", [](MTCData& d) { return OptText(d.versionNew); },
            [](MTCData& d, Value v) { d.versionNew = TextOpt(v); })
        .Field("updateFinish", &MTCData::updateFinish)
        .Field("totalNum", &MTCData::totalNum)
        .Field("totalSize", &MTCData::totalSize)
        .Field("removeList", &MTCData::removeList)
        .Field("updateList", &MTCData::updateList)
        .Static("GetJsonData",
                [](Value versionNew, Value versionOld) {
                    return MTCData::GetJsonData(TextOpt(versionNew), TextOpt(versionOld));
                },
                {Value()});
}

void RegisterPCacheDataCtr() {
    base::ClassBuilder<PCacheDataCtr>("PModule.PCacheDataCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Method("GetData",
                [](PCacheDataCtr& c, Value key) { return key.IsNull() ? Value() : c.GetData(CacheKey(key)); })
        .Method("SetData",
                [](PCacheDataCtr& c, Value key, Value value) {
                    if (key.IsNull()) throw std::invalid_argument("PCacheDataCtr.SetData: the key is null");
                    return c.SetData(CacheKey(key), std::move(value));
                })
        .Method("ClearData",
                [](PCacheDataCtr& c, Value key) {
                    return c.ClearData(key.IsNull() ? std::string() : CacheKey(key));
                },
                {Value()})
        .Method("OnDestroySlt", &PCacheDataCtr::OnDestroySlt);
}

}  // namespace

void RegisterFileTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPFileCtr();
    RegisterEncodingType();
    RegisterMTCData();
    RegisterPCacheDataCtr();
}

}  // namespace PModule
