/*
 * Turns a block id into a parsed map record and sends it to scripts. JsonToMapDataAsync checks the
 * id and requests the text, OnBlockTextLoaded starts a worker task on it, ParseBlock runs there,
 * and PostBlock is queued to send the result. The worker steps are static and own copies of their
 * data, so they do not need the loader to stay alive. The task list is touched only in the load
 * callback.
 */
#include "scene/map/MultithreadingJson.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "core/PDebug.h"
#include "core/PMTDispatcher.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/device/Console.h"
#include "res/manager/PResCtr.h"

namespace PModule {

using PDebuger::PDebug;

namespace {

bool Blank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A signed decimal integer with optional blanks around it.
bool ParseInt(std::string_view s, std::int32_t& out) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        // One sign at most, directly before the digits: "+-3" and "- 3" both fail in the loop
        // below.
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Checked after each digit, so a long input cannot overflow the 64-bit value. The bound is
        // one above the largest int so that -2147483648 can pass.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    // Catches 2147483648 without a minus sign.
    if (v > 2147483647LL) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

std::string BlockId(std::int32_t x, std::int32_t y) {
    // Rebuilt from the integers, so "07_+3" is loaded and reported as "7_3"; listeners get this
    // form, not the requested text.
    return std::to_string(x) + "_" + std::to_string(y);
}

}  // namespace

bool MultithreadingJson::ParseBlockId(std::string_view blockId, std::int32_t& x, std::int32_t& y) {
    const std::size_t cut = blockId.find('_');
    if (cut == std::string_view::npos) return false;
    std::string_view rest = blockId.substr(cut + 1);
    const std::size_t next = rest.find('_');
    if (next != std::string_view::npos) rest = rest.substr(0, next);
    // "3_-4_9" gives x = 3 and y = -4. When only the second part is bad, x has already been
    // written, so use neither output after false.
    return ParseInt(blockId.substr(0, cut), x) && ParseInt(rest, y);
}

std::string MultithreadingJson::AssetName(std::int32_t x, std::int32_t y) {
    return "GD_MapData_" + BlockId(x, y) + ".json";
}

void MultithreadingJson::JsonToMapDataAsync(const std::string& blockId) {
    std::int32_t x = 0, y = 0;
    // The asset name is made from the two integers only, never from the text as given.
    if (!ParseBlockId(blockId, x, y)) {
        engine::Console::Write("MultithreadingJson.JsonToMapDataAsync Error: bad block id \"" + blockId +
                               "\"");
        return;
    }
    PDebug::Log("log json" + blockId);
    auto res = PSltCtr::Slt<PResCtr>();
    if (!res) return;
    // A loader that is gone by the time the text arrives parses nothing.
    std::weak_ptr<base::Object> self = weak_from_this();
    res->LoadRes<engine::TextAsset>(
        AssetName(x, y), 1, "", [self, x, y](std::shared_ptr<engine::TextAsset> a) {
            if (auto me = self.lock()) static_cast<MultithreadingJson*>(me.get())->OnBlockTextLoaded(x, y, a);
        });
}

void MultithreadingJson::OnBlockTextLoaded(std::int32_t x, std::int32_t y,
                                           const std::shared_ptr<engine::TextAsset>& asset) {
    if (!engine::IsLive(asset)) return;
    // The text is copied out of the asset before the task starts, so the worker does not touch the
    // asset.
    tasks.push_back(taskFactory.StartNew([x, y, text = asset->Text()] { ParseBlock(x, y, text); }));
    // Finished tasks stay in the list until the limit is reached, so the count includes them and
    // the wait may end at once. A limit of 1 or less waits for each parse.
    if (static_cast<int>(tasks.size()) < taskLimit) return;
    engine::WorkerTask::WaitAny(tasks);
    // Tasks not yet started leave the list with the finished ones; they still run and post.
    std::vector<engine::WorkerTaskPtr> running;
    for (auto& t : tasks)
        if (t && t->Status() == engine::WorkerTaskStatus::Running) running.push_back(std::move(t));
    tasks = std::move(running);
}

void MultithreadingJson::ParseBlock(std::int32_t x, std::int32_t y, const std::string& json) {
    const std::string id = BlockId(x, y);
    std::optional<MapDataJson> record = MapDataJson::Parse(json);
    // A text that does not parse ends here without a notification, so listeners cannot count on
    // one reply per request.
    if (!record) return;
    PDebug::Log("Static thread1");
    // The script values are built in PostBlock rather than here, which keeps the worker to plain
    // records.
    PMTDispatcher::Enqueue([id, r = std::move(*record)] { PostBlock(id, r); });
}

void MultithreadingJson::PostBlock(const std::string& id, const MapDataJson& record) {
    PDebug::Log("Static thread");
    if (auto bus = PSltCtr::Slt<PNotifyCtr>())
        bus->SendNotify(kEvent, base::MakeArgs({base::Value(id), base::Conv<MapDataJson>::To(record)}));
}

void RegisterMultithreadingJsonTypes() {
    RegisterMapDataTypes();
    base::ClassBuilder<MultithreadingJson>("PModule.MultithreadingJson", base::TypeKind::Plain)
        .Field("taskLimit", &MultithreadingJson::taskLimit)
        .Method("JsonToMapDataAsync", &MultithreadingJson::JsonToMapDataAsync)
        .Params({"blockId"});
}

}  // namespace PModule
