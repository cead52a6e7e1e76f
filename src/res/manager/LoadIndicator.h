#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Value.h"

namespace PModule {

// The files a section still expects, by name; safe to touch from several threads.
class PendingFiles {
public:
    void Set(const std::string& name, std::int32_t v);
    // False when the name was not there.
    bool Remove(const std::string& name);
    std::vector<std::string> Names() const;

private:
    mutable std::mutex mu_;
    std::map<std::string, std::int32_t> files_;
};

// The progress record of one preload: counts for the whole load and for the current section
// (one group of files loaded together), the time of the last progress and the stall time-out.
// Times are the engine's scaled time since start, in seconds. Main thread only.
class LoadIndicator : public base::Object {
public:
    LoadIndicator() = default;

    // Switches the two progress log lines on.
    bool logEnabled = false;
    std::string SecName;
    std::int32_t NumCur = 0;
    std::int32_t NumTotal = 0;
    std::int32_t NumCurSection = 0;
    std::int32_t NumTotalSection = 0;
    float tsLast = 0;
    float timeout = 5;
    // Nothing fills it: every section start leaves it empty.
    std::shared_ptr<PendingFiles> pendingFiles;

    // Opens a section of the names' count; a positive time-out replaces the one in force.
    LoadIndicator& ResetSection(const std::string& secName, const std::vector<std::string>& a1Arr,
                                float timeout = -1);
    void InitLogHandle(const std::vector<std::string>& a1Arr);
    LoadIndicator& AddNum(std::int32_t num);
    void UpdateTsLast();
    // More than the time-out since the last progress.
    bool CheckTimeout() const;
    void LogSuccess(const std::string& fileName);
    // Counts the section's pending files as done and reports them; how many there were.
    std::int32_t LogError();

    // The engine's scaled time now, as the indicator keeps it.
    static float Now();
};
using LoadIndicatorPtr = std::shared_ptr<LoadIndicator>;

void RegisterLoadIndicatorTypes();

}  // namespace PModule
