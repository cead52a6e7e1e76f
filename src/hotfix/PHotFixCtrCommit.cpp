/*
 * Brings a local folder up to date from a source tree in two stages: the entries of a record are
 * fetched and verified into a staging folder, then removals and copies change the destination. The
 * record's updateFinish flag separates the stages and is saved after the fetch, so a later call
 * can go straight to the apply. An empty mark file, written before the first change, shows that an
 * apply was begun; when it is found later, the apply is run again from the record or given up. If
 * staging and destination are the same folder, there is nothing to copy and the apply only
 * removes.
 */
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

// The digest a file fetched without one had when it was staged; the apply checks it.
constexpr const char* kStagedDigest = "mD5Staged";

// A value of another type raises HotFixError. The callers here run under a try block of
// CommitMTCData or FinishBegunApply, so a malformed record ends as a logged failure.
base::ListPtr ListOf(const base::DictPtr& rec, const char* key) {
    const Value& v = hotfix::Required(rec, key);
    if (!v.IsList()) throw HotFixError(std::string("\"") + key + "\" is not an array");
    return v.AsList();
}

// Matches a whole path component: the bare manifest name and "sub/" followed by it count, a longer
// file name that merely ends in those letters does not. An entry without a path is treated as an
// ordinary file and fails later in CopyFile2Des.
bool IsManifestEntry(const Value& entry) {
    const auto path = entry.IsDict() ? hotfix::TextOrNone(entry.AsDict(), MHFSecItemKey::path) : std::nullopt;
    return path && (*path == MConfig::MANIFEST_NAME || path->ends_with("/" + MConfig::MANIFEST_NAME));
}

// Feeds progress figures only, so a missing or non-numeric size counts as 0. Checks on a body's
// length use KnownSize, which also rejects negative values.
std::int64_t SizeOf(const Value& entry) {
    const Value* s = entry.IsDict() ? entry.AsDict()->Find(MHFSecItemKey::size) : nullptr;
    return s && s->IsNumber() ? s->AsInt64() : 0;
}

// The item's "size" when it is a count of bytes.
std::optional<std::uint64_t> KnownSize(const base::DictPtr& item) {
    const Value* s = item->Find(MHFSecItemKey::size);
    if (!s || !s->IsNumber() || s->AsInt64() < 0) return std::nullopt;
    return static_cast<std::uint64_t>(s->AsInt64());
}

// Without the clamp a negative setting would wrap to a huge unsigned limit; here -1 and 0 both
// become 1.
std::uint64_t Limit(std::int64_t v) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(1, v));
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
    // Ends the wait in FetchEntries; set at the first failure or once the last routine has ended.
    bool done = false;
    // Index into the update list, written by a copy's callback and read by the queue's callback to
    // credit that entry's size.
    std::size_t last = 0;
};

std::string BytesText(const base::BytesPtr& b) {
    return b ? std::string(b->begin(), b->end()) : std::string();
}

// What a staged or installed copy of an entry must be: its digest (the item's, else the one
// taken when it was staged; none for a file fetched unchecked by an older record) and, for a
// file served as it is stored, at most its size.
struct Expect {
    PHotFixCtr::Opt digest;
    std::optional<std::uint64_t> maxSize;
};

// The size bound is settled while digest still holds only the item's own mD5. An item with mD5Z
// gets no bound, since its size describes the compressed body and not the unpacked file. An item
// without mD5 gets none either, even if the fallback then finds a staged digest.
Expect ExpectOf(const base::DictPtr& item) {
    Expect e;
    e.digest = hotfix::TextOrNone(item, MHFSecItemKey::mD5);
    const bool served = hotfix::TextOrNone(item, MHFSecItemKey::mD5Z).has_value();
    if (e.digest && !served) e.maxSize = KnownSize(item);
    if (!e.digest) e.digest = hotfix::TextOrNone(item, kStagedDigest);
    return e;
}

// The cheap tests run first, so a file that is absent or too long is not hashed.
bool Holds(const std::string& path, const Expect& e) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    // On failure file_size returns the largest value of its type, so a size that cannot be read
    // also fails this test.
    if (e.maxSize && fs::file_size(path, ec) > *e.maxSize) return false;
    return !e.digest || PEncode::MD5File(path) == *e.digest;
}

// Bytes held by a file being fetched, given back when its routine ends or is stopped.
struct Reservation {
    // Refers to the counter inside the PHotFixCtr object, which must outlive the reservation; the
    // routine's keep pointer sees to that. A reservation must not be copied, as each copy would
    // subtract the same bytes again.
    std::uint64_t& total;
    std::uint64_t bytes;
    ~Reservation() { total -= bytes; }
};

}  // namespace

// The callback gets true on failure. The destination is written only after the checks on the body
// pass, so a refused body leaves an earlier copy there as it was.
engine::Routine PHotFixCtr::CopyFile2Des(base::DictPtr item, std::string srcRTPath, std::string desRTPath,
                                         ErrorCb callback) {
    auto keep = shared_from_this();
    // Failure is assumed from the start; only a matching file already on disk or a completed write
    // clears it, so a refusing branch just has to log.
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
            const base::Limits& limits = base::GetLimits();
            const std::uint64_t limit = Limit(limits.hotFixFileBytes);
            const std::optional<std::uint64_t> size = KnownSize(item);
            // The longest body the item allows: a file served as stored is its size; a compressed
            // one may pass its stored size by what bzip2 adds to data it cannot shrink; a file
            // without a digest (a manifest, the resource index) is bounded as a manifest.
            std::uint64_t cap = limit;
            // Worked caps under a large limit: size 10000 with mD5Z allows 10000 + 100 + 1024 =
            // 11124 bytes, size 10000 with only mD5 allows 10000, and size 0 with only mD5 allows
            // 1. A file with a digest but no known size gets the whole limit.
            if (!md5 && !md5z)
                cap = std::min(limit, Limit(limits.hotFixManifestBytes));
            else if (size)
                cap = std::min(limit, md5z ? *size + *size / 100 + 1024 : std::max<std::uint64_t>(1, *size));
            // A destination file with the right digest is not fetched again, so a repeated
            // download only does what is left. An entry without mD5 has no such shortcut.
            if (md5 && fs::is_regular_file(des) && PEncode::MD5File(des) == *md5) {
                PDebug::Log("CopyFile2Des Tips: File: {0} Is Already Newest", des);
                error = false;
            } else if ((md5 || md5z) && size && *size > limit) {
                // Refused on the declared size alone, before room is reserved or a byte requested.
                PDebug::LogWarning("CopyFile2Des Error: {0} is larger than {1} bytes", src, limit);
            } else {
                // Files fetched at once share a budget; one larger than all of it waits to run alone.
                const std::uint64_t budget = Limit(limits.hotFixInFlightBytes);
                while (inFlightBytes_ > 0 && inFlightBytes_ + cap > budget) co_await engine::NextFrame{};
                inFlightBytes_ += cap;
                Reservation held{inFlightBytes_, cap};
                base::BytesPtr bytes;
                // The callback writes to a local of this frame, which stays alive while the
                // routine is suspended here. If bytes is still null afterwards, the file is
                // reported as not existing.
                co_await FetchBytes(src, 999, cap, !md5 && !md5z,
                                    [&bytes](base::BytesPtr b) { bytes = std::move(b); });
                if (!bytes) {
                    PDebug::LogWarning("CopyFile2Des Error: {0} Is Not Exist", src);
                } else if (bytes->size() > cap) {
                    PDebug::LogWarning("CopyFile2Des Error: {0} is larger than {1} bytes", src, cap);
                } else if (md5z) {
                    // mD5Z covers the body as served, so damage is caught before decryption or
                    // unpacking is tried on it.
                    if (PEncode::MD5Byte(bytes) != *md5z) {
                        PDebug::LogWarning("CopyFile2Des Error: {0} MD5Z {1} Error.", src, *md5z);
                    } else {
                        base::BytesPtr out;
                        try {
                            // An encrypted body is decrypted, unpacked and encrypted again, so mD5
                            // is compared with the encrypted form, which is also what gets
                            // written. The decompressor receives limit because cap bounds only the
                            // compressed body.
                            if (PEncode::IsEncrypt(bytes))
                                out = PEncode::Encrypt(
                                    ZipCompress::Decompress(*PEncode::Decrypt(bytes), limit));
                            else
                                out = ZipCompress::Decompress(*bytes, limit);
                        } catch (const std::exception& e) {
                            PDebug::LogWarning("CopyFile2Des Error: {0} does not decompress: {1}", src,
                                               e.what());
                        }
                        // A null out means that decompression failed. An entry with mD5Z must
                        // carry mD5 as well: without it the unpacked file cannot be verified and
                        // is refused.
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
                    // Reached with a matching mD5 or with no digest at all. A file of the second
                    // kind is written as received, and FetchEntries notes its digest afterwards.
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

// Returns when both passes have ended or an error stops them. The error flag belongs to the caller
// and is held by reference, so it must outlive this routine; if it is already true on entry,
// nothing is fetched.
engine::Routine PHotFixCtr::FetchEntries(std::string progressKey, base::ListPtr list,
                                         std::vector<std::size_t> indices, std::string srcRTPath,
                                         std::string staged, bool& error) {
    // Manifests come after every other file, one at a time and the main one last, so a tree
    // fetched in place never names a version whose files are not all there.
    std::vector<std::size_t> files, manifests;
    for (std::size_t i : indices) (IsManifestEntry((*list)[i]) ? manifests : files).push_back(i);
    auto coroutines = PSltCtr::Slt<PCoroutineCtr>();
    if (!coroutines) throw HotFixError("no routine queue");
    for (const auto* part : {&files, &manifests}) {
        // An empty part is skipped because done is set only from the queue's callback, which would
        // have no routine to report. A failure among the files leaves the manifests unfetched.
        if (part->empty() || error) continue;
        auto run = std::make_shared<FetchRun>();
        auto actions = std::make_shared<std::deque<engine::Routine>>();
        for (std::size_t i : *part) {
            Value entry = (*list)[i];
            base::DictPtr item = entry.IsDict() ? entry.AsDict() : nullptr;
            actions->push_back(engine::MakeRoutine([this, run, i, item, srcRTPath, staged]() {
                return CopyFile2Des(item, srcRTPath, staged, [run, i, item, staged](bool e) {
                    run->last = i;
                    if (e) {
                        run->error = true;
                        return;
                    }
                    // A failed copy has returned above, so item is a real object here. For one
                    // without mD5 the digest of the file just written is noted, and ExpectOf later
                    // uses it to tell whether the staged copy is still whole.
                    if (hotfix::TextOrNone(item, MHFSecItemKey::mD5)) return;
                    try {
                        const std::string rel =
                            hotfix::RelPath(hotfix::RequiredText(item, MHFSecItemKey::path));
                        item->Set(kStagedDigest, PEncode::MD5File(hotfix::JoinLocal(staged, rel)));
                    } catch (const std::exception& ex) {
                        PDebug::LogWarning("CopyFile2Des Error: {0}", ex.what());
                        run->error = true;
                    }
                });
            }));
        }
        auto onEach = [this, run, list, progressKey, coroutines](int doneCount, int total, std::uint32_t id,
                                                                 int) {
            // Runs before the error test, so progress advances for a failed entry too.
            hfProgress->UpdateCurNumSize(progressKey, 1, SizeOf((*list)[run->last]));
            if (run->error) {
                // The first error ends the pass: the queue is stopped and done releases the
                // waiting routine.
                coroutines->StopCRTQueue(id);
                run->done = true;
            } else if (doneCount == total) {
                run->done = true;
            }
        };
        const int maxNum = part == &files ? 10 : 1;
        if (coroutines->StartCRTQueue(actions, maxNum, onEach) == 0) throw HotFixError("no routine queue");
        while (!run->done) co_await engine::NextFrame{};
        error = run->error;
    }
}

// Fetch and apply are normally separate calls: one fetches and sets updateFinish, a later one
// finds it set and applies. With isForce a single call does both. The callback gets true on
// failure.
engine::Routine PHotFixCtr::CommitMTCData(std::string progressKey, base::DictPtr mTCData,
                                          std::string srcRTPath, std::string desRTPath, std::string tCRTPath,
                                          bool isForce, ErrorCb callback) {
    auto keep = shared_from_this();
    bool error = false;
    try {
        const Value& finishedValue = hotfix::Required(mTCData, MTCDataKey::updateFinish);
        if (!finishedValue.IsBool()) throw HotFixError("\"updateFinish\" is not true or false");
        const bool finished = finishedValue.AsBool();
        const std::string books = Books(tCRTPath, desRTPath);
        const std::string staged = Staged(tCRTPath, desRTPath);
        base::ListPtr list = ListOf(mTCData, MTCDataKey::updateList);
        // A plain function that returns the routine to wait for. That routine writes to error,
        // which lives in this frame and so stays valid while the frame is suspended on it.
        auto fetch = [&](std::vector<std::size_t> which, std::int64_t totalSize) -> engine::Routine {
            hfProgress->SetHFState(progressKey, static_cast<int>(HF_STATE::HF_GETFILES));
            hfProgress->InitTotalNumSize(progressKey, static_cast<int>(which.size()), totalSize);
            return FetchEntries(progressKey, list, std::move(which), srcRTPath, staged, error);
        };
        if (!finished) {
            if (!list->empty()) {
                std::vector<std::size_t> all(list->size());
                for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
                co_await fetch(std::move(all), hotfix::Required(mTCData, MTCDataKey::totalSize).AsInt64());
            }
            if (!error) {
                // Saved only when the fetch ended without error, because the flag lets the next
                // call skip the full fetch. An empty list gets here without fetching.
                mTCData->Set(MTCDataKey::updateFinish, true);
                SaveMTCData(mTCData, books, false);
            }
        }
        // The finished flag is the value read on entry, so a list fetched just now is applied in
        // this call only with isForce.
        if (!error && (finished || isForce)) {
            // The staging folder may have been emptied or changed since the fetch (it lies under a
            // cache the system may purge): what is not whole is fetched again before anything
            // changes, and an apply never goes on without it.
            std::vector<StagedFile> states;
            // In place there is no second copy to compare; states stays empty and Apply does not
            // look at it.
            if (tCRTPath != desRTPath) {
                states = CheckStaged(mTCData, tCRTPath, desRTPath);
                std::vector<std::size_t> missing;
                std::int64_t missingSize = 0;
                for (std::size_t i = 0; i < states.size(); ++i)
                    if (states[i] == StagedFile::Missing) {
                        missing.push_back(i);
                        missingSize += SizeOf((*list)[i]);
                    }
                if (!missing.empty()) {
                    PDebug::LogWarning(
                        "CommitMTCData: {0} staged files of {1} are missing or damaged; they are "
                        "fetched again",
                        missing.size(), staged);
                    // The flag is withdrawn before the fetch, so a stop in the middle makes the
                    // next call go through the whole list, where CopyFile2Des passes over files
                    // whose mD5 already matches.
                    mTCData->Set(MTCDataKey::updateFinish, false);
                    SaveMTCData(mTCData, books, false);
                    co_await fetch(std::move(missing), missingSize);
                    if (!error) {
                        mTCData->Set(MTCDataKey::updateFinish, true);
                        SaveMTCData(mTCData, books, false);
                        // The whole list is examined again, since Apply needs current states and
                        // other staged files may have changed during the wait.
                        states = CheckStaged(mTCData, tCRTPath, desRTPath);
                        if (std::count(states.begin(), states.end(), StagedFile::Missing) > 0)
                            throw HotFixError("the files fetched again into " + staged + " do not hold");
                    }
                }
            }
            if (!error) Apply(mTCData, progressKey, desRTPath, tCRTPath, states);
        }
    } catch (const std::exception& e) {
        PDebug::LogWarning("CommitMTCData Error: {0}", e.what());
        error = true;
    }
    if (callback) callback(error);
}

// Gives one state per update entry in list order, which Apply relies on to match them by position.
// A whole staged copy is preferred to an installed one, and a malformed entry throws.
std::vector<PHotFixCtr::StagedFile> PHotFixCtr::CheckStaged(const base::DictPtr& mTCData,
                                                            const std::string& tCRTPath,
                                                            const std::string& desRTPath) const {
    const std::string staged = Staged(tCRTPath, desRTPath);
    std::vector<StagedFile> out;
    for (const Value& e : *ListOf(mTCData, MTCDataKey::updateList)) {
        if (!e.IsDict()) throw HotFixError("a file item is not an object");
        const std::string rel = hotfix::RelPath(hotfix::RequiredText(e.AsDict(), MHFSecItemKey::path));
        const std::string src = hotfix::JoinLocal(staged, rel);
        const Expect expect = ExpectOf(e.AsDict());
        if (Holds(src, expect)) {
            out.push_back(StagedFile::Ready);
        } else if (expect.digest && Holds(hotfix::JoinLocal(desRTPath, rel), expect)) {
            // Only a digest can show that the installed file is the new version and not the one
            // being replaced, so an entry without any needs a staged copy.
            out.push_back(StagedFile::Installed);
        } else {
            if (!Exists(src))
                PDebug::LogWarning("CommitMTCData Error: SrcPath {0} Not Exist.", src);
            else
                PDebug::LogWarning("CommitMTCData Error: SrcPath {0} does not match its item.", src);
            out.push_back(StagedFile::Missing);
        }
    }
    return out;
}

// Plans first, then acts. A throw before the mark is written leaves the destination untouched; a
// throw during the copies leaves the mark for FinishBegunApply to find.
void PHotFixCtr::Apply(const base::DictPtr& mTCData, const std::string& progressKey,
                       const std::string& desRTPath, const std::string& tCRTPath,
                       const std::vector<StagedFile>& states) {
    // Every path is checked before anything changes, so a bad entry applies nothing.
    std::vector<std::string> removals;
    for (const Value& e : *ListOf(mTCData, MTCDataKey::removeList)) {
        if (!e.IsString()) throw HotFixError("a removal entry is not text");
        removals.push_back(hotfix::JoinLocal(desRTPath, e.AsString()));
    }
    struct Copy {
        std::string src, des;
        Expect expect;
    };
    std::vector<Copy> copies;
    const bool inPlace = desRTPath == tCRTPath;
    if (!inPlace) {
        const std::string staged = Staged(tCRTPath, desRTPath);
        base::ListPtr list = ListOf(mTCData, MTCDataKey::updateList);
        // States must come from CheckStaged on this same list; another length means that the
        // positions do not correspond.
        if (states.size() != list->size()) throw HotFixError("the staged files were not checked");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Value& e = (*list)[i];
            if (!e.IsDict()) throw HotFixError("a file item is not an object");
            if (states[i] == StagedFile::Missing) throw HotFixError("a staged file is missing");
            // The wanted version is already in the destination, and its staged source may be gone.
            if (states[i] == StagedFile::Installed) continue;
            const std::string rel = hotfix::RelPath(hotfix::RequiredText(e.AsDict(), MHFSecItemKey::path));
            copies.push_back(
                {hotfix::JoinLocal(staged, rel), hotfix::JoinLocal(desRTPath, rel), ExpectOf(e.AsDict())});
        }
    }
    hfProgress->SetHFState(progressKey, static_cast<int>(HF_STATE::HF_PATCH));
    const std::string books = Books(tCRTPath, desRTPath);
    const std::string mark = hotfix::Join(books, kApplyMark);
    const std::string record = hotfix::Join(books, MConfig::TC_NAME);
    // Only the mark's existence counts, so it is empty. It has to be there before the first
    // removal, or an apply cut short would look like one never begun.
    if (!hotfix::WriteFile(mark, "")) throw HotFixError("the apply could not be marked in " + books);
    // Removals come before the copies, so a path that is both removed and copied ends up with the
    // new file.
    for (const auto& path : removals) Remove(path);
    if (inPlace) {
        hfProgress->SetHFState(progressKey, static_cast<int>(HF_STATE::TCFILE_RMVFILES));
        // The record goes before the folder. If the cleanup stops in between, FinishBegunApply
        // finds a mark without a record and just deletes the mark.
        Remove(record);
        hotfix::RemoveTree(books);
        return;
    }
    for (const Copy& c : copies) {
        // The file is read whole and written from the same buffer, so the bytes that were hashed
        // are the bytes installed.
        std::string bytes;
        // Checked as it is copied: a file that changed since the check stops the apply, and the
        // mark makes the next start check again.
        if (!engine::ReadWholeFile(c.src, bytes) ||
            (c.expect.digest && PEncode::MD5Str(bytes) != *c.expect.digest))
            throw HotFixError("the staged file " + c.src + " changed before it was copied");
        if (!hotfix::WriteFile(c.des, bytes))
            throw HotFixError("the file " + c.src + " could not be copied to " + c.des);
    }
    // Reached only after the copies succeeded, as a failed one throws. Until then the staged files
    // are kept as the source for a repeated apply.
    if (Exists(tCRTPath)) {
        hfProgress->SetHFState(progressKey, static_cast<int>(HF_STATE::TCFILE_RMVFILES));
        // The record goes first: a staging folder with the mark and no record is finished.
        Remove(record);
        hotfix::RemoveTree(tCRTPath);
    }
}

// Tells whether a begun apply was found, not whether it was completed: true also covers an apply
// put back for a new fetch or given up.
bool PHotFixCtr::FinishBegunApply(const std::string& desRTPath, const std::string& tCRTPath) {
    const std::string books = Books(tCRTPath, desRTPath);
    const std::string mark = hotfix::Join(books, kApplyMark);
    if (!Exists(mark)) return false;
    PDebug::Log("PHotFixCtr: completing the apply begun in {0}", tCRTPath);
    base::DictPtr rec = ReadJsonFile(hotfix::Join(books, MConfig::TC_NAME));
    try {
        if (rec) {
            std::vector<StagedFile> states;
            // The repeat starts from the beginning: a file copied before the stop is copied again
            // if its staged copy holds, or else is recognised as installed by its digest.
            if (desRTPath != tCRTPath) states = CheckStaged(rec, tCRTPath, desRTPath);
            if (std::count(states.begin(), states.end(), StagedFile::Missing) == 0) {
                Apply(rec, LevelKey(), desRTPath, tCRTPath, states);
                return true;
            }
            // Nothing is lost by starting over: the apply only removes and copies. The record
            // stays, so the update that finds it fetches what is missing first.
            PDebug::LogWarning(
                "PHotFixCtr: the begun apply of {0} misses staged files; they are fetched again", tCRTPath);
            // Dropping the mark while keeping the record and the good staged files turns the begun
            // apply back into a pending update for CommitMTCData.
            hotfix::RemoveFile(mark);
            return true;
        }
    } catch (const std::exception& e) {
        PDebug::LogWarning("PHotFixCtr: the begun apply of {0} cannot be completed: {1}", tCRTPath, e.what());
    }
    // Reached with no record or after an exception. In place, tCRTPath is the installed tree
    // itself, so only the mark may go; a separate staging folder is discarded whole.
    if (desRTPath == tCRTPath)
        hotfix::RemoveFile(mark);
    else
        hotfix::RemoveTree(tCRTPath);
    return true;
}

}  // namespace PModule
