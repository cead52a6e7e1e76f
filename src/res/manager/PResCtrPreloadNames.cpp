/*
 * Loads named assets ahead of use, either a list one after another with progress or a single one
 * whose object is handed back. The public calls pass a coroutine to Start and answer the end
 * callback themselves when it cannot run. The coroutines hold the manager weakly and lock it again
 * after a wait, so a pending preload does not keep it alive. With a label, names are looked up in
 * that label's index once EnsureLabelIndex has finished; without one, through GetResItemOuter.
 */
#include <exception>

#include "core/PDebug.h"
#include "engine/object/Engine.h"
#include "res/manager/GuardedCall.h"
#include "res/manager/PResCtr.h"

namespace PModule {

void PResCtr::PreloadResByNames(const std::string& label, const StrList& names, EndCb endCallback,
                                PercentCb percentCallback, float timeout) {
    // endCallback is copied into the routine, not moved, because the failure branch still has to
    // call it.
    if (!Start(PreloadResByNamesCrt(label, names, endCallback, std::move(percentCallback), timeout))) {
        PDebug::LogError("PreloadResByNames error: no routine controller");
        if (endCallback) GuardedCall("preload end callback", endCallback);
    }
}

void PResCtr::PreloadResByName(const std::string& label, const std::string& name, AssetCb endCallback) {
    if (!Start(PreloadResByNameCrt(label, name, endCallback))) {
        PDebug::LogError("PreloadResByName error: no routine controller");
        if (endCallback) GuardedCall("preload end callback", [&] { endCallback(nullptr); });
    }
}

engine::Routine PResCtr::PreloadResByNamesCrt(std::string label, StrList names, EndCb endCallback,
                                              PercentCb percentCallback, float timeout) {
    return NamesImpl(Weak(), std::move(label), std::move(names), std::move(endCallback),
                     std::move(percentCallback), timeout);
}

engine::Routine PResCtr::PreloadResByNameCrt(std::string label, std::string name, AssetCb endCallback) {
    return NameImpl(Weak(), std::move(label), std::move(name), std::move(endCallback));
}

// With timeout 5 and startTime 10 the wait gives up once Now() reaches 15. A zero or negative
// time-out does not wait a frame, and an empty flag function waits the full time.
engine::Routine PResCtr::WaitFlagOrTimeout(float timeout, float startTime, std::function<bool()> flag) {
    // Written so that a time-out that is not a number ends the wait at once.
    while (!(flag && flag()) && LoadIndicator::Now() - startTime < timeout) co_await engine::NextFrame{};
}

engine::Routine PResCtr::NamesImpl(std::weak_ptr<PResCtr> w, std::string label, StrList names,
                                   EndCb endCallback, PercentCb percentCallback, float timeout) {
    auto report = [&percentCallback](int done, int total) {
        if (percentCallback)
            GuardedCall("preload progress callback",
                        [&] { percentCallback(static_cast<float>(done) / static_cast<float>(total)); });
    };
    // (type name, name) in the order they load.
    std::vector<std::pair<std::string, std::string>> order;
    const bool byLabel = !label.empty();
    if (byLabel) {
        engine::Routine ensure = EnsureLabelIndex(w, label);
        co_await std::move(ensure);
        auto self = w.lock();
        const MResItemIndex* items = self ? self->labelIndex.Find(label) : nullptr;
        if (items) {
            // Grouping puts names of one type next to each other in the load order. Names the
            // label does not hold are dropped here and do not count towards the total.
            OrderedMap<StrList> groups;
            for (const auto& name : names)
                if (const MResItemAasPtr* e = items->Find(name); e && *e) groups[(*e)->tp].push_back(name);
            for (const auto& [tp, list] : groups)
                for (const auto& name : list) order.emplace_back(tp, name);
        }
    } else if (auto self = w.lock()) {
        for (const auto& name : names)
            if (MResItemAasPtr e = self->GetResItemOuter(name)) order.emplace_back(e->tp, name);
    }
    // Of four names with three known, a label preload counts to 3/3, while one without a label
    // ends at 3/4. The loop runs only when something was found, so report never divides by zero.
    const int total = static_cast<int>(byLabel ? order.size() : names.size());
    int done = 0;
    for (const auto& [tp, name] : order) {
        // Each asset gets its own flag, shared with the load callback: an answer that comes after
        // the time-out still has somewhere to write and cannot mark a later asset as done.
        auto flag = std::make_shared<bool>(false);
        const float start = LoadIndicator::Now();
        {
            // The block releases the strong reference before the wait below; otherwise the
            // suspended routine would keep the manager alive.
            auto self = w.lock();
            if (!self) co_return;
            self->LoadRes(tp, name, 1, "", [flag](ObjectPtr) { *flag = true; }, {});
        }
        engine::Routine wait = WaitFlagOrTimeout(timeout, start, [flag] { return *flag; });
        co_await std::move(wait);
        // Without a label every name is a step; with one, only the assets that came in time.
        if (byLabel && !*flag) continue;
        report(++done, total);
    }
    if (endCallback) GuardedCall("preload end callback", endCallback);
}

engine::Routine PResCtr::NameImpl(std::weak_ptr<PResCtr> w, std::string label, std::string name,
                                  AssetCb endCallback) {
    auto none = [&endCallback] {
        if (endCallback) GuardedCall("preload end callback", [&] { endCallback(nullptr); });
    };
    if (!label.empty()) {
        engine::Routine ensure = EnsureLabelIndex(w, label);
        co_await std::move(ensure);
    }
    auto self = w.lock();
    if (!self) {
        none();
        co_return;
    }
    MResItemAasPtr entry;
    if (label.empty()) {
        entry = self->GetResItemOuter(name);
    } else if (const MResItemIndex* items = self->labelIndex.Find(label)) {
        if (const MResItemAasPtr* e = items->Find(name)) entry = *e;
    }
    if (!entry) {
        none();
        co_return;
    }
    // The wrapper gives LoadRes a callback even when endCallback is empty. LoadPrefab shows the
    // other form, where empty callbacks mean the object is taken from the return value.
    AssetCb pass = [endCallback](ObjectPtr o) {
        if (endCallback) endCallback(std::move(o));
    };
    self->LoadRes(entry->tp, name, 1, "", std::move(pass), {});
}

}  // namespace PModule
