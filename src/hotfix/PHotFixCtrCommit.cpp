#include <algorithm>
#include <deque>
#include <filesystem>
#include <system_error>

#include "base/Limits.h"
#include "core/MConfig.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/io/FileUtil.h"
#include "hotfix/HotFixFiles.h"
#include "hotfix/HotFixPath.h"
#include "hotfix/PHotFixCtr.h"
#include "net/http/PWebCtr.h"
#include "res/codec/PEncode.h"
#include "res/codec/ZipCompress.h"
#include "res/files/MTCData.h"

namespace PModule {

namespace fs = std::filesystem;
using base::Value;

namespace {

base::ListPtr ListOf(const base::DictPtr& rec, const char* key) {
    const Value& v = hotfix::Required(rec, key);
    if (!v.IsList()) throw HotFixError(std::string("\"") + key + "\" is not an array");
    return v.AsList();
}

bool IsManifestEntry(const Value& entry) {
    const auto path = entry.IsDict() ? hotfix::TextOrNone(entry.AsDict(), MHFSecItemKey::path) : std::nullopt;
    return path && (*path == MConfig::MANIFEST_NAME || path->ends_with("/" + MConfig::MANIFEST_NAME));
}

std::int64_t SizeOf(const Value& entry) {
    const Value* s = entry.IsDict() ? entry.AsDict()->Find(MHFSecItemKey::size) : nullptr;
    return s && s->IsNumber() ? s->AsInt64() : 0;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

void Remove(const std::string& path) {
    hotfix::RemoveFile(path);
}

// One fetch run of the download: its error flag and which entry ended last.
struct FetchRun {
    bool error = false;
    bool done = false;
    std::size_t last = 0;
};

std::string BytesText(const base::BytesPtr& b) {
    return b ? std::string(b->begin(), b->end()) : std::string();
}

}  // namespace

engine::Routine PHotFixCtr::CopyFile2Des(base::DictPtr item, std::string srcRTPath, std::string desRTPath,
                                         ErrorCb callback) {
    bool error = true;
    try {
        const Opt path = item ? hotfix::TextOrNone(item, MHFSecItemKey::path) : std::nullopt;
        if (!item) {
            PDebug::LogWarning("CopyFile2Des Error: the file item is not an object");
        } else if (!path) {
            PDebug::LogWarning("CopyFile2Des Error: Path is null");
        } else {
            const std::string rel = hotfix::RelPath(*path);
            const std::string des = hotfix::JoinLocal(desRTPath, rel);
            const std::string src = hotfix::Join(srcRTPath, rel);
            const Opt md5 = hotfix::TextOrNone(item, MHFSecItemKey::mD5);
            const Opt md5z = hotfix::TextOrNone(item, MHFSecItemKey::mD5Z);
            if (md5 && fs::is_regular_file(des) && PEncode::MD5File(des) == *md5) {
                PDebug::Log("CopyFile2Des Tips: File: {0} Is Already Newest", des);
                error = false;
            } else {
                base::BytesPtr bytes;
                if (AddressAllowed(src)) {
                    auto web = PSltCtr::Slt<PWebCtr>();
                    co_await web->WebRequestGet(
                        src,
                        [&bytes](std::shared_ptr<engine::WebResponse> r) { bytes = r ? r->Data() : nullptr; },
                        999, &PHotFixCtr::AddressAllowed);
                }
                const auto limit = static_cast<std::size_t>(base::GetLimits().hotFixFileBytes);
                if (!bytes) {
                    PDebug::LogWarning("CopyFile2Des Error: {0} Is Not Exist", src);
                } else if (bytes->size() > limit) {
                    PDebug::LogWarning("CopyFile2Des Error: {0} is larger than {1} bytes", src, limit);
                } else if (md5z) {
                    if (PEncode::MD5Byte(bytes) != *md5z) {
                        PDebug::LogWarning("CopyFile2Des Error: {0} MD5Z {1} Error.", src, *md5z);
                    } else {
                        base::BytesPtr out;
                        try {
                            if (PEncode::IsEncrypt(bytes))
                                out = PEncode::Encrypt(
                                    ZipCompress::Decompress(*PEncode::Decrypt(bytes), limit));
                            else
                                out = ZipCompress::Decompress(*bytes, limit);
                        } catch (const std::exception& e) {
                            PDebug::LogWarning("CopyFile2Des Error: {0} does not decompress: {1}", src,
                                               e.what());
                        }
                        if (out && md5 && PEncode::MD5Byte(out) == *md5) {
                            if (!hotfix::WriteFile(des, BytesText(out)))
                                throw HotFixError("the file " + des + " could not be written");
                            error = false;
                        } else {
                            PDebug::LogWarning("CopyFile2Des Error: {0} After Decompress MD5 {1} Error.", src,
                                               md5.value_or(""));
                        }
                    }
                } else if (md5 && PEncode::MD5Byte(bytes) != *md5) {
                    PDebug::LogWarning("CopyFile2Des Error: {0} MD5 {1} Error.", src, *md5);
                } else {
                    if (!hotfix::WriteFile(des, BytesText(bytes)))
                        throw HotFixError("the file " + des + " could not be written");
                    error = false;
                }
            }
        }
    } catch (const std::exception& e) {
        PDebug::LogWarning("CopyFile2Des Error: {0}", e.what());
        error = true;
    }
    if (callback) callback(error);
}

engine::Routine PHotFixCtr::CommitMTCData(std::string progressKey, base::DictPtr mTCData,
                                          std::string srcRTPath, std::string desRTPath, std::string tCRTPath,
                                          bool isForce, ErrorCb callback) {
    auto keep = shared_from_this();
    bool error = false;
    try {
        const Value& finishedValue = hotfix::Required(mTCData, MTCDataKey::updateFinish);
        if (!finishedValue.IsBool()) throw HotFixError("\"updateFinish\" is not true or false");
        const bool finished = finishedValue.AsBool();
        if (!finished) {
            base::ListPtr list = ListOf(mTCData, MTCDataKey::updateList);
            const std::size_t n = list->size();
            if (n > 0) {
                hfProgress->SetHFState(progressKey, static_cast<int>(HF_STATE::HF_GETFILES));
                hfProgress->InitTotalNumSize(progressKey, static_cast<int>(n),
                                             hotfix::Required(mTCData, MTCDataKey::totalSize).AsInt64());
                // Manifests come after every other file, one at a time and the main one last, so a
                // tree fetched in place never names a version whose files are not all there.
                std::vector<std::size_t> files, manifests;
                for (std::size_t i = 0; i < n; ++i)
                    (IsManifestEntry((*list)[i]) ? manifests : files).push_back(i);
                auto coroutines = PSltCtr::Slt<PCoroutineCtr>();
                for (const auto* part : {&files, &manifests}) {
                    if (part->empty() || error) continue;
                    auto run = std::make_shared<FetchRun>();
                    auto actions = std::make_shared<std::deque<engine::Routine>>();
                    for (std::size_t i : *part) {
                        Value entry = (*list)[i];
                        actions->push_back(engine::MakeRoutine([this, run, i, entry, srcRTPath, tCRTPath]() {
                            return CopyFile2Des(entry.IsDict() ? entry.AsDict() : nullptr, srcRTPath,
                                                tCRTPath, [run, i](bool e) {
                                                    if (e) run->error = true;
                                                    run->last = i;
                                                });
                        }));
                    }
                    const std::string key = progressKey;
                    auto onEach = [this, run, list, key, coroutines](int doneCount, int total,
                                                                     std::uint32_t id, int) {
                        hfProgress->UpdateCurNumSize(key, 1, SizeOf((*list)[run->last]));
                        if (run->error) {
                            coroutines->StopCRTQueue(id);
                            run->done = true;
                        } else if (doneCount == total) {
                            run->done = true;
                        }
                    };
                    const int maxNum = part == &files ? 10 : 1;
                    if (coroutines->StartCRTQueue(actions, maxNum, onEach) == 0)
                        throw HotFixError("no routine queue");
                    while (!run->done) co_await engine::NextFrame{};
                    error = run->error;
                }
            }
            if (!error) {
                mTCData->Set(MTCDataKey::updateFinish, true);
                SaveMTCData(mTCData, tCRTPath, false);
            }
        }
        if (!error && (finished || isForce)) Apply(mTCData, progressKey, desRTPath, tCRTPath);
    } catch (const std::exception& e) {
        PDebug::LogWarning("CommitMTCData Error: {0}", e.what());
        error = true;
    }
    if (callback) callback(error);
}

void PHotFixCtr::Apply(const base::DictPtr& mTCData, const std::string& progressKey,
                       const std::string& desRTPath, const std::string& tCRTPath) {
    // Every path is checked before anything changes, so a bad entry applies nothing.
    std::vector<std::string> removals;
    for (const Value& e : *ListOf(mTCData, MTCDataKey::removeList)) {
        if (!e.IsString()) throw HotFixError("a removal entry is not text");
        removals.push_back(hotfix::JoinLocal(desRTPath, e.AsString()));
    }
    std::vector<std::pair<std::string, std::string>> copies;
    const bool inPlace = desRTPath == tCRTPath;
    if (!inPlace) {
        for (const Value& e : *ListOf(mTCData, MTCDataKey::updateList)) {
            if (!e.IsDict()) throw HotFixError("a file item is not an object");
            const std::string rel = hotfix::RelPath(hotfix::RequiredText(e.AsDict(), MHFSecItemKey::path));
            copies.emplace_back(hotfix::JoinLocal(tCRTPath, rel), hotfix::JoinLocal(desRTPath, rel));
        }
    }
    hfProgress->SetHFState(progressKey, static_cast<int>(HF_STATE::HF_PATCH));
    const std::string mark = hotfix::Join(tCRTPath, kApplyMark);
    const std::string record = hotfix::Join(tCRTPath, MConfig::TC_NAME);
    if (!hotfix::WriteFile(mark, "")) throw HotFixError("the apply could not be marked in " + tCRTPath);
    for (const auto& path : removals) Remove(path);
    if (inPlace) {
        hfProgress->SetHFState(progressKey, static_cast<int>(HF_STATE::TCFILE_RMVFILES));
        Remove(record);
        Remove(mark);
        return;
    }
    for (const auto& [src, des] : copies) {
        std::string bytes;
        if (!Exists(src)) {
            PDebug::LogWarning("CommitMTCData Error: SrcPath {0} Not Exist.", src);
            continue;
        }
        if (!engine::ReadWholeFile(src, bytes) || !hotfix::WriteFile(des, bytes))
            throw HotFixError("the file " + src + " could not be copied to " + des);
    }
    if (Exists(tCRTPath)) {
        hfProgress->SetHFState(progressKey, static_cast<int>(HF_STATE::TCFILE_RMVFILES));
        // The record goes first: a staging folder with the mark and no record is finished.
        Remove(record);
        hotfix::RemoveTree(tCRTPath);
    }
}

bool PHotFixCtr::FinishBegunApply(const std::string& desRTPath, const std::string& tCRTPath) {
    const std::string mark = hotfix::Join(tCRTPath, kApplyMark);
    if (!Exists(mark)) return false;
    PDebug::Log("PHotFixCtr: completing the apply begun in {0}", tCRTPath);
    base::DictPtr rec = ReadJsonFile(hotfix::Join(tCRTPath, MConfig::TC_NAME));
    try {
        if (rec) {
            Apply(rec, LevelKey(), desRTPath, tCRTPath);
            return true;
        }
    } catch (const std::exception& e) {
        PDebug::LogWarning("PHotFixCtr: the begun apply of {0} cannot be completed: {1}", tCRTPath, e.what());
    }
    if (desRTPath == tCRTPath)
        hotfix::RemoveFile(mark);
    else
        hotfix::RemoveTree(tCRTPath);
    return true;
}

}  // namespace PModule
