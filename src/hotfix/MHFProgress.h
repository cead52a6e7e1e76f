#pragma once

// How far the update flows have come, per progress key: the name of a level for the main flows,
// the name of a section for a section update. Scripts poll it for their update screen.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/Value.h"

namespace PModule {

enum class HF_LEVEL : int {
    NONE = 0,
    PRELOAD = 1,
    NORMAL = 2,
    FORCE = 3,
    STORE = 4,
    EXTRACT = 5,
    SECTION = 6
};

enum class HF_STATE : int {
    HF_START = 1,
    VER_CMP = 2,
    TCFILE_CREATE = 3,
    HF_GETFILES = 4,
    HF_PATCH = 5,
    TCFILE_RMVFILES = 6,
    HF_END = 7
};

// The name of a level, which is the progress key of its flow ("" for a value outside the list).
std::string HF_LEVEL_Name(int level);

struct MHFProItemKey {
    static constexpr const char* progressKey = "progressKey";
    static constexpr const char* curNum = "curNum";
    static constexpr const char* totalNum = "totalNum";
    static constexpr const char* curSize = "curSize";
    static constexpr const char* totalSize = "totalSize";
};

class MHFProItem : public base::Object {
public:
    MHFProItem() = default;
    explicit MHFProItem(std::string _progressKey) : progressKey(std::move(_progressKey)) {}

    std::string progressKey;
    std::int32_t curNum = 0;
    std::int32_t totalNum = 0;
    std::int64_t curSize = 0;
    std::int64_t totalSize = 0;
    int hotFixLevel = 0;
    int hotFixStage = static_cast<int>(HF_STATE::HF_START);

    void updateCurNum(int num) { curNum += num; }
    void updateCurSize(std::int64_t size) { curSize += size; }
    void SetHFLevel(int level) {
        hotFixLevel = level;
        hotFixStage = static_cast<int>(HF_STATE::HF_START);
    }
    void SetHFState(int stage) { hotFixStage = stage; }
};

// The records by key; a record once made stays for the table's lifetime.
class MHFProgress : public base::Object {
public:
    std::map<std::string, std::shared_ptr<MHFProItem>> progressDic;

    std::shared_ptr<MHFProItem> GetMHFProItem(const std::string& progressKey, bool ifNullCreateNew);
    // Returns `hotFixLevel` unchanged.
    int SetHFLevel(const std::string& progressKey, int hotFixLevel);
    void SetHFState(const std::string& progressKey, int hotFixStage);
    void InitTotalNumSize(const std::string& progressKey, int totalNum, std::int64_t totalSize);
    void UpdateCurNumSize(const std::string& progressKey, int num, std::int64_t size);
};

}  // namespace PModule
