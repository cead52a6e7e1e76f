/*
 * Keeps one progress record per key and changes it on behalf of the update flows. The setters
 * create a missing record through GetMHFProItem, so a flow needs no separate set-up step.
 */
#include "hotfix/MHFProgress.h"

#include <array>

namespace PModule {

// The array is indexed by the HF_LEVEL values, so its order must follow the enum: 3 gives "FORCE",
// and 7 gives an empty string.
std::string HF_LEVEL_Name(int level) {
    static const std::array<const char*, 7> names = {"NONE",  "PRELOAD", "NORMAL", "FORCE",
                                                     "STORE", "EXTRACT", "SECTION"};
    if (level < 0 || level >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(level)];
}

std::shared_ptr<MHFProItem> MHFProgress::GetMHFProItem(const std::string& progressKey, bool ifNullCreateNew) {
    if (auto it = progressDic.find(progressKey); it != progressDic.end()) return it->second;
    if (!ifNullCreateNew) return nullptr;
    auto item = std::make_shared<MHFProItem>(progressKey);
    progressDic.emplace(progressKey, item);
    return item;
}

// Also puts the stage back to HF_START, so the level must be set before the stage. The counts and
// sizes stay as they were until InitTotalNumSize.
int MHFProgress::SetHFLevel(const std::string& progressKey, int hotFixLevel) {
    GetMHFProItem(progressKey, true)->SetHFLevel(hotFixLevel);
    return hotFixLevel;
}

void MHFProgress::SetHFState(const std::string& progressKey, int hotFixStage) {
    GetMHFProItem(progressKey, true)->SetHFState(hotFixStage);
}

void MHFProgress::InitTotalNumSize(const std::string& progressKey, int totalNum, std::int64_t totalSize) {
    auto item = GetMHFProItem(progressKey, true);
    item->curNum = 0;
    item->totalNum = totalNum;
    item->curSize = 0;
    item->totalSize = totalSize;
}

// Adds amounts rather than setting them: after 2 files of 100 bytes together and 1 of 50, the
// record shows 3 and 150.
void MHFProgress::UpdateCurNumSize(const std::string& progressKey, int num, std::int64_t size) {
    auto item = GetMHFProItem(progressKey, true);
    item->updateCurNum(num);
    item->updateCurSize(size);
}

}  // namespace PModule
