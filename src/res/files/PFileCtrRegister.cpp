#include <stdexcept>

#include "base/Bind.h"
#include "base/Text.h"
#include "core/PMTDispatcher.h"
#include "core/PReflectCtr.h"
#include "engine/web/WebRequest.h"
#include "res/codec/EncodingType.h"
#include "res/codec/ScriptFilePaths.h"
#include "res/files/MTCData.h"
#include "res/files/PCacheDataCtr.h"
#include "res/files/PFileCtr.h"
#include "res/files/ScriptPaths.h"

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

// Paths from scripts stay in the folders scripts may use.
const std::string& In(const std::string& path) {
    return ScriptPaths::Read(path);
}
const std::string& Out(const std::string& path) {
    return ScriptPaths::Write(path);
}

SearchDepth DepthOf(int v) {
    return v == 1 ? SearchDepth::AllFolders : SearchDepth::TopFolder;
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
    base::RegisterEnum<SearchDepth>("PModule.SearchDepth", {{"TopFolder", 0}, {"AllFolders", 1}});

    base::ClassBuilder<PFileTask>("PModule.PFileTask", base::TypeKind::Plain)
        .Base<base::Object>()
        .NoFactory()
        .Property("IsCompleted", &PFileTask::IsCompleted)
        .Property("HasFailed", &PFileTask::HasFailed)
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
        .Params({"filePath"})
        .Method("GetTemporaryCachePath", [](C& c, std::string p) { return c.GetTemporaryCachePath(p); },
                {Value()})
        .Params({"filePath"})
        .Method("GetStreamingAssetsPath", [](C& c, std::string p) { return c.GetStreamingAssetsPath(p); },
                {Value()})
        .Params({"filePath"})
        .Method("GetAssetDir", [](C& c, std::string p) { return c.GetAssetDir(p); }, {Value()})
        .Params({"filePath"})
        .Method("GetUsrAssetsPath", [](C& c, std::string p) { return c.GetUsrAssetsPath(p); }, {Value()})
        .Params({"filePath"})
        .Method("GetResourcePath", [](C& c, std::string p) { return c.GetResourcePath(p); }, {Value()})
        .Params({"filePath"})
        .Method("GetProjectPath", [](C& c, std::string p) { return c.GetProjectPath(p); }, {Value()})
        .Params({"filePath"})
        // path text
        .Static("DirSepCharFirst", [](std::string p, bool has) { return C::DirSepCharFirst(p, has); })
        .Params({"dirPath", "hasSepChar"})
        .Static("DirSepCharLast", [](std::string p, bool has) { return C::DirSepCharLast(p, has); })
        .Params({"dirPath", "hasSepChar"})
        .Static("DirSub",
                [](std::string a, std::string b, bool h1, bool h2) { return C::DirSub(a, b, h1, h2); },
                {true, true})
        .Params({"toBeSubPath", "subPath", "hasSepChar1", "hasSepChar2"})
        .Method("getMainlabel", [](C& c, std::string p) { return OptText(c.getMainlabel(p)); })
        .Params({"filePath"})
        .Method("getSublabel",
                [](C& c, std::string p, std::string root) { return OptText(c.getSublabel(p, root)); })
        .Params({"filePath", "rootPath"})
        .Static("GetFileName", [](std::string p, bool ext) { return C::GetFileName(p, ext); }, {true})
        .Params({"filePath", "containExt"})
        .Static("GetFileExtension", [](std::string p) { return OptText(C::GetFileExtension(p)); })
        .Params({"filePath"})
        .Static("RemoveExtension", [](std::string p) { return C::RemoveExtension(p); })
        .Params({"filePath"})
        .Static("GetBaseDirName",
                [](std::string p, int level) { return OptText(C::GetBaseDirName(p, level)); }, {1})
        .Params({"filePath", "level"})
        .Method("GetDirectoryName", [](C& c, std::string p) { return c.GetDirectoryName(p); })
        .Params({"path"})
        .Method("GetRelativePath", [](C& c, std::string p) { return c.GetRelativePath(p); })
        .Params({"absolutePath"})
        .Static("ConvertFileSize", [](std::int64_t bytes, int n) { return C::ConvertFileSize(bytes, n); },
                {2})
        .Params({"bytes", "n"})
        // queries
        .Static("DirExistOrCreate", [](std::string p) { return C::DirExistOrCreate(Out(p)); })
        .Params({"filePath"})
        .Static("FindFile",
                [](std::string path, std::string pattern, int option) {
                    return TextList(C::FindFile(In(path), pattern, DepthOf(option)));
                },
                {1})
        .Params({"path", "searchPattern", "searchOption"})
        .Static("GetFileSize", [](std::string p) { return C::GetFileSize(In(p)); })
        .Params({"filePath"})
        .Static("GetLastWriteTime", [](std::string p) { return C::GetLastWriteTime(In(p)); })
        .Params({"path"})
        .Static("IsEmptyFolder",
                [](std::string path, Value excludes) {
                    if (excludes.IsNull()) return C::IsEmptyFolder(In(path));
                    std::vector<std::string> ex = Texts(excludes);
                    return C::IsEmptyFolder(In(path), &ex);
                },
                {Value()})
        .Params({"path", "excludes"})
        .Static("IsMresOREmptyDir", [](std::string p) { return C::IsMresOREmptyDir(In(p)); })
        .Params({"path"})
        // walks
        .Static("GetAllFileNames",
                [](std::string path, Value exclude, Value pattern, int option, base::ListPtr arr) {
                    return TextList(
                        C::GetAllFileNames(In(path), Texts(exclude), pattern.AsString(), DepthOf(option)),
                        arr);
                },
                {Value(), Value(), 1, Value()})
        .Params({"path", "excludePattern", "searchPattern", "option", "tmpArr"})
        .Static("GetAllFileNamesOld",
                [](std::string path, Value exclude, std::string pattern, int option) {
                    auto r = C::GetAllFileNamesOld(In(path), Texts(exclude), pattern, DepthOf(option));
                    return r ? TextList(*r) : Value();
                },
                {Value(), "*", 1})
        .Params({"path", "excludePattern", "searchPattern", "option"})
        .Static("GetAllDirNames",
                [](std::string path, std::string pattern, int option, bool single) {
                    auto r = C::GetAllDirNames(In(path), pattern, DepthOf(option), single);
                    return r ? TextList(*r) : Value();
                },
                {"*", 0, false})
        .Params({"path", "searchPattern", "option", "isSingleName"})
        .Static("GetAllDirNamesByLevel",
                [](std::string path, std::string pattern, int option, bool single, int level,
                   base::FunctionPtr func, base::ListPtr arr) {
                    PFileCtr::DirTest test;
                    if (func)
                        test = [func](const std::string& p) { return base::CallWith(func, p).AsBool(); };
                    return TextList(
                        C::GetAllDirNamesByLevel(In(path), pattern, DepthOf(option), single, level, test),
                        arr);
                },
                {"*", 0, false, 1, Value(), Value()})
        .Params({"path", "searchPattern", "option", "isSingleName", "level", "func", "arr"})
        .Static("GetAllDirPath",
                [](std::string path, bool topOnly, bool showHide, base::ListPtr arr) {
                    return TextList(C::GetAllDirPath(In(path), topOnly, showHide), arr);
                },
                {false, false, Value()})
        .Params({"path", "isTopOnly", "showHide", "arr"})
        .Static(
            "GetLastDirPath",
            [](std::string path, base::ListPtr arr) { return TextList(C::GetLastDirPath(In(path)), arr); },
            {Value()})
        .Params({"path", "arr"})
        // whole files
        .Static("ReadBinary", [](std::string p) { return C::ReadBinary(In(p)); })
        .Params({"path"})
        .Static("WriteBinary", [](std::string p, base::BytesPtr b) { C::WriteBinary(Out(p), b); })
        .Params({"path", "buffer"})
        .Static("Save2File", [](std::string path, std::string content) { C::Save2File(Out(path), content); })
        .Params({"path", "content"})
        .Static("Save2JsonFile", [](std::string path, Value data) { C::Save2JsonFile(Out(path), data); })
        .Params({"path", "data"})
        .Static("DeleteFile", [](std::string p) { return C::DeleteFile(Out(p)); })
        .Params({"path"})
        .Static("CopyFiles2Dir",
                [](std::string src, std::string des, Value exclude, std::string pattern, int option) {
                    return C::CopyFiles2Dir(In(src), Out(des), Texts(exclude), pattern, DepthOf(option));
                },
                {Value(), "*", 1})
        .Params({"srcDir", "desDir", "excludePattern", "searchPattern", "option"})
        .Static("CreateMD5", [](std::string input,
                                bool isData) { return C::CreateMD5(isData ? input : In(input), isData); })
        .Params({"input", "isData"})
        .Static("GetOldMresMd5s", [](std::string p) { return C::GetOldMresMd5s(Out(p)); })
        .Params({"path"})
        .Static("LinkFile", [](std::string src, std::string des) { C::LinkFile(In(src), Out(des)); })
        .Params({"srcFile", "desFile"})
        // binary record form; the typed form takes the type's name first
        .Static("BinarySerialize", [](Value t) { return C::BinarySerializeObject(t); })
        .Params({"t"})
        .Static("BinarySerialize",
                [](std::string path, Value t) { C::WriteBinary(Out(path), C::BinarySerializeObject(t)); })
        .Params({"path", "t"})
        .Static("BinaryDeserialize",
                [](std::string typeName, base::BytesPtr binary) {
                    return C::BinaryDeserializeObject(PReflectCtr::FindType(typeName), binary);
                })
        .Params({"typeName", "binary"})
        .Static("BinaryDeserialize",
                [](std::string typeName, std::string path) {
                    return C::BinaryDeserializeObject(PReflectCtr::FindType(typeName), In(path));
                })
        .Params({"typeName", "path"})
        // background tasks
        .Static("ReadBinaryAsync", [](std::string p) { return C::ReadBinaryAsync(In(p)); })
        .Params({"path"})
        .Static("WriteBinaryAsync",
                [](std::string path, base::BytesPtr buffer, PFileCtr::BytesCallback cb) {
                    return C::WriteBinaryAsync(Out(path), buffer, std::move(cb));
                },
                {Value()})
        .Params({"path", "buffer", "cb"})
        .Static("Save2JsonFileAsync",
                [](std::string path, Value data, std::function<void()> cb) {
                    return C::Save2JsonFileAsync(Out(path), data, std::move(cb));
                },
                {Value()})
        .Params({"path", "data", "callback"})
        .Static("CopyFile",
                [](std::string src, std::string des, base::FunctionPtr cb) {
                    C::CopyFile(In(src), Out(des), OnMainThread(cb));
                },
                {Value()})
        .Params({"srcPath", "desPath", "cb"})
        .Static("MoveFile",
                [](std::string src, std::string des, base::FunctionPtr cb) {
                    C::MoveFile(Out(src), Out(des), OnMainThread(cb));
                },
                {Value()})
        .Params({"srcPath", "desPath", "cb"})
        .Static("InternalMoveToAsync",
                [](std::string src, std::string des) { return C::InternalMoveToAsync(Out(src), Out(des)); })
        .Params({"sourceFilePath", "destFilePath"});
}

void RegisterEncodingType() {
    base::RegisterEnum<TextEncoding>("PModule.TextEncoding",
                                     {{"UTF8", 0}, {"UTF16LE", 1}, {"UTF16BE", 2}, {"Default", 3}});
    base::ClassBuilder<EncodingType>("PModule.EncodingType", base::TypeKind::Static)
        .NoFactory()
        .Static("GetType", [](std::string fileName) { return EncodingType::GetType(In(fileName)); })
        .Params({"FILE_NAME"});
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
                {Value()})
        .Params({"_versionNew", "_versionOld"});
}

void RegisterPCacheDataCtr() {
    base::ClassBuilder<PCacheDataCtr>("PModule.PCacheDataCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Method("GetData",
                [](PCacheDataCtr& c, Value key) { return key.IsNull() ? Value() : c.GetData(CacheKey(key)); })
        .Params({"key"})
        .Method("SetData",
                [](PCacheDataCtr& c, Value key, Value value) {
                    if (key.IsNull()) throw std::invalid_argument("PCacheDataCtr.SetData: the key is null");
                    return c.SetData(CacheKey(key), std::move(value));
                })
        .Params({"key", "value"})
        .Method("ClearData",
                [](PCacheDataCtr& c, Value key) {
                    return c.ClearData(key.IsNull() ? std::string() : CacheKey(key));
                },
                {Value()})
        .Params({"key"})
        .Method("OnDestroySlt", &PCacheDataCtr::OnDestroySlt);
}

}  // namespace

void RegisterFileTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The codecs' file forms reached from scripts take the folders the file service allows.
    ScriptFilePaths::Install(&ScriptPaths::Read, &ScriptPaths::Write);
    // So do the local addresses scripts hand to requests.
    engine::SetScriptReadCheck(&ScriptPaths::Read);
    RegisterPFileCtr();
    RegisterEncodingType();
    RegisterMTCData();
    RegisterPCacheDataCtr();
}

}  // namespace PModule
