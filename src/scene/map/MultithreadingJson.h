#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "engine/assets/Assets.h"
#include "engine/object/WorkerTask.h"
#include "scene/map/MapDataJson.h"

namespace PModule {

// Loads map blocks by id "x_y": the block's text asset through the resource manager, parsed on a
// worker task, the record handed to the scripts on the main thread as "map_static_data"
// [id, record], in the order the parses finish. Each request loads, parses and posts again:
// nothing is cached. When a new parse brings the tracked tasks to `taskLimit`, the main thread
// waits until one of them has finished.
class MultithreadingJson : public base::Object {
public:
    static constexpr const char* kEvent = "map_static_data";

    int taskLimit = 5;
    // Never made; nothing uses it.
    std::shared_ptr<std::map<std::int32_t, MapDataJson>> mapDataDic;
    std::vector<engine::WorkerTaskPtr> tasks;
    engine::TaskStarter taskFactory;

    // Main thread; returns at once.
    void JsonToMapDataAsync(const std::string& blockId);

    // Both integers of "x_y" (further parts ignored); false for anything else, and for a part
    // outside the 32-bit range.
    static bool ParseBlockId(std::string_view blockId, std::int32_t& x, std::int32_t& y);
    static std::string AssetName(std::int32_t x, std::int32_t y);

private:
    void OnBlockTextLoaded(std::int32_t x, std::int32_t y, const std::shared_ptr<engine::TextAsset>& asset);
    static void ParseBlock(std::int32_t x, std::int32_t y, const std::string& json);
    static void PostBlock(const std::string& id, const MapDataJson& record);
};

void RegisterMultithreadingJsonTypes();

}  // namespace PModule
