/*
 * Loads scenes and makes node copies from templates, each from an outer or an inner store. Scene
 * calls return the name once a load has started, or nothing when a callback is given to LoadScene,
 * which then carries the outcome. An outer scene is loaded by a coroutine and activated as a
 * separate step; an inner one goes to the engine's SceneLoader and answers from its completion
 * handler. Templates go through LoadRes, and the first node of the template is copied under the
 * requested parent.
 */
#include <exception>

#include "core/PDebug.h"
#include "engine/assets/AssetKinds.h"
#include "engine/object/Engine.h"
#include "res/manager/GuardedCall.h"
#include "res/manager/HandleGuard.h"
#include "res/manager/PResCtr.h"

namespace PModule {

namespace {

using NameCb = PResCtr::NameCb;

// An empty optional is how a failed scene load is told to the callback; a missing callback is
// ignored.
void Answer(const NameCb& cb, std::optional<std::string> result) {
    if (cb) GuardedCall("scene load callback", [&] { cb(std::move(result)); });
}

void Report(const PResCtr::PercentCb& cb, float p) {
    if (cb) GuardedCall("scene load progress", [&] { cb(p); });
}

// The copy of a template under `parent` (null: at the root of the active scene), named as the
// template names it.
PResCtr::NodePtr CopyUnder(const base::ObjectPtr& loaded, engine::Node* parent) {
    // The cast gives null both for a null object and for an asset of another kind, so such input
    // ends as a null copy, as does a template without nodes.
    auto tpl = std::dynamic_pointer_cast<engine::TemplateAsset>(loaded);
    if (!tpl || !tpl->IsLive() || !tpl->Template() || tpl->Template()->nodes.empty()) return nullptr;
    return engine::Engine::Current().Instantiate(tpl->Template()->nodes.front(), parent);
}

}  // namespace

// resType 1 means outer, 2 means inner, and another value such as 0 tries outer first and then
// inner. With a callback the return value is empty even when the load succeeds.
std::optional<std::string> PResCtr::LoadScene(const std::string& name, NameCb callback, int resType,
                                              PercentCb percentCallback) {
    if (callback) {
        if (resType == 1) {
            LoadSceneOuter(name, std::move(callback), std::move(percentCallback));
        } else if (resType == 2) {
            LoadSceneInner(name, std::move(callback), std::move(percentCallback));
        } else {
            std::weak_ptr<PResCtr> w = Weak();
            // A missing entry, a routine that cannot start and a failed load all arrive here as an
            // empty result, which sends the same name to the inner loader. The manager is held
            // weakly, so if it has gone by then the caller gets the failure at once.
            NameCb fallback = [w, name, callback, percentCallback](std::optional<std::string> result) {
                if (result && !result->empty()) {
                    Answer(callback, std::move(result));
                    return;
                }
                if (auto self = w.lock())
                    self->LoadSceneInner(name, callback, percentCallback);
                else
                    Answer(callback, std::nullopt);
            };
            LoadSceneOuter(name, std::move(fallback), percentCallback);
        }
        return std::nullopt;
    }
    if (resType == 1) return LoadSceneOuter(name, {}, {});
    if (resType == 2) return LoadSceneInner(name, {}, {});
    // Without a callback the inner loader is tried only if the outer load could not be started. A
    // load that starts and fails later does not come back here, since the name has already been
    // returned.
    if (auto outer = LoadSceneOuter(name, {}, {})) return outer;
    return LoadSceneInner(name, {}, {});
}

std::optional<std::string> PResCtr::LoadSceneOuter(const std::string& name, NameCb callback,
                                                   PercentCb percentCallback) {
    MResItemAasPtr entry = GetResItemOuter(name);
    if (!entry) {
        Answer(callback, std::nullopt);
        return std::nullopt;
    }
    // Scene entries are not quality variants: the address is used as written.
    if (!Start(LoadSceneOuterCrt(entry->nm, callback, std::move(percentCallback)))) {
        PDebug::LogWarning("PResCtr.LoadSceneOuter Error");
        Answer(callback, std::nullopt);
        return std::nullopt;
    }
    return name;
}

engine::Routine PResCtr::LoadSceneOuterCrt(std::string key, NameCb callback, PercentCb percentCb) {
    return SceneOuterImpl(Weak(), std::move(key), std::move(callback), std::move(percentCb));
}

// Takes only the address and callbacks and leaves the manager pointer unnamed, so the scene load
// can finish without the manager.
engine::Routine PResCtr::SceneOuterImpl(std::weak_ptr<PResCtr>, std::string key, NameCb callback,
                                        PercentCb percentCb) {
    HandleGuard g(Assets().LoadSceneAsync(key, engine::SceneLoadMode::Single, false, 100));
    // An outer load reports twice: the value before the wait, and 1 at the end, after a failure as
    // well.
    Report(percentCb, g.h.PercentComplete());
    co_await g.h;
    if (g.h.Status() == engine::AsyncStatus::Succeeded) {
        // The result has to be read before Drop gives up the handle; the local pointer then keeps
        // the instance for the activation.
        auto instance = std::dynamic_pointer_cast<engine::SceneInstance>(g.h.Result());
        // The instance keeps the scene: no handle of a scene stays with the manager.
        g.Drop();
        engine::SceneOperationPtr activation = instance ? instance->ActivateAsync() : nullptr;
        if (activation) {
            engine::SceneOperation::Awaiter built = activation->operator co_await();
            co_await built;
        }
        // The callback runs after the activation has been awaited and receives the entry's
        // address, whereas LoadSceneOuter returns the name it was asked for.
        Answer(callback, key);
    } else {
        g.Drop();
        PDebug::LogWarning("PResCtr.LoadSceneOuter Error");
        Answer(callback, std::nullopt);
    }
    Report(percentCb, 1);
}

// Returning the name means the operation was created, not that the scene is ready. A refused load
// and a thrown std::exception end the same way: a log line, an empty answer to the callback and an
// empty return.
std::optional<std::string> PResCtr::LoadSceneInner(const std::string& name, NameCb callback,
                                                   PercentCb percentCb) {
    try {
        std::string error;
        engine::SceneOperationPtr op = engine::Engine::Current().Service<engine::SceneLoader>().LoadAsync(
            name, engine::SceneLoadMode::Single, &error);
        if (!op) {
            PDebug::LogError("LoadSceneInner Error:" + error + "   name:" + name);
            Answer(callback, std::nullopt);
            return std::nullopt;
        }
        // The handler needs its own registration id to remove itself, but the id is known only
        // when OnCompleted returns. Both sides therefore share one cell that is filled afterwards.
        auto id = std::make_shared<std::uint32_t>(0);
        *id = op->OnCompleted([callback, name, id](engine::SceneOperation& done) {
            done.RemoveCompleted(*id);
            Answer(callback, name);
        });
        // The result of Start is ignored on purpose of the load itself: if the routine cannot run,
        // the scene still loads and only the progress calls are missing.
        if (percentCb) Start(ReportSceneProgress(op, std::move(percentCb)));
        return name;
    } catch (const std::exception& e) {
        PDebug::LogError("LoadSceneInner Error:" + std::string(e.what()) + "   name:" + name);
        Answer(callback, std::nullopt);
        return std::nullopt;
    }
}

// Reports once a frame and stops as soon as the operation is done, so the last value a caller sees
// may be below 1. A null operation ends it at once.
engine::Routine PResCtr::ReportSceneProgress(engine::SceneOperationPtr operation, PercentCb percentCb) {
    while (operation && !operation->IsDone()) {
        Report(percentCb, operation->Progress());
        co_await engine::NextFrame{};
    }
}

PResCtr::NodePtr PResCtr::LoadPrefab(const std::string& fileName, int resType, engine::Node* t,
                                     NodeCb callback, PercentCb percentCb, std::function<void()> failed) {
    // Only 2 selects the inner store; 0, 1 or 3 all load from store 1.
    const int store = resType == 2 ? 2 : 1;
    const auto* type = TypeOf<engine::TemplateAsset>();
    if (callback) {
        // The parent may go while the template loads: the copy then goes nowhere.
        engine::Ref<engine::Node> parent = t ? engine::Ref<engine::Node>::FromRaw(t) : nullptr;
        // Tells a parent that was never given from one that has since gone: the first puts the
        // copy at the scene root, the second counts as a failure.
        const bool hadParent = t != nullptr;
        AssetCb place = [fileName, parent, hadParent, callback, failed](ObjectPtr loaded) {
            if (!engine::IsLive(loaded.get()) || (hadParent && !parent.IsLive())) {
                PDebug::LogWarning("PResCtr.LoadPrefab Error1: " + fileName);
                if (failed) failed();
                return;
            }
            NodePtr copy = CopyUnder(loaded, parent.Get());
            if (!copy) {
                PDebug::LogWarning("PResCtr.LoadPrefab Error1: " + fileName);
                if (failed) failed();
                return;
            }
            callback(copy);
        };
        LoadRes(type, fileName, store, "", std::move(place), std::move(percentCb));
        return nullptr;
    }
    ObjectPtr loaded = LoadRes(type, fileName, store, "", {}, {});
    // Here a failure shows as a null return and a warning; the failed function is used by the
    // callback form alone.
    NodePtr copy = engine::IsLive(loaded.get()) ? CopyUnder(loaded, t) : nullptr;
    if (!copy) PDebug::LogWarning("PResCtr.LoadPrefab Error2: " + fileName);
    return copy;
}

}  // namespace PModule
