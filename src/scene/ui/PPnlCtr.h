/*
 * Opens, finds, pauses and closes UI panels, each held as a PnlItemPtr in one shared vector.
 * Lookups by name or object id yield an index into that vector, and the node, component, alpha and
 * colour calls build on that index, so it is good only until the stack next changes. A bulk close
 * first takes its matches off the vector, then destroys their nodes, then refreshes the pause
 * state of what is left. A panel leaving with an animation waits in a second list, and destroying
 * the controller empties the stack and finishes that list too.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "core/EngineExt.h"
#include "core/PSlt.h"
#include "engine/math/Math.h"
#include "engine/object/Node.h"
#include "scene/ui/PnlData.h"

namespace PModule {

class PNodeBdl;

// Owns every open panel: the layer nodes under the game-world root and the two panel roots, the
// panel stack (bottom first), opening and closing with their events and animations, the pause
// of covered panels, the queries of the scripts and the bulk closes.
class PPnlCtr : public PSlt {
public:
    using NodeRef = engine::Ref<engine::Node>;
    using NodePtr = std::shared_ptr<engine::Node>;
    using EndCallback = std::function<void(NodeRef, std::string)>;
    using StateCb = std::function<void(int)>;
    using AnimCb = PnlData::AnimCb;
    using LayerMap = std::map<int, NodeRef>;
    using DataFilter = std::function<bool(const PnlDataPtr&)>;
    using DoneCb = std::function<void()>;
    using CpntFilter = std::function<bool(engine::Component*)>;

    // Position is meaning here: index 0 is the lowest panel and the last element the top one, and
    // the pause rule reads from it which panel covers which. An insertion must keep that order.
    // Names may repeat, which is why there are lookups from both ends.
    std::vector<PnlItemPtr> panelItems;
    std::shared_ptr<LayerMap> layerNodes;
    std::shared_ptr<LayerMap> staticLayerNodes;
    // Keyed by panel name, not by instance, so panels open under the same name share one list of
    // callbacks.
    std::map<std::string, std::vector<StateCb>> panelOnCallbacks;
    std::map<std::string, std::vector<StateCb>> panelOffCallbacks;
    // The arguments of the last panel event; every event gets an array of its own.
    base::Args eventArgs;
    // PanelOnScene stores the name here before any loading starts, exactly as it was passed in,
    // with path and suffix. It tells which scene was asked for, not which one is active;
    // CheckExistScene asks the engine for that.
    std::optional<std::string> sceneName;

    PPnlCtr();

    // The engine's index of the layer "UI", looked up once.
    static int uiLayer();

    // ---- layers and roots ----
    void OnInitSlt() override;
    void OnDestroySlt() override;
    void CreateGameWorld();
    void CreateUiPanel();
    void CreateUiPanelStatic();
    engine::Node* GetLayer(int layerId) const;

    // ---- opening and closing ----
    NodePtr PanelOn(const PnlDataPtr& panelData, EndCallback endCallback = nullptr);
    int InitAutoLayerId(PnlData& pnlData);
    // The single closes default animOutId to 0, the bulk closes to -1. Replacing one by the other
    // with default arguments therefore passes on a different id.
    bool PanelOffByName(const std::string& panelName, bool destroyLater = true, int animOutId = 0,
                        AnimCb animOutCb = nullptr);
    bool PanelOffById(int instanceId, bool destroyLater = true, int animOutId = 0,
                      AnimCb animOutCb = nullptr);
    bool PanelOffByGameObject(engine::Node* obj, bool destroyLater = true, int animOutId = 0,
                              AnimCb animOutCb = nullptr);
    bool PanelOffByComponent(engine::Component* component, bool destroyLater = true, int animOutId = 0,
                             AnimCb animOutCb = nullptr);
    bool PanelOffByChild(engine::Node* child, bool destroyLater = true, int animOutId = 0,
                         AnimCb animOutCb = nullptr);
    void AddPanelOnCallback(const std::string& panelName, StateCb cb);
    void AddPanelOffCallback(const std::string& panelName, StateCb cb);
    void RemovePanelOnCallback(const std::string& panelName);
    void RemovePanelOffCallback(const std::string& panelName);
    bool RunAnimByName(const std::string& panelName, const std::string& anim, AnimCb cb = nullptr);
    bool RunAnimById(int instanceId, const std::string& anim, AnimCb cb = nullptr);
    bool RunAnimByIdx(int idx, const std::string& anim, AnimCb cb = nullptr);

    // ---- queries: the lowest match of the stack; -1, null or false when there is none ----
    int IndexByName(const std::string& panelName) const;
    // The id is the engine's object id of the panel's root node, so it tells apart two panels that
    // share a name.
    int IndexById(int instanceId) const;
    // Unlike the other lookups this one searches from the top. With the stack A, B, A,
    // IndexByName("A") gives 0 and TopIndexByName("A") gives 2.
    int TopIndexByName(const std::string& panelName) const;
    int TopIndexById(int instanceId) const;
    engine::Node* GetPanelByName(const std::string& panelName) const;
    engine::Node* GetPanelById(int instanceId) const;
    // Has one entry for each matching panel, and an entry can be null when that panel's node has
    // gone, so test each before use.
    std::vector<engine::Node*> GetPanelsByName(const std::string& panelName) const;
    std::vector<std::string> GetAllPanelNames() const;
    base::ObjectPtr GetBindSrcByName(const std::string& panelName) const;
    base::ObjectPtr GetBindSrcById(int instanceId) const;
    base::ObjectPtr GetBindSrcByGameObject(engine::Node* obj) const;
    // Keeps one entry per matching panel, bottom first; a panel without a table contributes an
    // empty value instead of being left out.
    base::ListPtr GetBindSrcsByName(const std::string& panelName) const;
    bool CheckExistByName(const std::string& panelName) const;
    bool CheckExistById(int instanceId) const;
    // The gid is a bit mask: one common bit is enough. A panel with gid 6 matches 2, 4 or 3, but
    // not 1 or 8.
    bool CheckExistByGid(int gid) const;
    // With isAll 0 one open name is enough; any other value demands all of them. An empty list
    // gives false in the first case and true in the second.
    bool CheckExistByNames(const std::vector<std::string>& names, int isAll = 0) const;
    bool CheckExistScene(const std::string& sceneName) const;
    // The search includes the child itself, so passing a panel's root returns that root.
    engine::Node* GetRootNodeByChild(engine::Node* child) const;
    engine::Node* GetChildNodeByName(const std::string& panelName, const std::string& nodeName,
                                     engine::Node* exld = nullptr, base::ListPtr idxArr = nullptr) const;
    engine::Node* GetChildNodeByPath(const std::string& panelName, const std::vector<std::string>& nodeNames,
                                     base::ListPtr idxArr = nullptr) const;
    // The first name picks the panel and the rest form the path below it; a single name returns
    // the panel's own node.
    engine::Node* GetChildNodeByNames(const std::vector<std::string>& nodeNames,
                                      base::ListPtr idxArr = nullptr) const;
    engine::Node* GetChildNodeById(int instanceId, const std::string& nodeName) const;
    engine::Node* GetChildNodeByIdPath(int instanceId, const std::vector<std::string>& nodeNames) const;
    std::shared_ptr<engine::Component> GetCpntByName(const std::string& pnlName, const std::string& nodeName,
                                                     const std::string& cpntName,
                                                     const CpntFilter& func = nullptr) const;
    std::shared_ptr<engine::Component> GetCpntById(int instanceId, const std::string& nodeName,
                                                   const std::string& cpntName,
                                                   const CpntFilter& func = nullptr) const;
    // The same for a component type known to C++.
    template <class T>
    std::shared_ptr<T> GetCpntByName(const std::string& pnlName, const std::string& nodeName = "",
                                     const EngineExt::Filter<T>& func = nullptr) const {
        // When several panels share the name, only the lowest is searched, even if a higher one
        // holds the component. Without a panel the result is null and EngineExt is not called.
        engine::Node* panel = GetPanelByName(pnlName);
        return panel ? EngineExt::GetCpnt<T>(panel, nodeName, func) : nullptr;
    }
    template <class T>
    std::shared_ptr<T> GetCpntById(int instanceId, const std::string& nodeName = "",
                                   const EngineExt::Filter<T>& func = nullptr) const {
        // The null test keeps EngineExt from being handed a missing panel, for instance when a
        // caller kept the id after the panel closed.
        engine::Node* panel = GetPanelById(instanceId);
        return panel ? EngineExt::GetCpnt<T>(panel, nodeName, func) : nullptr;
    }
    // Returns -1 when there is no such panel or it has no CanvasGroup, which keeps that case apart
    // from 0, a fully transparent panel.
    float GetPanelAlpha(const std::string& pnlName) const;
    float GetPanelAlpha(int instanceId) const;

    // ---- whole panels ----
    void SetPanelAlpha(const std::string& pnlName, float alpha = 0);
    void SetPanelAlpha(int instanceId, float alpha = 0);
    void SetPanelColor(const std::string& panelName, engine::Color color, bool rollback = true,
                       bool isMulti = true);
    void SetPanelColor(int instanceId, engine::Color color, bool rollback = true, bool isMulti = true);
    void RollbackPanelColor(const std::string& panelName);
    void RollbackPanelColor(int instanceId);
    bool CheckPanelColor(const std::string& panelName) const;
    bool CheckPanelColor(int instanceId) const;
    void SetUITouchEnabled(const std::string& panelName, bool enabled);
    void SetUITouchEnabled(int instanceId, bool enabled);
    void Debug2ShowPanelsOn() const;

    // ---- bulk closes: true when at least one panel closed ----
    bool PanelOffAllFunc(DataFilter cmp = nullptr, bool destroyLater = true, int animOutId = -1,
                         DoneCb cb = nullptr);
    // An empty name sets no filter and closes the whole stack.
    bool PanelOffAll(const std::string& panelName = "", bool destroyLater = true, int animOutId = -1,
                     DoneCb cb = nullptr);
    bool PanelOffAllGid(int gid, bool destroyLater = true, int animOutId = -1, DoneCb cb = nullptr);
    // The exact complement of PanelOffAllGid for the same mask. A panel whose gid is 0 shares no
    // bit with any mask, so this call closes it.
    bool PanelOffAllExceptGid(int gid, bool destroyLater = true, int animOutId = -1, DoneCb cb = nullptr);
    bool PanelOffAllExcept(const std::vector<std::string>& panelNames, bool destroyLater = true,
                           int animOutId = -1, DoneCb cb = nullptr);
    // The value -999 leaves an end of the range open, and both ends are inclusive. With panels on
    // layers 1, 5 and 9, (5) closes 5 and 9, (-999, 5) closes 1 and 5, and (2, 6) closes 5 alone.
    bool PanelOffAllLayerId(int min, int max = -999);

    using SceneCb = std::function<void(std::optional<std::string>)>;
    using IndicatorCb = PnlData::IndicatorCb;
    using PercentCb = PnlData::PercentCb;
    // A null preloads starts the scene load at once. Any list, even an empty one, goes through the
    // preload first and the scene load is handed over as its continuation.
    void PanelOnScene(const std::string& name, SceneCb callback = nullptr, int resType = 1,
                      base::ListPtr preloads = nullptr, IndicatorCb preloadCb = nullptr,
                      base::ListPtr types = nullptr, PercentCb scenePercentCb = nullptr);

    // ---- pause ----
    void ApplyPauseRule(const PnlItemPtr& item);
    // Recomputes the whole stack, while ApplyPauseRule works out only what one panel changes.
    void RefreshPause();
    void PausePanel(const PnlItemPtr& item);
    void ResumePanel(const PnlItemPtr& item);

    static void RegisterTypes();

private:
    // Works only while a shared_ptr owns the controller, so it cannot be used in the constructor.
    // A method that runs foreign callbacks can hold the result to keep the controller alive until
    // it returns.
    std::shared_ptr<PPnlCtr> Self() { return std::static_pointer_cast<PPnlCtr>(shared_from_this()); }
    bool CloseAt(int idx, bool destroyLater, int animOutId, AnimCb animOutCb);
    // Closes a panel found without its node (which went).
    void CloseItem(const PnlItemPtr& item);
    void DestroyPnlNode(const PnlItemPtr& item, bool destroyLater, int animOutId);
    void FinishClose(const PnlItemPtr& item, bool destroyLater, bool withCallback,
                     std::optional<std::string> clip, std::optional<std::string> evt);
    void AutoClearMem(const PnlDataPtr& data);
    NodePtr Register(const PnlDataPtr& data, const NodePtr& node, EndCallback endCallback, bool async);
    void Insert(const PnlItemPtr& item);
    void SendState(bool on, const std::string& name, int state);
    void EndHandler(NodeRef node, const std::string& name);
    EndCallback Chain(EndCallback caller);
    bool Unique(const PnlDataPtr& data, const NodePtr& incoming);
    PnlItemPtr ItemOf(int idx) const;
    engine::Node* NodeAt(int idx) const;
    void BuildLayers(engine::Node* root, LayerMap& map, int from, int to);
    static bool MapUsable(const std::shared_ptr<LayerMap>& map);

    // Closes from inside a refresh wait until it has ended, so the walk never meets its own
    // changes.
    int refreshDepth_ = 0;
    // Set by a nested RefreshPause call and cleared at the start of each pass, so several requests
    // during one pass lead to a single further pass.
    bool refreshAgain_ = false;
    // Panels off the stack whose out-animation still runs.
    std::vector<PnlItemPtr> closing_;
};

}  // namespace PModule
