/*
 * Opens, orders, animates and closes UI panels. PanelOn finds a parent, adopts or loads the
 * panel's node and passes it to Register, which lists it in panelItems, binds its scripts and
 * plays the in-animation. Closing runs from CloseAt, which unlists the panel, through
 * DestroyPnlNode, which starts the out-animation, to FinishClose, which destroys the node;
 * closing_ holds the panels between the last two. SendState reports 1 when an opening or closing
 * begins and 2 when it ends, and callbacks may open or close panels in between, so state is
 * settled before they run.
 */
#include "scene/ui/PPnlCtr.h"

#include <algorithm>
#include <exception>

#include "core/EngineExt.h"
#include "core/MConfig.h"
#include "core/NotifyKey.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/anim/Animator.h"
#include "engine/object/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "lua/LuaEnv.h"
#include "res/manager/PResCtr.h"
#include "scene/anim/PAnimCtr.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/node/PNodeBdl.h"
#include "scene/node/PNodeCtr.h"
#include "scene/node/PNodeEvent.h"
#include "scene/screen/PScreenCtr.h"
#include "scene/ui/PnlAnim.h"

namespace PModule {

namespace {

bool Live(const engine::Node* n) {
    return n && n->IsLive();
}

// A node that is gone or on its way out: nothing more is played on it.
bool Leaving(const engine::Node* n) {
    return !Live(n) || n->IsBeingDestroyed();
}

std::vector<std::string> Strings(const base::ListPtr& list) {
    std::vector<std::string> out;
    if (list)
        for (const base::Value& v : *list) out.push_back(v.AsString());
    return out;
}

// The root node of a sub-panel, when it is one.
engine::Node* LiveRoot(const PnlData& d) {
    engine::Node* r = d.rootNode.Get();
    return Live(r) ? r : nullptr;
}

}  // namespace

PPnlCtr::PPnlCtr() : eventArgs(base::MakeArgs({base::Value(), base::Value(), base::Value()})) {}

int PPnlCtr::uiLayer() {
    // Looked up once and then kept; if the engine knows no layer named "UI", number 5 is used.
    static const int layer = [] {
        const int l = engine::LayerNames::LayerOf("UI");
        return l < 0 ? 5 : l;
    }();
    return layer;
}

// ---- layers and roots ----

bool PPnlCtr::MapUsable(const std::shared_ptr<LayerMap>& map) {
    if (!map) return false;
    // A root found by name has no destroy hook of ours: a dead layer node says it went.
    for (const auto& [id, node] : *map)
        if (!node.IsLive()) return false;
    return true;
}

// Also called at the start of PanelOn, so layers lost with their root are rebuilt before the next
// panel opens. While both maps are usable it builds nothing.
void PPnlCtr::OnInitSlt() {
    PSlt::OnInitSlt();
    if (!MapUsable(layerNodes)) {
        // The new map must be in place before the builders run, as they fill this member and add
        // no layers when it is null. The world root supplies layers up to 0, the panel root 1 to
        // 20.
        layerNodes = std::make_shared<LayerMap>();
        CreateGameWorld();
        CreateUiPanel();
    }
    if (!MapUsable(staticLayerNodes)) {
        staticLayerNodes = std::make_shared<LayerMap>();
        CreateUiPanelStatic();
    }
}

// Covers the ids from `from` to `to`, both included. A live child that already has the layer's
// name is reused, so building again under a surviving root makes no duplicates.
void PPnlCtr::BuildLayers(engine::Node* root, LayerMap& map, int from, int to) {
    for (const auto& [name, value] : PnlLayerIds()) {
        if (value < from || value > to) continue;
        engine::Node* layer = nullptr;
        for (const auto& child : root->Children())
            if (child->IsLive() && child->GetName() == name) {
                layer = child.get();
                break;
            }
        if (!layer) {
            auto made = engine::Node::Create(name);
            made->SetLayer(uiLayer());
            made->SetParent(root, false);
            // Higher layers sit further along negative z, for example layer 3 at -300. Layers of 0
            // and below keep their default position.
            if (value > 0) made->SetLocalPosition({0, 0, -100.0f * static_cast<float>(value)});
            layer = made.get();
        }
        map[value] = NodeRef::FromRaw(layer);
    }
}

void PPnlCtr::CreateGameWorld() {
    engine::Node* root = EngineExt::GetNodeFromRoot("GameWorldRoot");
    if (!Live(root)) {
        auto made = engine::Node::Create("GameWorldRoot");
        if (!MConfig::SCENE_CLEAN) made->KeepAcrossScenes();
        std::weak_ptr<PPnlCtr> self = Self();
        PNodeEvent::PNodeEventArgs args;
        // Dropping the map makes the next OnInitSlt rebuild it. The world and panel roots share
        // layerNodes, so losing either discards the entries of both. The weak pointer keeps the
        // node's hook from owning the controller.
        args.funcOnDestroy = [self](NodeRef) {
            if (auto s = self.lock()) s->layerNodes = nullptr;
        };
        PNodeEvent::AddPNodeEvent(made.get(), args);
        root = made.get();
    }
    if (layerNodes) BuildLayers(root, *layerNodes, -999, 0);
}

namespace {

// The panel root under `canvas`: found among its children by name, else made to fill it.
engine::Node* PanelRootUnder(engine::Node* canvas, const char* name, std::function<void()> onDestroy) {
    // A root already being destroyed is passed over, since layers built under it would go with it.
    for (const auto& child : canvas->Children())
        if (child->IsLive() && !child->IsBeingDestroyed() && child->GetName() == name) return child.get();
    auto made = engine::Node::Create(name);
    made->SetLayer(PPnlCtr::uiLayer());
    auto rect = made->AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta make the root as large as the canvas. The
    // anchored position is zeroed below, once the canvas is its parent.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    PNodeEvent::PNodeEventArgs args;
    args.funcOnDestroy = [onDestroy = std::move(onDestroy)](PPnlCtr::NodeRef) { onDestroy(); };
    PNodeEvent::AddPNodeEvent(made.get(), args);
    made->SetParent(canvas, false);
    rect->SetAnchoredPosition({0, 0});
    return made.get();
}

}  // namespace

void PPnlCtr::CreateUiPanel() {
    auto screen = PSltCtr::Slt<PScreenCtr>(true);
    engine::Canvas* canvas = screen ? screen->GetCanvas() : nullptr;
    // Without a canvas no UI layers are added; GetLayer then gives null for them and PanelOn opens
    // nothing there.
    if (!canvas || !Live(canvas->GetNode())) return;
    std::weak_ptr<PPnlCtr> self = Self();
    engine::Node* root = PanelRootUnder(canvas->GetNode(), "PanelRoot", [self] {
        if (auto s = self.lock()) s->layerNodes = nullptr;
    });
    if (layerNodes) BuildLayers(root, *layerNodes, 1, 20);
}

// The counterpart for the static canvas. It has a map of its own, so the loss of one canvas root
// leaves the other's layers in place.
void PPnlCtr::CreateUiPanelStatic() {
    auto screen = PSltCtr::Slt<PScreenCtr>(true);
    engine::Canvas* canvas = screen ? screen->GetCanvasStatic() : nullptr;
    if (!canvas || !Live(canvas->GetNode())) return;
    std::weak_ptr<PPnlCtr> self = Self();
    engine::Node* root = PanelRootUnder(canvas->GetNode(), "PanelRootStatic", [self] {
        if (auto s = self.lock()) s->staticLayerNodes = nullptr;
    });
    if (staticLayerNodes) BuildLayers(root, *staticLayerNodes, 21, 999);
}

engine::Node* PPnlCtr::GetLayer(int layerId) const {
    // The split at 21 has to match the ranges the builders use: up to 20 in layerNodes, from 21 in
    // staticLayerNodes.
    const auto& map = layerId < 21 ? layerNodes : staticLayerNodes;
    if (!map) return nullptr;
    auto it = map->find(layerId);
    return it == map->end() ? nullptr : it->second.Get();
}

// ---- events ----

void PPnlCtr::SendState(bool on, const std::string& name, int state) {
    // A listener may open or close panels: each event has its own arguments.
    base::Args args = base::MakeArgs(
        {base::Value(name), sceneName ? base::Value(*sceneName) : base::Value(), base::Value(state)});
    eventArgs = args;
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(true))
        bus->SendNotify(on ? NotifyKey::ui_ppnlctr_panelon : NotifyKey::ui_ppnlctr_paneloff, args);
    auto& map = on ? panelOnCallbacks : panelOffCallbacks;
    auto it = map.find(name);
    if (it == map.end()) return;
    // Copied, because a callback may add or remove listeners for this name while the loop runs.
    std::vector<StateCb> listeners = it->second;
    // State 2 ends the cycle, so callbacks serve one opening or closing and are then dropped.
    // Erasing before the calls keeps a listener that a callback registers for the next time.
    if (state == 2) map.erase(it);
    for (const StateCb& cb : listeners)
        if (cb) cb(state);
}

void PPnlCtr::AddPanelOnCallback(const std::string& panelName, StateCb cb) {
    panelOnCallbacks[panelName].push_back(std::move(cb));
}

void PPnlCtr::AddPanelOffCallback(const std::string& panelName, StateCb cb) {
    panelOffCallbacks[panelName].push_back(std::move(cb));
}

// An empty name removes the callbacks of all panels.
void PPnlCtr::RemovePanelOnCallback(const std::string& panelName) {
    if (panelName.empty())
        panelOnCallbacks.clear();
    else
        panelOnCallbacks.erase(panelName);
}

void PPnlCtr::RemovePanelOffCallback(const std::string& panelName) {
    if (panelName.empty())
        panelOffCallbacks.clear();
    else
        panelOffCallbacks.erase(panelName);
}

// ---- opening ----

int PPnlCtr::InitAutoLayerId(PnlData& d) {
    // A layer of 999 asks for an automatic one: the last listed panel with a layer up to 12 that
    // does not opt out through ignoreLy999 gives its layer and order. With panels on 2, 5 and 15
    // the new one gets 5; with no candidate it gets layer 2, order 0. The result is written into
    // the caller's data, which no longer says 999 afterwards.
    if (d.layerId == 999) {
        d.layerId = 2;
        d.orderId = 0;
        for (auto it = panelItems.rbegin(); it != panelItems.rend(); ++it) {
            const PnlData& p = *(*it)->pnlData;
            if (p.layerId <= 12 && p.ignoreLy999 == 0) {
                d.layerId = p.layerId;
                d.orderId = p.orderId;
                break;
            }
        }
    } else if (d.orderId == 999) {
        // With a fixed layer and order 999, the last panel of that layer gives its order. Meeting
        // a lower layer first means the layer has no panel yet, so the order is 0. If neither is
        // found the order stays 999.
        for (auto it = panelItems.rbegin(); it != panelItems.rend(); ++it) {
            const PnlData& p = *(*it)->pnlData;
            if (p.layerId < d.layerId) {
                d.orderId = 0;
                break;
            }
            if (p.layerId == d.layerId) {
                d.orderId = p.orderId;
                break;
            }
        }
    }
    return d.layerId;
}

bool PPnlCtr::Unique(const PnlDataPtr& data, const NodePtr& incoming) {
    // With unique 2 an open panel of the same name is closed and the new one proceeds. With unique
    // 1 the open panel stays, the incoming node is destroyed and the opening stops. Other values
    // allow several.
    if (data->unique == 2 && CheckExistByName(data->panelName)) {
        PanelOffByName(data->panelName, true, 0);
    } else if (data->unique == 1 && CheckExistByName(data->panelName)) {
        if (incoming) EngineExt::DestroyExt(incoming.get(), true);
        return false;
    }
    return true;
}

// Puts the caller's callback ahead of the controller's own clean-up, so the caller still finds the
// panel listed if nothing else has closed it. The caller is also called when the controller is
// gone.
PPnlCtr::EndCallback PPnlCtr::Chain(EndCallback caller) {
    std::weak_ptr<PPnlCtr> self = Self();
    return [self, caller = std::move(caller)](NodeRef node, std::string name) {
        if (caller) caller(node, name);
        if (auto s = self.lock()) s->EndHandler(node, name);
    };
}

// Runs when a panel's node ends by whatever route. The loop walks a copy of closing_ because
// FinishClose erases from it.
void PPnlCtr::EndHandler(NodeRef node, const std::string& name) {
    if (!name.empty())
        if (auto audio = PSltCtr::Slt<PAudioCtr>(false)) audio->StopEffsByAudioKey(name);
    // A panel whose out-animation was running goes with its node: its close ends now.
    for (const PnlItemPtr& item : std::vector<PnlItemPtr>(closing_))
        if (item->pnlNode.Raw() == node.Raw()) FinishClose(item, true, true, std::nullopt, std::nullopt);
    // Covers a node destroyed while its panel was still open. A panel that is already closing has
    // left panelItems, so the id lookup does not find it again.
    PanelOffByGameObject(node.Raw(), true, 0);
}

// A node is returned only if the panel opened within this call. Null can mean failure, but also
// that the preload or the asynchronous load is still under way; that load reports through `cb`.
PPnlCtr::NodePtr PPnlCtr::PanelOn(const PnlDataPtr& panelData, EndCallback endCallback) {
    OnInitSlt();
    if (!panelData) {
        PDebug::LogError("panelOn error\xEF\xBC\x9A panelData is null");
        return nullptr;
    }
    const PnlDataPtr data = panelData;
    engine::Node* parent = LiveRoot(*data);
    // A live rootNode makes this a sub-panel placed directly under that node. Its layer is not
    // resolved here, as Insert takes it from the host panel.
    if (!parent) parent = GetLayer(InitAutoLayerId(*data));
    if (!Live(parent)) return nullptr;

    // Without a file name the caller's own node becomes the panel. Uniqueness is checked before
    // the node is moved, so a refused one is never placed in the layer.
    if (data->fileName.empty()) {
        engine::Node* adopted = data->panelNode.Get();
        if (!Live(adopted)) return nullptr;
        NodePtr node = adopted->SharedAs<engine::Node>();
        if (!Unique(data, node)) return nullptr;
        node->SetParent(parent, false);
        return Register(data, node, Chain(std::move(endCallback)), false);
    }

    auto res = PSltCtr::Slt<PResCtr>(true);
    if (!res) return nullptr;

    if (data->preloads) {
        std::weak_ptr<PPnlCtr> self = Self();
        auto again = [self, data, endCallback]() {
            // Moving the list to preloadsCache is what lets the repeated PanelOn pass this branch
            // instead of preloading forever. AutoClearMem later reads the cached list to know what
            // to release.
            data->preloadsCache = data->preloads;
            data->preloads = nullptr;
            if (auto s = self.lock()) s->PanelOn(data, endCallback);
        };
        std::optional<std::vector<std::string>> types;
        if (data->preloadTypes) types = Strings(data->preloadTypes);
        res->PreloadRes(Strings(data->preloads), data->preloadsCb, std::move(again), types, 5);
        return nullptr;
    }

    if (data->cb) {
        std::weak_ptr<PPnlCtr> self = Self();
        EndCallback chained = Chain(std::move(endCallback));
        // Holds the controller weakly and the data strongly, so a load that outlives the
        // controller can still answer `cb` with null.
        auto arrived = [self, data, chained](NodePtr node) {
            auto s = self.lock();
            if (!s || !node || !node->IsLive()) {
                if (data->cb) data->cb(nullptr);
                return;
            }
            // Uniqueness is judged on arrival, since a panel of this name may have opened or
            // closed during the load.
            if (!s->Unique(data, node)) {
                if (data->cb) data->cb(nullptr);
                return;
            }
            node->SetName(data->fileName);
            s->Register(data, node, chained, true);
        };
        // A template that never comes answers the caller all the same.
        auto failed = [data] {
            if (data->cb) data->cb(nullptr);
        };
        res->LoadPrefab(data->fileName, data->resType, parent, std::move(arrived), data->percentCb,
                        std::move(failed));
        return nullptr;
    }

    // The blocking path checks before loading, so a refused panel costs no load and there is no
    // incoming node to destroy.
    if (data->unique == 1 && CheckExistByName(data->panelName)) return nullptr;
    if (data->unique == 2 && CheckExistByName(data->panelName)) PanelOffByName(data->panelName, true, 0);
    NodePtr node = res->LoadPrefab(data->fileName, data->resType, parent);
    if (!node) {
        PDebug::LogError("PanelOn file is not exist:" + data->fileName);
        return nullptr;
    }
    node->SetName(data->fileName);
    return Register(data, node, Chain(std::move(endCallback)), false);
}

PPnlCtr::NodePtr PPnlCtr::Register(const PnlDataPtr& data, const NodePtr& node, EndCallback endCallback,
                                   bool async) {
    auto item = std::make_shared<PnlItem>(data, NodeRef(node));
    // Listed before its scripts are bound, so code run by the binding can already find or close
    // this panel. That is why validity is checked again further down.
    Insert(item);

    std::weak_ptr<PPnlCtr> self = Self();
    PNodeCtr::PNodeArgs args;
    args.pnlName = data->panelName;
    args.componentFlag = static_cast<PNodeCtr::ComponentFlag>(3);
    if (!data->srcName.empty()) args.srcName = data->srcName;
    args.endCallback = std::move(endCallback);
    // Order at start: state 1 to the listeners, then startCb, then `cb` with the node. Only an
    // asynchronous opening uses `cb`, as a blocking caller gets the node as the return value.
    args.startCallback = [self, data, node, async] {
        if (auto s = self.lock()) s->SendState(true, data->panelName, 1);
        if (data->startCb) data->startCb();
        if (async && data->cb) data->cb(NodeRef(node));
    };
    auto ctr = PSltCtr::Slt<PNodeCtr>(true);
    std::shared_ptr<PNodeBdl> bundle = ctr ? ctr->BindSrc(node.get(), args) : nullptr;
    // Type 1 marks a panel on a layer and 2 a sub-panel. Insert looks for type 1 when it searches
    // for the host of a sub-panel.
    if (bundle) bundle->pnlType = LiveRoot(*data) ? 2 : 1;

    ApplyPauseRule(item);

    // A panel closed or destroyed while it was being bound plays nothing more.
    if (!item->isValid || Leaving(node.get())) return Live(node.get()) ? node : nullptr;
    auto done = [self, data, item](std::optional<std::string> clip, std::optional<std::string> evt) {
        if (!item->isValid) return;  // closed before its in-animation ended
        if (auto s = self.lock()) s->SendState(true, data->panelName, 2);
        if (data->animInCb) data->animInCb(clip, evt);
    };
    PnlAnim::Play(node.get(), data->animIn, std::move(done));
    return node;
}

// Panels are placed by rising layer and then by order, sub-panels right behind their host. Equal
// orders keep their opening sequence, so the newer panel comes later.
void PPnlCtr::Insert(const PnlItemPtr& item) {
    PnlData& d = *item->pnlData;
    engine::Node* root = LiveRoot(d);
    if (!root) {
        // Counts the panels of the same layer that stay in front, which is the new node's sibling
        // index. With orders 0, 1 and 5 on a layer, a new order 1 passes two, goes before the 5
        // and gets index 2. Sub-panels are not counted, since they hang under another node.
        int passed = 0;
        for (std::size_t i = 0; i < panelItems.size(); ++i) {
            const PnlData& p = *panelItems[i]->pnlData;
            if (LiveRoot(p)) continue;
            if (p.layerId > d.layerId) {
                panelItems.insert(panelItems.begin() + static_cast<long>(i), item);
                return;
            }
            if (p.layerId == d.layerId) {
                if (d.orderId < p.orderId) {
                    panelItems.insert(panelItems.begin() + static_cast<long>(i), item);
                    if (engine::Node* n = item->pnlNode.Get()) n->SetSiblingIndex(passed);
                    return;
                }
                ++passed;
            }
        }
        panelItems.push_back(item);
        return;
    }
    // A sub-panel carries no pause setting of its own.
    d.pause = 0;
    std::shared_ptr<PNodeBdl> host;
    // Climbs from the given root to the nearest node whose bundle is marked type 1, so a sub-panel
    // may name any node inside its host.
    for (engine::Node* n = root; n && !host; n = n->GetParent())
        for (const auto& b : n->GetComponents<PNodeBdl>())
            if (b->pnlType == 1) {
                host = b;
                break;
            }
    if (host) {
        const int idx = IndexById(host->GetNode()->GetObjectId());
        // A host that is no longer listed, for instance because it is closing, falls through to
        // placement by layer below.
        if (idx >= 0) {
            const PnlData& h = *panelItems[static_cast<std::size_t>(idx)]->pnlData;
            // The root is rewritten to the host's own node, and layer, order and opt-out are
            // inherited. The panel's node has been parented already, so it does not move. The
            // newest sub-panel goes directly behind the host, ahead of older ones.
            d.rootNode = NodeRef::FromRaw(host->GetNode());
            d.layerId = h.layerId;
            d.ignoreLy999 = h.ignoreLy999;
            d.orderId = h.orderId;
            panelItems.insert(panelItems.begin() + idx + 1, item);
            return;
        }
    }
    for (std::size_t i = 0; i < panelItems.size(); ++i)
        if (panelItems[i]->pnlData->layerId > d.layerId) {
            panelItems.insert(panelItems.begin() + static_cast<long>(i), item);
            return;
        }
    panelItems.push_back(item);
}

// ---- closing ----

PnlItemPtr PPnlCtr::ItemOf(int idx) const {
    // An index out of range gives null, so the closing and animation methods can pass on a failed
    // lookup without testing it.
    if (idx < 0 || idx >= static_cast<int>(panelItems.size())) return nullptr;
    return panelItems[static_cast<std::size_t>(idx)];
}

engine::Node* PPnlCtr::NodeAt(int idx) const {
    PnlItemPtr item = ItemOf(idx);
    return item ? item->pnlNode.Get() : nullptr;
}

bool PPnlCtr::PanelOffByName(const std::string& panelName, bool destroyLater, int animOutId,
                             AnimCb animOutCb) {
    return CloseAt(TopIndexByName(panelName), destroyLater, animOutId, std::move(animOutCb));
}

bool PPnlCtr::PanelOffById(int instanceId, bool destroyLater, int animOutId, AnimCb animOutCb) {
    return CloseAt(TopIndexById(instanceId), destroyLater, animOutId, std::move(animOutCb));
}

bool PPnlCtr::PanelOffByGameObject(engine::Node* obj, bool destroyLater, int animOutId, AnimCb animOutCb) {
    if (!obj) return false;
    return PanelOffById(obj->GetObjectId(), destroyLater, animOutId, std::move(animOutCb));
}

bool PPnlCtr::PanelOffByComponent(engine::Component* component, bool destroyLater, int animOutId,
                                  AnimCb animOutCb) {
    return component
               ? PanelOffByGameObject(component->GetNode(), destroyLater, animOutId, std::move(animOutCb))
               : false;
}

// Closes the panel that contains `child`; a node outside any panel gives false.
bool PPnlCtr::PanelOffByChild(engine::Node* child, bool destroyLater, int animOutId, AnimCb animOutCb) {
    engine::Node* root = GetRootNodeByChild(child);
    return root ? PanelOffByGameObject(root, destroyLater, animOutId, std::move(animOutCb)) : false;
}

bool PPnlCtr::CloseAt(int idx, bool destroyLater, int animOutId, AnimCb animOutCb) {
    PnlItemPtr item = ItemOf(idx);
    if (!item) return false;
    // Keeps the controller alive to the end, as the callbacks run below may release its other
    // owners.
    auto self = Self();
    // The count of failed script calls is compared at the end: false can therefore mean that the
    // panel was closed but a script failed on the way.
    const std::uint64_t luaErrors = LuaFailedCalls();
    try {
        // Without a new callback, the one already in the panel's data stays in force.
        if (animOutCb) item->pnlData->animOutCb = std::move(animOutCb);
        // Marked invalid and unlisted before any callback runs, so a listener that closes the same
        // panel again does not find this one. The flag also silences the end of an in-animation
        // that is still playing.
        item->isValid = false;
        panelItems.erase(panelItems.begin() + idx);
        DestroyPnlNode(item, destroyLater, animOutId);
        RefreshPause();
    } catch (const std::exception& e) {
        PDebug::LogError(std::string("PPnlCtr close error: ") + e.what());
        return false;
    }
    return LuaFailedCalls() == luaErrors;
}

void PPnlCtr::DestroyPnlNode(const PnlItemPtr& item, bool destroyLater, int animOutId) {
    const PnlDataPtr data = item->pnlData;
    SendState(false, data->panelName, 1);
    // If the node is already gone there is nothing to animate: the close ends at once without
    // animOutCb, though state 2 is still sent.
    engine::Node* node = item->pnlNode.Get();
    if (!node) {
        PDebug::LogError("PPnlCtr.DestroyPnlNode Error:" + data->panelName +
                         " already destroyed, But you still try to access it");
        FinishClose(item, destroyLater, false, std::nullopt, std::nullopt);
        return;
    }
    // Holds the node through OnPanelOff and the animation start, either of which may run code that
    // destroys it.
    NodePtr hold = node->SharedAs<engine::Node>();
    if (auto bundle = node->GetComponent<PNodeBdl>()) bundle->OnPanelOff();
    std::string spec;
    // animOut lists clips separated by ';' and animOutId picks one by position. From "fade;slide",
    // 1 takes "slide" and 5, being out of range, takes "fade". A negative id plays none.
    if (!data->animOut.empty() && animOutId >= 0) {
        std::vector<std::string> specs;
        std::size_t from = 0;
        for (;;) {
            const std::size_t semi = data->animOut.find(';', from);
            specs.push_back(
                data->animOut.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
            if (semi == std::string::npos) break;
            from = semi + 1;
        }
        spec = static_cast<std::size_t>(animOutId) < specs.size() ? specs[static_cast<std::size_t>(animOutId)]
                                                                  : specs.front();
    }
    // A node on its way out (its destruction is what closes it) plays nothing: the close ends now.
    if (Leaving(node)) spec.clear();
    std::weak_ptr<PPnlCtr> self = Self();
    const bool running = PnlAnim::Play(
        node, spec,
        [self, item, destroyLater](std::optional<std::string> clip, std::optional<std::string> evt) {
            if (auto s = self.lock())
                s->FinishClose(item, destroyLater, true, std::move(clip), std::move(evt));
        });
    // An animation may end inside Play, in which case FinishClose has already run and set
    // isDestroy. Only a close still pending is kept, so that EndHandler can finish it if the node
    // dies first.
    if (running && !item->isDestroy) closing_.push_back(item);
}

void PPnlCtr::FinishClose(const PnlItemPtr& item, bool destroyLater, bool withCallback,
                          std::optional<std::string> clip, std::optional<std::string> evt) {
    // The end of the animation and the end of the node can both lead here, so only the first call
    // counts. The flag is set before the node is destroyed because that may call back into
    // EndHandler.
    if (item->isDestroy) return;
    item->isDestroy = true;
    std::erase(closing_, item);
    const PnlDataPtr data = item->pnlData;
    EngineExt::DestroyExt(item->pnlNode.Get(), destroyLater);
    // The caller hears of the end before state 2 goes to the listeners, and the preloaded
    // resources are released last.
    if (withCallback && data->animOutCb) data->animOutCb(std::move(clip), std::move(evt));
    SendState(false, data->panelName, 2);
    AutoClearMem(data);
}

void PPnlCtr::AutoClearMem(const PnlDataPtr& data) {
    // Applies only to panels that asked for it and whose preload list has been through PanelOn.
    if (data->autoClearMem != 1 || !data->preloadsCache) return;
    std::vector<std::string> labels = Strings(data->preloadsCache);
    // The labels are captured by value, so the release does not depend on the panel's data still
    // existing when it runs.
    auto release = [labels](std::uint32_t) {
        if (auto res = PSltCtr::Slt<PResCtr>(false)) res->ClearMemory_AAS(&labels, nullptr);
    };
    auto crt = PSltCtr::Slt<PCoroutineCtr>(true);
    // With no coroutine controller, or with 0 returned for the wait, the release runs immediately
    // instead of at the end of the frame.
    if (!crt || crt->WaitForEndOfFrame(release) == 0) release(0);
}

bool PPnlCtr::RunAnimByName(const std::string& panelName, const std::string& anim, AnimCb cb) {
    return RunAnimByIdx(TopIndexByName(panelName), anim, std::move(cb));
}

bool PPnlCtr::RunAnimById(int instanceId, const std::string& anim, AnimCb cb) {
    return RunAnimByIdx(TopIndexById(instanceId), anim, std::move(cb));
}

// True means that the animation was handed over without an exception, not that it has finished;
// its end is reported only through `cb`.
bool PPnlCtr::RunAnimByIdx(int idx, const std::string& anim, AnimCb cb) {
    if (!ItemOf(idx)) return false;
    engine::Node* node = NodeAt(idx);
    try {
        if (cb)
            PnlAnim::Play(node, anim, std::move(cb));
        else
            PnlAnim::PlayOnly(node, anim);
    } catch (const std::exception& e) {
        PDebug::LogError(std::string("PPnlCtr.RunAnimByIdx error: ") + e.what());
        return false;
    }
    return true;
}

}  // namespace PModule
