#pragma once

// The framework's file service: the application's folders, path text rules, folder walks, whole
// file reads and writes, background file tasks, digests and the binary record form.
//
// Conventions:
// - Operations whose failure the caller sees raise std::filesystem::filesystem_error (or the
//   error named at the operation); the others log and return a status, as noted.
// - Listings are sorted by name (byte order) so that walks are deterministic, and a walk never
//   descends into a link to a folder (it could loop).
// - Writers go through a temporary file in the same folder and a rename, so a file is either
//   its old or its new complete self; a move renames over its destination.
// - "Hidden" means a name that begins with ".".

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/TypeRegistry.h"
#include "base/Value.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "core/PSlt.h"

namespace PModule {

// How deep a search looks: the top folder only, or every folder below it.
enum class SearchDepth : int { TopFolder = 0, AllFolders = 1 };

// The handle of a background file operation. Safe to read from any thread.
class PFileTask : public base::Object {
public:
    bool IsCompleted() const;
    // Completed with an error.
    bool HasFailed() const;
    // The error's description when failed, else empty.
    std::string Error() const;
    // Bytes, a result code or null, once completed without error.
    base::Value Result() const;

    // Runs `next` once the task has completed: on the thread that completes it, or at once when it
    // already has.
    void WhenDone(std::function<void()> next);

    // For the operations that run the task; the first completion counts.
    void SetResult(base::Value result);
    void SetError(std::string error);

private:
    void Finish(std::unique_lock<std::mutex>& lock);
    mutable std::mutex mu_;
    std::vector<std::function<void()>> next_;
    bool completed_ = false;
    bool failed_ = false;
    std::string error_;
    base::Value result_;
};
using PFileTaskPtr = std::shared_ptr<PFileTask>;

class PFileCtr : public PSlt {
public:
    void OnInitSlt() override { PSlt::OnInitSlt(); }
    void OnDestroySlt() override { PSlt::OnDestroySlt(); }

    // ---- folders (main thread) ----
    // Each gives its base folder for an empty `filePath`, else the base joined with `filePath`
    // (one leading "/" dropped). A relative part that would leave the base folder is refused:
    // an error line is logged and the result is empty text.
    //
    // Persistent and cache folders: the folders the player was given, each joined with the
    // product name, as on phones; when the player gave none (a development run), the working
    // folder joined with the product name and with "cache_" + the product name. The application
    // data path is the content folder (streaming assets), or the working folder's "Assets" in a
    // development run; the streaming assets folder is the content folder, or "StreamingAssets"
    // inside the application data path. All but the streaming assets folder are kept from their
    // first use for the life of the instance.
    std::string GetPersistentDataPath(std::string_view filePath = {});
    std::string GetTemporaryCachePath(std::string_view filePath = {});
    std::string GetStreamingAssetsPath(std::string_view filePath = {});
    std::string GetAssetDir(std::string_view filePath = {});
    std::string GetUsrAssetsPath(std::string_view filePath = {});
    std::string GetResourcePath(std::string_view filePath = {});
    std::string GetProjectPath(std::string_view filePath = {});

    // ---- path text ----
    static std::string DirSepCharFirst(std::string_view dirPath, bool hasSepChar);
    static std::string DirSepCharLast(std::string_view dirPath, bool hasSepChar);
    static std::string DirSub(std::string_view toBeSubPath, std::string_view subPath, bool hasSepChar1 = true,
                              bool hasSepChar2 = true);
    // The third part of the path below the user-assets folder; none with fewer than three parts.
    std::optional<std::string> getMainlabel(std::string_view filePath);
    // The first part of the path below `rootPath`; none with fewer than three parts.
    std::optional<std::string> getSublabel(std::string_view filePath, std::string_view rootPath);
    static std::string GetFileName(std::string_view filePath, bool containExt = true);
    static std::optional<std::string> GetFileExtension(std::string_view filePath);
    static std::string RemoveExtension(std::string_view filePath);
    static std::optional<std::string> GetBaseDirName(std::string_view filePath, int level = 1);
    std::string GetDirectoryName(std::string_view path);
    // "Assets" + the rest of the path when it begins with the application data path.
    std::string GetRelativePath(std::string_view absolutePath);
    static std::string ConvertFileSize(std::int64_t bytes, int n = 2);

    // ---- queries ----
    // True when the folder of the file path exists; otherwise creates it and gives false. A bare
    // name has no folder and raises an error.
    static bool DirExistOrCreate(const std::string& filePath);
    static std::vector<std::string> FindFile(const std::string& path, const std::string& searchPattern,
                                             SearchDepth searchOption = SearchDepth::AllFolders);
    // 0 when there is no file.
    static std::int64_t GetFileSize(const std::string& filePath);
    // Unix seconds (UTC) of the last write; 0 when nothing exists at the path.
    static std::int64_t GetLastWriteTime(const std::string& path);
    static bool IsEmptyFolder(const std::string& path, const std::vector<std::string>* excludes = nullptr);
    static bool IsMresOREmptyDir(const std::string& path);

    // ---- folder walks; each appends to `arr` when given and returns the full list ----
    // Empty `excludePattern` / `searchPattern` mean none.
    static std::vector<std::string> GetAllFileNames(const std::string& path,
                                                    const std::vector<std::string>& excludePattern = {},
                                                    const std::string& searchPattern = {},
                                                    SearchDepth option = SearchDepth::AllFolders,
                                                    std::vector<std::string>* tmpArr = nullptr);
    static std::optional<std::vector<std::string>> GetAllFileNamesOld(
        const std::string& path, const std::vector<std::string>& excludePattern = {},
        const std::string& searchPattern = "*", SearchDepth option = SearchDepth::AllFolders);
    static std::optional<std::vector<std::string>> GetAllDirNames(const std::string& path,
                                                                  const std::string& searchPattern = "*",
                                                                  SearchDepth option = SearchDepth::TopFolder,
                                                                  bool isSingleName = false);
    using DirTest = std::function<bool(const std::string& dirPath)>;
    static std::vector<std::string> GetAllDirNamesByLevel(const std::string& path,
                                                          const std::string& searchPattern = "*",
                                                          SearchDepth option = SearchDepth::TopFolder,
                                                          bool isSingleName = false, int level = 1,
                                                          const DirTest& func = {},
                                                          std::vector<std::string>* arr = nullptr);
    static std::vector<std::string> GetAllDirPath(const std::string& path, bool isTopOnly = false,
                                                  bool showHide = false,
                                                  std::vector<std::string>* arr = nullptr);
    static std::vector<std::string> GetLastDirPath(const std::string& path,
                                                   std::vector<std::string>* arr = nullptr);

    // ---- whole files ----
    // Null when no file exists at the path.
    static base::BytesPtr ReadBinary(const std::string& path);
    static void WriteBinary(const std::string& path, const base::BytesPtr& buffer);
    static void Save2File(const std::string& path, std::string_view content);
    template <class T>
    static void Save2JsonFile(const std::string& path, const T& data) {
        Save2File(path, PDataParse::JSONStringifyLit(data));
    }
    // The path, or empty text when no file exists there.
    static std::string DeleteFile(const std::string& path);
    static bool CopyFiles2Dir(const std::string& srcDir, const std::string& desDir,
                              const std::vector<std::string>& excludePattern = {},
                              const std::string& searchPattern = "*",
                              SearchDepth option = SearchDepth::AllFolders);
    // 32 upper-case hex digits: of `input` as 7-bit ASCII ("?" for every other character) with
    // `isData`, else of the file at `input`.
    static std::string CreateMD5(std::string_view input, bool isData);
    // The one-shot digest list: the first line of the file as a JSON object of texts; the file is
    // deleted. Errors print "Exception: ..." on standard output and give an empty list.
    static std::map<std::string, std::string> GetOldMresMd5s(const std::string& path);

    // ---- binary record form ----
    // A self-describing encoding (CBOR) of the record's JSON form, tagged with the record's
    // registered type name; decoding builds only the requested type. Errors log "Failed to
    // serialize. Reason: " / "Failed to deserialize. Reason: " and are raised again.
    template <class T>
    static base::BytesPtr BinarySerialize(const T& t) {
        return Serialized(typeid(T), [&] { return dataparse_detail::ToTree(t); });
    }
    template <class T>
    static base::BytesPtr BinarySerialize(const std::shared_ptr<T>& t) {
        return Serialized(typeid(T),
                          [&] { return t ? dataparse_detail::ToTree(*t) : nlohmann::ordered_json(); });
    }
    template <class T>
    static void BinarySerialize(const std::string& path, const T& t) {
        WriteBinary(path, BinarySerialize(t));
    }
    // Null for a stored null.
    template <class T>
    static std::shared_ptr<T> BinaryDeserialize(const base::BytesPtr& binary) {
        std::shared_ptr<T> out;
        Deserialized(typeid(T), binary, [&](const nlohmann::ordered_json& j) {
            if (!j.is_null()) out = std::make_shared<T>(dataparse_detail::FromTree<T>(j));
        });
        return out;
    }
    template <class T>
    static std::shared_ptr<T> BinaryDeserialize(const std::string& path) {
        return BinaryDeserialize<T>(ReadForDeserialize(path));
    }
    // The forms scripts reach: an object of a registered type is written with its registered
    // fields and read back into a new object of the type named (null for a stored null).
    static base::BytesPtr BinarySerializeObject(const base::Value& obj);
    static base::Value BinaryDeserializeObject(const base::TypeInfo* type, const base::BytesPtr& binary);
    static base::Value BinaryDeserializeObject(const base::TypeInfo* type, const std::string& path) {
        return BinaryDeserializeObject(type, ReadForDeserialize(path));
    }

    // Links are a development-desktop helper; there is none on this platform, so nothing happens.
    static void LinkFile(const std::string& srcFile, const std::string& desFile);
    // There is no command program on this platform: always raises std::runtime_error. Never
    // reachable from scripts.
    static std::string RunCommond(const std::string& commond);

    // ---- background tasks ----
    // Reads and writes run on a worker; their last steps and callbacks run on the main thread in
    // a later frame, through PMTDispatcher (which must exist to drain them), except when a file
    // worker started them: then they finish on that worker.
    // Null result when no file exists (the task is complete at once).
    static PFileTaskPtr ReadBinaryAsync(const std::string& path);
    using BytesCallback = std::function<void(base::BytesPtr)>;
    // `cb` gets the buffer once the file is complete, or null after "WriteBinaryAsync error:"
    // (at once when the write could not even start); the task itself never faults.
    static PFileTaskPtr WriteBinaryAsync(const std::string& path, const base::BytesPtr& buffer,
                                         BytesCallback cb = {});
    // Writes the JSON text unless the file already holds exactly its bytes; `callback` runs after
    // the write, or at once when there was nothing to write. An error faults the task and
    // `callback` is not called.
    template <class T>
    static PFileTaskPtr Save2JsonFileAsync(const std::string& path, const T& data,
                                           std::function<void()> callback = {}) {
        std::string text;
        try {
            text = PDataParse::JSONStringifyLit(data);
        } catch (const std::exception& e) {
            return FailedTask(e);
        }
        return Save2JsonTextAsync(path, std::move(text), std::move(callback));
    }
    // Copies and moves: `cb` gets 1 or 0 on a worker thread; work for the main thread must be
    // posted to PMTDispatcher by the callback itself.
    using ResultCallback = std::function<void(int)>;
    static void CopyFile(const std::string& srcPath, const std::string& desPath, ResultCallback cb = {});
    static void MoveFile(const std::string& srcPath, const std::string& desPath, ResultCallback cb = {});
    static PFileTaskPtr InternalMoveToAsync(const std::string& sourceFilePath,
                                            const std::string& destFilePath);

private:
    enum class SourceOptions { None, DeleteSource };
    static PFileTaskPtr CopyFileAsync(const std::string& sourceFilePath, const std::string& destFilePath,
                                      SourceOptions sourceFileOptions, bool overwrite);
    static bool IsUncPath(const std::string& path);
    static bool IsNetworkDrive(const std::string& path);

    static PFileTaskPtr Save2JsonTextAsync(const std::string& path, std::string text,
                                           std::function<void()> callback);
    static PFileTaskPtr FailedTask(const std::exception& e);

    static base::BytesPtr Serialized(const std::type_info& type,
                                     const std::function<nlohmann::ordered_json()>& tree);
    static void Deserialized(const std::type_info& type, const base::BytesPtr& binary,
                             const std::function<void(const nlohmann::ordered_json&)>& build);
    static base::BytesPtr ReadForDeserialize(const std::string& path);

    const std::string& ProjectBase();
    const std::string& AssetBase();

    std::string projectPath_;
    std::string resourcePath_;
    std::string usrAssetsPath_;
    std::string dataPath_;
    std::string temporaryCachePath_;
    std::string persistentDataPath_;
};

// Registers PFileCtr, PFileTask, EncodingType, MTCData and PCacheDataCtr with the type registry.
void RegisterFileTypes();

}  // namespace PModule
