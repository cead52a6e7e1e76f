// The pause of covered panels, the queries of the scripts, changes to whole panels, the bulk
// closes and the scene loads of PPnlCtr.

#include <algorithm>

#include "core/EngineExt.h"
#include "core/PCoroutineCtr.h"
#include "core/PSltCtr.h"
#include "engine/device/Console.h"
#include "engine/object/Engine.h"
#include "engine/ui/Canvas.h"
#include "res/manager/PResCtr.h"
#include "scene/node/PNodeBdl.h"
#include "scene/ui/PPnlCtr.h"

namespace PModule {

namespace {

// Null is rejected before IsLive is called, so a lookup result can be passed in without a test of
// its own.
bool Live(const engine::Node* n) {
    return n && n->IsLive();
}

// A null list and an empty one both give an empty vector. A caller that must tell them apart has
// to test the pointer first, as PanelOnScene does for its types.
std::vector<std::string> Strings(const base::ListPtr& list) {
    std::vector<std::string> out;
    if (list)
        for (const base::Value& v : *list) out.push_back(v.AsString());
    return out;
}

// The node's own bundle first, then those of its active subtree, in the engine's order.
std::vector<std::shared_ptr<PNodeBdl>> BundlesOf(engine::Node* node) {
    // An inactive panel yields no bundles at all, so pausing or resuming it changes only the flag
    // on its item.
    return Live(node) && node->ActiveInTree() ? node->GetComponentsInSubtree<PNodeBdl>(false)
                                              : std::vector<std::shared_ptr<PNodeBdl>>{};
}

// Null covers three cases: the node is gone, it has no bundle, or the bundle has no table. The
// cast pointer shares ownership, so the caller keeps the table alive.
base::ObjectPtr TableOf(engine::Node* node) {
    auto bundle = Live(node) ? node->GetComponent<PNodeBdl>() : nullptr;
    return bundle && bundle->GetBindSrc() ? std::static_pointer_cast<base::Object>(bundle->GetBindSrc())
                                          : nullptr;
}

}  // namespace

// ---- pause ----

void PPnlCtr::CloseItem(const PnlItemPtr& item) {
    // Searches for the item itself because an index remembered from before may have shifted. An
    // item already off the stack is not found, which makes a second call do nothing.
    auto at = std::find(panelItems.begin(), panelItems.end(), item);
    if (at != panelItems.end()) CloseAt(static_cast<int>(at - panelItems.begin()), true, 0, nullptr);
}

void PPnlCtr::PausePanel(const PnlItemPtr& item) {
    // Already paused panels stop here, so the repeated walks of RefreshPause notify the bundles
    // only on a real change.
    if (!item || !item->isValid || item->isPause) return;
    // The flag is set before any bundle is told, so a bundle that leads back here for the same
    // panel meets the guard above instead of recursing.
    item->isPause = true;
    engine::Node* node = item->pnlNode.Get();
    // A panel whose node no longer lives has nothing to pause and is taken off the stack instead.
    // This can change panelItems, so callers must not hold iterators into it across the call.
    if (!Live(node)) {
        CloseItem(item);
        return;
    }
    // Only the first bundle in the list is called with true; those after it get false.
    bool first = true;
    for (const auto& b : BundlesOf(node)) {
        b->Pause(first);
        first = false;
    }
}

void PPnlCtr::ResumePanel(const PnlItemPtr& item) {
    // The mirror of the guard in PausePanel: a panel that is not paused gets no resume call.
    if (!item || !item->isValid || !item->isPause) return;
    item->isPause = false;
    engine::Node* node = item->pnlNode.Get();
    // The gone node is noticed here too, but only for a panel that was paused; one that was
    // running has already returned at the guard.
    if (!Live(node)) {
        CloseItem(item);
        return;
    }
    bool first = true;
    for (const auto& b : BundlesOf(node)) {
        b->Resume(first);
        first = false;
    }
}

void PPnlCtr::ApplyPauseRule(const PnlItemPtr& item) {
    // An item that is not on the stack has no position, so nothing can be said to cover it and the
    // rule does not apply.
    auto at = std::find(panelItems.begin(), panelItems.end(), item);
    if (at == panelItems.end()) return;
    const PnlData& d = *item->pnlData;
    // A value of 0 takes the panel out of the covering rule. It copies the state of the bundle on
    // its rootNode instead: if that one is paused, this panel starts paused, and otherwise it is
    // left alone.
    if (d.pause == 0) {
        engine::Node* root = d.rootNode.Get();
        auto bundle = Live(root) ? root->GetComponent<PNodeBdl>() : nullptr;
        if (bundle && bundle->IsPause()) PausePanel(item);
        return;
    }
    // Looks only at the panels above the item, from the top down to at + 1. In the pause value bit
    // 1 means the panel covers what lies below and bit 2 means it can be paused by a cover, so 3
    // does both.
    for (auto it = panelItems.end(); it != at + 1;) {
        --it;
        if ((*it)->pnlData->pause & 1) {
            // Returning straight after this matters twice: PausePanel may have erased from
            // panelItems and invalidated the iterators, and the panels further down are already
            // beneath the same cover.
            if (d.pause & 2) PausePanel(item);
            return;
        }
    }
    // From here on nothing covers the item, so only its own bit 1 can affect others.
    if (!(d.pause & 1)) return;
    // A copy is walked because PausePanel can close a panel whose node has gone, which would erase
    // from panelItems in the middle of the loop.
    const std::vector<PnlItemPtr> below(panelItems.begin(), at);
    for (const PnlItemPtr& p : below)
        if (p->pnlData->pause & 2) PausePanel(p);
}

void PPnlCtr::RefreshPause() {
    // A close inside the walk (a panel whose node went) asks for another walk once this one ends.
    if (refreshDepth_ > 0) {
        refreshAgain_ = true;
        return;
    }
    ++refreshDepth_;
    do {
        refreshAgain_ = false;
        // Taken anew for each pass, so panels closed in the last one are missing and panels that
        // were opened take part.
        const std::vector<PnlItemPtr> snapshot = panelItems;
        bool covered = false;
        // Runs from the top down, since a panel's state depends only on those above it. With the
        // pause values 2, 3, 2 from the bottom, the top panel and the middle one resume, the
        // middle one then covers, and the lowest pauses.
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            const PnlItemPtr& item = *it;
            // The snapshot can still hold a panel that was closed earlier in this same pass.
            if (!item->isValid) continue;
            if (!covered) {
                // The covering panel itself also resumes; the cover counts only for those beneath
                // it. A covered panel without bit 2 gets neither call and keeps the state it had.
                ResumePanel(item);
                if (item->pnlData->pause & 1) covered = true;
            } else if (item->pnlData->pause & 2) {
                PausePanel(item);
            }
        }
    } while (refreshAgain_);
    // Lowered only after a pass has ended without a new request; until then every nested call
    // takes the early return above.
    --refreshDepth_;
}

// ---- queries ----

int PPnlCtr::IndexByName(const std::string& panelName) const {
    for (std::size_t i = 0; i < panelItems.size(); ++i)
        if (panelItems[i]->pnlData->panelName == panelName) return static_cast<int>(i);
    return -1;
}

int PPnlCtr::IndexById(int instanceId) const {
    for (std::size_t i = 0; i < panelItems.size(); ++i)
        if (const engine::Node* n = panelItems[i]->pnlNode.Raw(); n && n->GetObjectId() == instanceId)
            return static_cast<int>(i);
    return -1;
}

int PPnlCtr::TopIndexByName(const std::string& panelName) const {
    // The test reads the index before lowering it, so the body sees size - 1 down to 0. For an
    // empty stack the test is 0 > 0 and the unsigned index is never used.
    for (std::size_t i = panelItems.size(); i-- > 0;)
        if (panelItems[i]->pnlData->panelName == panelName) return static_cast<int>(i);
    return -1;
}

int PPnlCtr::TopIndexById(int instanceId) const {
    // The null test comes first because an item can stay on the stack without a node, and such an
    // item has no id to compare.
    for (std::size_t i = panelItems.size(); i-- > 0;)
        if (const engine::Node* n = panelItems[i]->pnlNode.Raw(); n && n->GetObjectId() == instanceId)
            return static_cast<int>(i);
    return -1;
}

engine::Node* PPnlCtr::GetPanelByName(const std::string& panelName) const {
    return NodeAt(IndexByName(panelName));
}

engine::Node* PPnlCtr::GetPanelById(int instanceId) const {
    return NodeAt(IndexById(instanceId));
}

std::vector<engine::Node*> PPnlCtr::GetPanelsByName(const std::string& panelName) const {
    std::vector<engine::Node*> out;
    for (const auto& item : panelItems)
        if (item->pnlData->panelName == panelName) out.push_back(item->pnlNode.Get());
    return out;
}

std::vector<std::string> PPnlCtr::GetAllPanelNames() const {
    std::vector<std::string> out;
    out.reserve(panelItems.size());
    for (const auto& item : panelItems) out.push_back(item->pnlData->panelName);
    return out;
}

base::ObjectPtr PPnlCtr::GetBindSrcByName(const std::string& panelName) const {
    return TableOf(GetPanelByName(panelName));
}

base::ObjectPtr PPnlCtr::GetBindSrcById(int instanceId) const {
    return TableOf(GetPanelById(instanceId));
}

base::ObjectPtr PPnlCtr::GetBindSrcByGameObject(engine::Node* obj) const {
    // Matches only a panel's own root node. An object inside a panel has a different id and gives
    // null; GetRootNodeByChild finds its root.
    return obj ? GetBindSrcById(obj->GetObjectId()) : nullptr;
}

base::ListPtr PPnlCtr::GetBindSrcsByName(const std::string& panelName) const {
    // The list is created even when nothing matches, so callers get an empty list and not null.
    auto out = std::make_shared<base::List>();
    for (const auto& item : panelItems)
        if (item->pnlData->panelName == panelName) out->push_back(base::Value(TableOf(item->pnlNode.Get())));
    return out;
}

bool PPnlCtr::CheckExistByName(const std::string& panelName) const {
    return IndexByName(panelName) >= 0;
}

bool PPnlCtr::CheckExistById(int instanceId) const {
    return IndexById(instanceId) >= 0;
}

bool PPnlCtr::CheckExistByGid(int gid) const {
    // A mask of 0 shares no bit with any panel and always gives false.
    return std::any_of(panelItems.begin(), panelItems.end(),
                       [gid](const auto& item) { return (item->pnlData->gid & gid) != 0; });
}

bool PPnlCtr::CheckExistByNames(const std::vector<std::string>& names, int isAll) const {
    if (isAll == 0)
        return std::any_of(names.begin(), names.end(), [this](const auto& n) { return CheckExistByName(n); });
    return std::all_of(names.begin(), names.end(), [this](const auto& n) { return CheckExistByName(n); });
}

bool PPnlCtr::CheckExistScene(const std::string& name) const {
    const engine::Scene* active = engine::Engine::Current().GetActiveScene();
    // Without an active scene no name matches, not even an empty one.
    if (!active) return false;
    std::string leaf = name;
    // Accepts a path in either slash style, a file name or a bare scene name. The directory goes
    // first, so that a dot in a folder name is not taken for the suffix.
    if (const auto slash = leaf.find_last_of("/\\"); slash != std::string::npos)
        leaf = leaf.substr(slash + 1);
    // Only the last dot counts: "maps/city.day.scene" becomes "city.day.scene" and then
    // "city.day". A bare scene name that contains a dot is shortened in the same way.
    if (const auto dot = leaf.rfind('.'); dot != std::string::npos) leaf = leaf.substr(0, dot);
    return active->GetName() == leaf;
}

engine::Node* PPnlCtr::GetRootNodeByChild(engine::Node* child) const {
    // Climbs from the child through its parents and stops at the nearest node with a named bundle.
    // Bundles with an empty pnlName are passed over, so nested bundles inside a panel do not end
    // the search.
    for (engine::Node* n = Live(child) ? child : nullptr; n; n = n->GetParent())
        for (const auto& b : n->GetComponents<PNodeBdl>())
            if (!b->pnlName.empty()) return n;
    return nullptr;
}

engine::Node* PPnlCtr::GetChildNodeByName(const std::string& panelName, const std::string& nodeName,
                                          engine::Node* exld, base::ListPtr idxArr) const {
    return EngineExt::GetNodeFromChild(GetPanelByName(panelName), nodeName, exld, idxArr);
}

engine::Node* PPnlCtr::GetChildNodeByPath(const std::string& panelName,
                                          const std::vector<std::string>& nodeNames,
                                          base::ListPtr idxArr) const {
    engine::Node* panel = GetPanelByName(panelName);
    return panel ? EngineExt::GetNodeFromChild(panel, nodeNames, idxArr) : nullptr;
}

engine::Node* PPnlCtr::GetChildNodeByNames(const std::vector<std::string>& nodeNames,
                                           base::ListPtr idxArr) const {
    if (nodeNames.empty()) return nullptr;
    engine::Node* panel = GetPanelByName(nodeNames.front());
    // Returning here for a single name keeps an empty path from being passed to EngineExt.
    if (!panel || nodeNames.size() == 1) return panel;
    // For "Bag", "List", "Item" the panel is Bag and the path handed on is "List", "Item".
    return EngineExt::GetNodeFromChild(
        panel, std::vector<std::string>(nodeNames.begin() + 1, nodeNames.end()), idxArr);
}

engine::Node* PPnlCtr::GetChildNodeById(int instanceId, const std::string& nodeName) const {
    return EngineExt::GetNodeFromChild(GetPanelById(instanceId), nodeName);
}

engine::Node* PPnlCtr::GetChildNodeByIdPath(int instanceId, const std::vector<std::string>& nodeNames) const {
    engine::Node* panel = GetPanelById(instanceId);
    return panel ? EngineExt::GetNodeFromChild(panel, nodeNames) : nullptr;
}

std::shared_ptr<engine::Component> PPnlCtr::GetCpntByName(
    const std::string& pnlName, const std::string& nodeName, const std::string& cpntName,
    const std::function<bool(engine::Component*)>& func) const {
    engine::Node* panel = GetPanelByName(pnlName);
    return panel ? EngineExt::GetCpnt(panel, nodeName, cpntName, func) : nullptr;
}

std::shared_ptr<engine::Component> PPnlCtr::GetCpntById(
    int instanceId, const std::string& nodeName, const std::string& cpntName,
    const std::function<bool(engine::Component*)>& func) const {
    engine::Node* panel = GetPanelById(instanceId);
    return panel ? EngineExt::GetCpnt(panel, nodeName, cpntName, func) : nullptr;
}

namespace {

float AlphaOf(engine::Node* panel) {
    auto group = Live(panel) ? panel->GetComponent<engine::CanvasGroup>() : nullptr;
    // A panel without a CanvasGroup reports -1 and not 1, although SetAlphaOf can still set its
    // alpha by adding one.
    return group ? group->alpha : -1.0f;
}

void SetAlphaOf(engine::Node* panel, float alpha) {
    if (!Live(panel)) return;
    auto group = panel->GetComponent<engine::CanvasGroup>();
    // The group is added on first use, so after one call GetPanelAlpha reports a real value for
    // this panel.
    if (!group) group = panel->AddComponent<engine::CanvasGroup>();
    if (group) group->alpha = alpha;
}

void TouchOf(engine::Node* panel, bool enabled) {
    if (!Live(panel)) return;
    auto caster = panel->GetComponent<engine::UiRaycaster>();
    if (!caster) {
        // The panel's own raycaster wins. Failing that, the first one found below stands in for
        // it; further raycasters in the subtree keep their state.
        auto below = panel->GetComponentsInSubtree<engine::UiRaycaster>(true);
        if (!below.empty()) caster = below.front();
    }
    if (caster) caster->SetEnabled(enabled);
}

}  // namespace

float PPnlCtr::GetPanelAlpha(const std::string& pnlName) const {
    return AlphaOf(GetPanelByName(pnlName));
}

float PPnlCtr::GetPanelAlpha(int instanceId) const {
    return AlphaOf(GetPanelById(instanceId));
}

// ---- whole panels ----

void PPnlCtr::SetPanelAlpha(const std::string& pnlName, float alpha) {
    SetAlphaOf(GetPanelByName(pnlName), alpha);
}

void PPnlCtr::SetPanelAlpha(int instanceId, float alpha) {
    SetAlphaOf(GetPanelById(instanceId), alpha);
}

void PPnlCtr::SetPanelColor(const std::string& panelName, engine::Color color, bool rollback, bool isMulti) {
    // An unknown panel is skipped without a message; the rollback calls do the same.
    if (engine::Node* p = GetPanelByName(panelName))
        EngineExt::RecursivelyChildrenColor(p, color, rollback, isMulti);
}

void PPnlCtr::SetPanelColor(int instanceId, engine::Color color, bool rollback, bool isMulti) {
    if (engine::Node* p = GetPanelById(instanceId))
        EngineExt::RecursivelyChildrenColor(p, color, rollback, isMulti);
}

void PPnlCtr::RollbackPanelColor(const std::string& panelName) {
    if (engine::Node* p = GetPanelByName(panelName)) EngineExt::RecursivelyChildrenColorRollback(p);
}

void PPnlCtr::RollbackPanelColor(int instanceId) {
    if (engine::Node* p = GetPanelById(instanceId)) EngineExt::RecursivelyChildrenColorRollback(p);
}

bool PPnlCtr::CheckPanelColor(const std::string& panelName) const {
    engine::Node* p = GetPanelByName(panelName);
    // False means either that no such panel is open or that the check itself said no.
    return p && EngineExt::CheckRecursivelyChildrenColor(p);
}

bool PPnlCtr::CheckPanelColor(int instanceId) const {
    engine::Node* p = GetPanelById(instanceId);
    return p && EngineExt::CheckRecursivelyChildrenColor(p);
}

void PPnlCtr::SetUITouchEnabled(const std::string& panelName, bool enabled) {
    TouchOf(GetPanelByName(panelName), enabled);
}

void PPnlCtr::SetUITouchEnabled(int instanceId, bool enabled) {
    TouchOf(GetPanelById(instanceId), enabled);
}

void PPnlCtr::Debug2ShowPanelsOn() const {
    for (const auto& item : panelItems) engine::Console::Write(item->pnlData->panelName);
}

// ---- bulk closes ----

bool PPnlCtr::PanelOffAllFunc(DataFilter cmp, bool destroyLater, int animOutId, DoneCb cb) {
    // The filter, the closes and the callback can run foreign code that drops the last other
    // reference; this one keeps the members valid until the method returns.
    auto self = Self();
    std::vector<PnlItemPtr> closing;
    // Going down lets the erase happen inside the loop: removing index 2 of 4 moves only the old
    // index 3, which has been looked at, and the next index is 1. The filter must not change the
    // stack itself, or the index no longer fits.
    for (std::size_t i = panelItems.size(); i-- > 0;) {
        // A copy and not a reference, since the erase below would otherwise take the item away
        // while it is still needed.
        const PnlItemPtr item = panelItems[i];
        if (cmp && !cmp(item->pnlData)) continue;
        // Marks the item as closed for whoever still holds it: PausePanel, ResumePanel and a
        // refresh already under way all pass it by.
        item->isValid = false;
        panelItems.erase(panelItems.begin() + static_cast<long>(i));
        closing.push_back(item);
    }
    // Nodes are destroyed only after every match has left the stack, so code that runs during a
    // close no longer finds the others that are closing with it. They go from the top down.
    for (const PnlItemPtr& item : closing) DestroyPnlNode(item, destroyLater, animOutId);
    // Needed once for the whole batch, because a closed panel may have been the cover that kept
    // lower ones paused.
    RefreshPause();
    if (cb) {
        auto crt = PSltCtr::Slt<PCoroutineCtr>(true);
        // The callback waits for the end of the frame, not for the out-animations. If there is no
        // coroutine controller or the wait returns 0, it runs right here, so it is not lost. It is
        // also called when nothing matched.
        if (!crt || crt->WaitForEndOfFrame([cb](std::uint32_t) { cb(); }) == 0) cb();
    }
    return !closing.empty();
}

bool PPnlCtr::PanelOffAll(const std::string& panelName, bool destroyLater, int animOutId, DoneCb cb) {
    // Left empty when no name is given; PanelOffAllFunc treats an empty filter as a match for
    // every panel.
    DataFilter f;
    if (!panelName.empty()) f = [panelName](const PnlDataPtr& d) { return d->panelName == panelName; };
    return PanelOffAllFunc(std::move(f), destroyLater, animOutId, std::move(cb));
}

bool PPnlCtr::PanelOffAllGid(int gid, bool destroyLater, int animOutId, DoneCb cb) {
    return PanelOffAllFunc([gid](const PnlDataPtr& d) { return (d->gid & gid) != 0; }, destroyLater,
                           animOutId, std::move(cb));
}

bool PPnlCtr::PanelOffAllExceptGid(int gid, bool destroyLater, int animOutId, DoneCb cb) {
    return PanelOffAllFunc([gid](const PnlDataPtr& d) { return (d->gid & gid) == 0; }, destroyLater,
                           animOutId, std::move(cb));
}

bool PPnlCtr::PanelOffAllExcept(const std::vector<std::string>& panelNames, bool destroyLater, int animOutId,
                                DoneCb cb) {
    return PanelOffAllFunc(
        [panelNames](const PnlDataPtr& d) {
            // The names were copied into the filter, and a name that is not open has no effect. An
            // empty list spares nothing and closes the whole stack.
            return std::find(panelNames.begin(), panelNames.end(), d->panelName) == panelNames.end();
        },
        destroyLater, animOutId, std::move(cb));
}

bool PPnlCtr::PanelOffAllLayerId(int min, int max) {
    return PanelOffAllFunc(
        [min, max](const PnlDataPtr& d) {
            // The marker in min is tested first, then the one in max; only when neither is set do
            // both limits apply.
            if (min == -999) return d->layerId <= max;
            if (max == -999) return d->layerId >= min;
            return d->layerId >= min && d->layerId <= max;
        },
        true, -1, nullptr);
}

void PPnlCtr::PanelOnScene(const std::string& name, SceneCb callback, int resType, base::ListPtr preloads,
                           IndicatorCb preloadCb, base::ListPtr types, PercentCb scenePercentCb) {
    // Recorded before the resource controller is looked up, so the name changes even when that
    // lookup fails and no load begins.
    sceneName = name;
    auto res = PSltCtr::Slt<PResCtr>(true);
    if (!res) return;
    if (!preloads) {
        res->LoadScene(name, std::move(callback), resType, std::move(scenePercentCb));
        return;
    }
    // The continuation is given to the resource controller itself, so a strong pointer inside it
    // could keep that controller alive through its own callback. If the controller has gone by
    // then, the scene load is dropped.
    std::weak_ptr<PResCtr> weak = res;
    auto load = [weak, name, callback, resType, scenePercentCb] {
        if (auto r = weak.lock()) r->LoadScene(name, callback, resType, scenePercentCb);
    };
    // Stays unset when no types were passed, which PreloadRes can tell apart from a list that is
    // present but empty.
    std::optional<std::vector<std::string>> typeList;
    if (types) typeList = Strings(types);
    res->PreloadRes(Strings(preloads), std::move(preloadCb), std::move(load), typeList, 5);
}

void PPnlCtr::OnDestroySlt() {
    PSlt::OnDestroySlt();
    // Closes what is still on the stack. Self() in there needs a shared owner, so the controller
    // must still be held by one when this runs.
    PanelOffAll("", true, -1);
    // Panels whose out-animation is still running left the stack earlier, so the call above cannot
    // reach them and they are finished here without waiting. The loop walks a copy, so a change to
    // closing_ during a finish does not disturb it.
    for (const PnlItemPtr& item : std::vector<PnlItemPtr>(closing_))
        FinishClose(item, true, true, std::nullopt, std::nullopt);
}

}  // namespace PModule
