/*
 * Keeps the counts and the time-out clock of a preload and registers the type for scripts.
 * ResetSection opens a section; as files finish, callers raise the counts with AddNum, restart the
 * clock with UpdateTsLast and report names with LogSuccess, while CheckTimeout tells whether
 * progress has stalled. These calls do not trigger one another, except that LogError does its own
 * counting.
 */
#include "res/manager/LoadIndicator.h"

#include "base/Bind.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "engine/object/Engine.h"

namespace PModule {

void PendingFiles::Set(const std::string& name, std::int32_t v) {
    std::lock_guard lock(mu_);
    files_[name] = v;
}

bool PendingFiles::Remove(const std::string& name) {
    std::lock_guard lock(mu_);
    return files_.erase(name) > 0;
}

// The copy is taken under the lock, in the map's name order, so the caller can go through it
// without holding the lock.
std::vector<std::string> PendingFiles::Names() const {
    std::lock_guard lock(mu_);
    std::vector<std::string> out;
    out.reserve(files_.size());
    for (const auto& [name, v] : files_) out.push_back(name);
    return out;
}

float LoadIndicator::Now() {
    auto* e = engine::Engine::CurrentOrNull();
    return e ? static_cast<float>(e->GetTime().scaledSinceStart) : 0.0f;
}

LoadIndicator& LoadIndicator::ResetSection(const std::string& secName, const std::vector<std::string>& a1Arr,
                                           float t) {
    if (t > 0) timeout = t;
    SecName = secName;
    // Only the section's count restarts; NumCur runs on across sections.
    NumCurSection = 0;
    NumTotalSection = static_cast<std::int32_t>(a1Arr.size());
    InitLogHandle(a1Arr);
    tsLast = Now();
    return *this;
}

void LoadIndicator::InitLogHandle(const std::vector<std::string>& a1Arr) {
    if (logEnabled)
        PDebug::Log("Preload start, SecName:{0} num:{1}  files:{2}", SecName, NumTotalSection,
                    PDataParse::JSONStringify(base::ToValue(a1Arr)));
    // With no set in place, LogSuccess skips its name check and LogError returns 0.
    pendingFiles.reset();
}

LoadIndicator& LoadIndicator::AddNum(std::int32_t num) {
    NumCur += num;
    NumCurSection += num;
    return *this;
}

void LoadIndicator::UpdateTsLast() {
    tsLast = Now();
}

bool LoadIndicator::CheckTimeout() const {
    // The comparison is strict: with tsLast 10 and timeout 5, time 15 is still within bounds and
    // 15.5 is not.
    return Now() - tsLast > timeout;
}

void LoadIndicator::LogSuccess(const std::string& fileName) {
    if (logEnabled)
        PDebug::Log("Load success {0}:{1}/{2} {3}:{4}/{5}", SecName, NumCurSection, NumTotalSection, fileName,
                    NumCur, NumTotal);
    // The removal runs whether or not logging is on, and a name reported twice is logged as an
    // error the second time.
    if (pendingFiles && !pendingFiles->Remove(fileName)) PDebug::LogError("FileName no exist:" + fileName);
}

std::int32_t LoadIndicator::LogError() {
    if (!pendingFiles || NumCurSection == NumTotalSection) return 0;
    std::vector<std::string> names = pendingFiles->Names();
    if (names.empty()) return 0;
    PDebug::LogError("Load error SecName:" + SecName +
                     " files:" + PDataParse::JSONStringify(base::ToValue(names)));
    const auto n = static_cast<std::int32_t>(names.size());
    // Counts the pending files as done so the section can complete: with 7 of 10 counted and 3
    // names pending, this adds 3, and a second call returns 0 because the section is full.
    AddNum(n);
    return n;
}

void RegisterLoadIndicatorTypes() {
    using L = LoadIndicator;
    // The accessors outlive this helper call, so they capture m by value.
    auto numProperty = [](base::ClassBuilder<L>& b, const char* name, std::int32_t L::*m) {
        b.Property(
            name, [m](L& l) { return l.*m; }, [m](L& l, std::int32_t v) { l.*m = v; });
    };
    base::ClassBuilder<L> b("PModule.LoadIndicator", base::TypeKind::Plain);
    b.Base<base::Object>()
        .Property(
            "logEnabled", [](L& l) { return l.logEnabled; }, [](L& l, bool on) { l.logEnabled = on; })
        .Property(
            "SecName", [](L& l) { return l.SecName; }, [](L& l, std::string s) { l.SecName = std::move(s); });
    numProperty(b, "NumCur", &L::NumCur);
    numProperty(b, "NumTotal", &L::NumTotal);
    numProperty(b, "NumCurSection", &L::NumCurSection);
    numProperty(b, "NumTotalSection", &L::NumTotalSection);
    b.Field("tsLast", &L::tsLast)
        .Field("timeout", &L::timeout)
        .Property("pendingFiles",
                  [](L& l) -> base::Value {
                      // Scripts get a copy of the names, or an empty value when there is no set.
                      if (!l.pendingFiles) return {};
                      return base::ToValue(l.pendingFiles->Names());
                  })
        .Method("ResetSection",
                [](L& l, std::string secName, std::vector<std::string> a1Arr, float timeout) {
                    // Hands back the same object for chaining, which needs an indicator already
                    // held by a shared_ptr.
                    return std::static_pointer_cast<L>(
                        l.ResetSection(secName, a1Arr, timeout).shared_from_this());
                },
                {-1.0f})
        .Params({"secName", "a1Arr", "timeout"})
        .Method("InitLogHandle", &L::InitLogHandle)
        .Params({"a1Arr"})
        .Method("AddNum",
                [](L& l, std::int32_t num) {
                    return std::static_pointer_cast<L>(l.AddNum(num).shared_from_this());
                })
        .Params({"num"})
        .Method("UpdateTsLast", &L::UpdateTsLast)
        .Method("CheckTimeout", &L::CheckTimeout)
        .Method("LogSuccess", &L::LogSuccess)
        .Params({"fileName"})
        .Method("LogError", &L::LogError);
}

}  // namespace PModule
