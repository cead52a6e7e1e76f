/*
 * Describes the panel system to the type registry: the panel records and layer enum, the panel
 * controller PPnlCtr, part of the UI helper class PUICtr, and the built-in boxes and effects that
 * register themselves. RegisterUiTypes is the single entry; it runs the three local functions,
 * then the widgets' own registration, and last fills a hook through which the resource manager
 * reads the built-in panel records. The entries hold no logic beyond unwrapping references,
 * choosing overloads and supplying defaults. The controller's layer maps are the exception: they
 * are converted into name-keyed dictionaries on each read.
 */
#include "scene/ui/UiTypes.h"

#include "engine/object/TypeBinding.h"
#include "res/manager/PResHooks.h"
#include "scene/ui/Bp_policy_inner.h"
#include "scene/ui/Bp_tipsgl1_inner.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/PnlData.h"
#include "scene/ui/PointerEvtClick.h"
#include "scene/ui/UIBlackMask.h"
#include "scene/ui/widgets/UnderLineText2.h"

namespace PModule {

namespace {

using base::Value;
using NodeRef = engine::Ref<engine::Node>;
using CompRef = engine::Ref<engine::Component>;
using StrList = std::vector<std::string>;

// Covers the plain data that the controller works with. Fields are bound by member pointer, so a
// read or write through the registry reaches the object's own member with no accessor code from
// here in between.
void RegisterRecords() {
    // The names and numbers are taken from PnlLayerIds() instead of being listed again, so a layer
    // added to that table appears in the registered enum without a change here. The copy widens
    // each value to 64 bits, the pair type declared for this list.
    std::vector<std::pair<std::string, std::int64_t>> ids;
    for (const auto& [name, value] : PnlLayerIds()) ids.emplace_back(name, value);
    base::RegisterEnum<PnlLayerId>("PModule.PnlLayerId", std::move(ids));
    using D = PnlData;
    // The first argument is the registered name and the string in each Field is the member's
    // lookup name. Renaming a C++ member leaves the lookup name as it is; changing the string
    // breaks callers that use the old one.
    base::ClassBuilder<D>("PModule.PnlData", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("rootNode", &D::rootNode)
        .Field("panelName", &D::panelName)
        .Field("srcName", &D::srcName)
        .Field("fileName", &D::fileName)
        .Field("unique", &D::unique)
        .Field("layerId", &D::layerId)
        .Field("ignoreLy999", &D::ignoreLy999)
        .Field("orderId", &D::orderId)
        .Field("pause", &D::pause)
        .Field("resType", &D::resType)
        .Field("gid", &D::gid)
        .Field("panelNode", &D::panelNode)
        .Field("cb", &D::cb)
        .Field("startCb", &D::startCb)
        .Field("percentCb", &D::percentCb)
        .Field("animInCb", &D::animInCb)
        .Field("animOutCb", &D::animOutCb)
        .Field("animIn", &D::animIn)
        .Field("animOut", &D::animOut)
        .Field("preloads", &D::preloads)
        .Field("preloadsCache", &D::preloadsCache)
        .Field("preloadsCb", &D::preloadsCb)
        .Field("preloadTypes", &D::preloadTypes)
        .Field("autoClearMem", &D::autoClearMem)
        .Method("Clone", &D::Clone);
    using I = PnlItem;
    // Pairs a PnlData with its node and state flags. All of them are bound as plain fields, so
    // setting isPause or isDestroy through the registry changes the flag and runs none of the
    // controller's methods.
    base::ClassBuilder<I>("PModule.PnlItem", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("pnlData", &I::pnlData)
        .Field("pnlNode", &I::pnlNode)
        .Field("isPause", &I::isPause)
        .Field("isDestroy", &I::isDestroy)
        .Field("isValid", &I::isValid);
    // Registered as static and without a factory, since it only gives access to a shared list. The
    // getter calls PanelDataInner() on each read, so nothing is built or captured at registration
    // time.
    base::ClassBuilder<MPnlDataInner>("PModule.MPnlDataInner", base::TypeKind::Static)
        .NoFactory()
        .StaticProperty("PanelDataInner", [] { return MPnlDataInner::PanelDataInner(); });
}

// The layer nodes by their member names; null while the map is not built.
base::Value LayerDict(const std::shared_ptr<PPnlCtr::LayerMap>& map) {
    // An empty Value keeps "not built yet" apart from "built but without layers", which gives an
    // empty dictionary.
    if (!map) return {};
    // A new dictionary is made on each call. Adding or removing entries in the result therefore
    // leaves the controller's map unchanged, and a caller that keeps the result does not see
    // layers added later.
    auto d = std::make_shared<base::Dict>();
    // The numeric id is replaced by its name from PnlLayerName, so callers look up a layer by name
    // here and by number through GetLayer.
    for (const auto& [id, node] : *map) d->Append(PnlLayerName(id), base::ToValue(node));
    return base::Value(std::move(d));
}

// Binds methods by member pointer where the C++ signature can be used as it is. A lambda stands in
// where a reference must be unwrapped, an overload chosen or a null handled: InitAutoLayerId takes
// its record by reference in C++, so its lambda answers 0 for a null record instead of
// dereferencing it.
void RegisterController() {
    using C = PPnlCtr;
    using A = C::AnimCb;
    // Null default for callbacks and other optional arguments. Defaults belong to the last
    // parameters: PanelOn has one, for endCallback, and PanelOffAllLayerId's single -999 goes to
    // max, so min must always be passed.
    const Value null;
    // The defaults of the closing calls differ by group. Closing one panel by name, id, node,
    // component or child passes animOutId 0 when it is omitted, while the bulk closes that take an
    // animOutId pass -1. So PanelOffByName("x") arrives as ("x", true, 0, null) and
    // PanelOffAllGid(g) as (g, true, -1, null). The layer maps are properties with a getter alone,
    // so they can be read but not replaced through the registry.
    base::ClassBuilder<C>("PModule.PPnlCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Field("panelItems", &C::panelItems)
        .Property("layerNodes", [](C& c) { return LayerDict(c.layerNodes); })
        .Property("staticLayerNodes", [](C& c) { return LayerDict(c.staticLayerNodes); })
        .Field("panelOnCallbacks", &C::panelOnCallbacks, false)
        .Field("panelOffCallbacks", &C::panelOffCallbacks, false)
        .Field("eventArgs", &C::eventArgs)
        .Field("sceneName", &C::sceneName)
        .StaticProperty("uiLayer", [] { return C::uiLayer(); })
        // Layers and roots.
        .Method("OnInitSlt", &C::OnInitSlt)
        .Method("OnDestroySlt", &C::OnDestroySlt)
        .Method("CreateGameWorld", &C::CreateGameWorld)
        .Method("CreateUiPanel", &C::CreateUiPanel)
        .Method("CreateUiPanelStatic", &C::CreateUiPanelStatic)
        .Method("GetLayer", [](C& c, int layerId) { return c.GetLayer(layerId); })
        .Params({"layerId"})
        // Opening and closing.
        .Method("PanelOn", &C::PanelOn, {null})
        .Params({"panelData", "endCallback"})
        .Method("InitAutoLayerId", [](C& c, PnlDataPtr d) { return d ? c.InitAutoLayerId(*d) : 0; })
        .Params({"pnlData"})
        .Method("PanelOffByName", &C::PanelOffByName, {true, 0, null})
        .Params({"panelName", "destroyLater", "animOutId", "animOutCb"})
        .Method("PanelOffById", &C::PanelOffById, {true, 0, null})
        .Params({"instanceId", "destroyLater", "animOutId", "animOutCb"})
        .Method("PanelOffByGameObject",
                [](C& c, NodeRef obj, bool later, int id, A cb) {
                    // The pointer comes from Raw() here and in the component form, while
                    // PanelOffByChild takes Get(). The callback is the lambda's own by-value
                    // parameter, so it can be moved on without affecting the caller.
                    return c.PanelOffByGameObject(obj.Raw(), later, id, std::move(cb));
                },
                {true, 0, null})
        .Params({"obj", "destroyLater", "animOutId", "animOutCb"})
        .Method("PanelOffByComponent",
                [](C& c, CompRef comp, bool later, int id, A cb) {
                    return c.PanelOffByComponent(comp.Raw(), later, id, std::move(cb));
                },
                {true, 0, null})
        .Params({"component", "destroyLater", "animOutId", "animOutCb"})
        .Method("PanelOffByChild",
                [](C& c, NodeRef child, bool later, int id, A cb) {
                    // Takes a node inside a panel rather than the panel's own node, as
                    // GetRootNodeByChild does. The defaults match the other single closes, so the
                    // way a panel is identified does not change how it is closed.
                    return c.PanelOffByChild(child.Get(), later, id, std::move(cb));
                },
                {true, 0, null})
        .Params({"child", "destroyLater", "animOutId", "animOutCb"})
        .Method("AddPanelOnCallback", &C::AddPanelOnCallback)
        .Params({"panelName", "cb"})
        .Method("AddPanelOffCallback", &C::AddPanelOffCallback)
        .Params({"panelName", "cb"})
        .Method("RemovePanelOnCallback", &C::RemovePanelOnCallback)
        .Params({"panelName"})
        .Method("RemovePanelOffCallback", &C::RemovePanelOffCallback)
        .Params({"panelName"})
        .Method("RunAnimByName", &C::RunAnimByName, {null})
        .Params({"panelName", "anim", "cb"})
        .Method("RunAnimById", &C::RunAnimById, {null})
        .Params({"instanceId", "anim", "cb"})
        .Method("RunAnimByIdx", &C::RunAnimByIdx, {null})
        .Params({"idx", "anim", "cb"})
        // Queries.
        .Method("GetPanelByName", &C::GetPanelByName)
        .Params({"panelName"})
        .Method("GetPanelById", &C::GetPanelById)
        .Params({"instanceId"})
        .Method("GetPanelsByName", &C::GetPanelsByName)
        .Params({"panelName"})
        .Method("GetAllPanelNames", &C::GetAllPanelNames)
        .Method("GetBindSrcByName", &C::GetBindSrcByName)
        .Params({"panelName"})
        .Method("GetBindSrcById", &C::GetBindSrcById)
        .Params({"instanceId"})
        .Method("GetBindSrcByGameObject",
                [](C& c, NodeRef obj) { return c.GetBindSrcByGameObject(obj.Raw()); })
        .Params({"obj"})
        .Method("GetBindSrcsByName", &C::GetBindSrcsByName)
        .Params({"panelName"})
        .Method("CheckExistByName", &C::CheckExistByName)
        .Params({"panelName"})
        .Method("CheckExistById", &C::CheckExistById)
        .Params({"instanceId"})
        .Method("CheckExistByGid", &C::CheckExistByGid)
        .Params({"gid"})
        .Method("CheckExistByNames", &C::CheckExistByNames, {0})
        .Params({"names", "isAll"})
        .Method("CheckExistScene", &C::CheckExistScene)
        .Params({"sceneName"})
        .Method("GetRootNodeByChild", [](C& c, NodeRef child) { return c.GetRootNodeByChild(child.Get()); })
        .Params({"child"})
        .Method("GetChildNodeByName",
                [](C& c, std::string pnl, std::string node, NodeRef exld, base::ListPtr idxArr) {
                    // Two C++ methods share this registered name: this one takes a single node
                    // name and an extra node exld, and GetChildNodeByPath takes a list of names
                    // and no exld. The second argument's type tells them apart. GetChildNodeById
                    // is paired with GetChildNodeByIdPath in the same way.
                    return c.GetChildNodeByName(pnl, node, exld.Get(), std::move(idxArr));
                },
                {null, null})
        .Params({"panelName", "nodeName", "exld", "idxArr"})
        .Method("GetChildNodeByName", &C::GetChildNodeByPath, {null})
        .Params({"panelName", "nodeNames", "idxArr"})
        .Method("GetChildNodeByNames", &C::GetChildNodeByNames, {null})
        .Params({"nodeNames", "idxArr"})
        .Method("GetChildNodeById", &C::GetChildNodeById)
        .Params({"instanceId", "nodeName"})
        .Method("GetChildNodeById", &C::GetChildNodeByIdPath)
        .Params({"instanceId", "nodeNames"})
        .Method("GetCpntByName",
                [](C& c, std::string pnl, std::string node, std::string type, C::CpntFilter f) {
                    // The component type is given as a string, so a caller can ask for a type by
                    // name without a C++ template argument. An omitted func arrives as a null
                    // filter.
                    return c.GetCpntByName(pnl, node, type, f);
                },
                {null})
        .Params({"pnlName", "nodeName", "cpntName", "func"})
        .Method("GetCpntById",
                [](C& c, int id, std::string node, std::string type, C::CpntFilter f) {
                    // Same lookup with the panel given by instance id. Names and ids have separate
                    // entries because several panels can share a name, as GetPanelsByName
                    // returning a group for one name shows.
                    return c.GetCpntById(id, node, type, f);
                },
                {null})
        .Params({"instanceId", "nodeName", "cpntName", "func"})
        .Method("GetPanelAlpha", [](C& c, std::string name) { return c.GetPanelAlpha(name); })
        .Params({"pnlName"})
        .Method("GetPanelAlpha", [](C& c, int id) { return c.GetPanelAlpha(id); })
        .Params({"instanceId"})
        // Whole panels.
        .Method("SetPanelAlpha", [](C& c, std::string name, float a) { c.SetPanelAlpha(name, a); }, {0.0f})
        .Params({"pnlName", "alpha"})
        .Method("SetPanelAlpha", [](C& c, int id, float a) { c.SetPanelAlpha(id, a); }, {0.0f})
        .Params({"instanceId", "alpha"})
        .Method("SetPanelColor",
                [](C& c, std::string name, engine::Color col, bool rb, bool multi) {
                    // The lambda's parameter types choose between the name and the id overload; a
                    // bare &C::SetPanelColor would not say which is meant. With only a name and a
                    // color, rollback and isMulti are both true. SetPanelAlpha's omitted alpha is
                    // 0.0, not 1.0, so a call without it does not restore full opacity.
                    c.SetPanelColor(name, col, rb, multi);
                },
                {true, true})
        .Params({"panelName", "color", "rollback", "isMulti"})
        .Method(
            "SetPanelColor",
            [](C& c, int id, engine::Color col, bool rb, bool multi) { c.SetPanelColor(id, col, rb, multi); },
            {true, true})
        .Params({"instanceId", "color", "rollback", "isMulti"})
        .Method("RollbackPanelColor", [](C& c, std::string name) { c.RollbackPanelColor(name); })
        .Params({"panelName"})
        .Method("RollbackPanelColor", [](C& c, int id) { c.RollbackPanelColor(id); })
        .Params({"instanceId"})
        .Method("CheckPanelColor", [](C& c, std::string name) { return c.CheckPanelColor(name); })
        .Params({"panelName"})
        .Method("CheckPanelColor", [](C& c, int id) { return c.CheckPanelColor(id); })
        .Params({"instanceId"})
        .Method("SetUITouchEnabled", [](C& c, std::string name, bool on) { c.SetUITouchEnabled(name, on); })
        .Params({"panelName", "enabled"})
        .Method("SetUITouchEnabled", [](C& c, int id, bool on) { c.SetUITouchEnabled(id, on); })
        .Params({"instanceId", "enabled"})
        .Method("Debug2ShowPanelsOn", &C::Debug2ShowPanelsOn)
        // Bulk closes.
        .Method("PanelOffAllFunc", &C::PanelOffAllFunc, {null, true, -1, null})
        .Params({"cmp", "destroyLater", "animOutId", "cb"})
        .Method("PanelOffAll", &C::PanelOffAll, {null, true, -1, null})
        .Params({"panelName", "destroyLater", "animOutId", "cb"})
        .Method("PanelOffAllGid", &C::PanelOffAllGid, {true, -1, null})
        .Params({"gid", "destroyLater", "animOutId", "cb"})
        .Method("PanelOffAllExceptGid", &C::PanelOffAllExceptGid, {true, -1, null})
        .Params({"gid", "destroyLater", "animOutId", "cb"})
        .Method("PanelOffAllExcept", &C::PanelOffAllExcept, {true, -1, null})
        .Params({"panelNames", "destroyLater", "animOutId", "cb"})
        .Method("PanelOffAllLayerId", &C::PanelOffAllLayerId, {-999})
        .Params({"min", "max"})
        .Method("PanelOnScene", &C::PanelOnScene, {null, 1, null, null, null, null})
        .Params({"name", "callback", "resType", "preloads", "preloadCb", "types", "scenePercentCb"});
}

// Registers the part of PUICtr that deals with plain texts, buttons, event triggers and links.
// RegisterUiSetterTypes opens its own builder under the same class name, so a new entry must not
// repeat a signature already bound there.
void RegisterHelpers() {
    using U = PUICtr;
    const Value null;
    // The PSlt base is declared in this chain and not in the one in RegisterUiSetterTypes. Both
    // give the kind as Singleton; a change of kind has to be made in both places.
    base::ClassBuilder<U>("PModule.PUICtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Static("CreateImage",
                [](std::string fileName, NodeRef parent, int resType) {
                    // Only fileName is required: CreateImage(f) passes a null parent reference and
                    // resType 1. Since parent comes first, a caller that sets resType by position
                    // must also pass a parent or null.
                    return U::CreateImage(fileName, parent.Get(), resType);
                },
                {null, 1})
        .Params({"fileName", "parent", "resType"})
        .Static("GetText", [](NodeRef root, std::string name) { return U::GetText(root.Get(), name); },
                {null})
        .Params({"rootNode", "nodeName"})
        .Static("GetTextTmp", [](NodeRef root, std::string name) { return U::GetTextTmp(root.Get(), name); },
                {null})
        .Params({"rootNode", "nodeName"})
        .Static("GetButton", [](NodeRef root, std::string name) { return U::GetButton(root.Get(), name); })
        .Params({"rootNode", "nodeName"})
        .Static("ChangeText",
                [](engine::Ref<engine::Text> cpnt, std::string text, bool fit,
                   std::optional<std::string> font, U::TextCb cb, U::PercentCb pc) {
                    // Unlike ChangeTextTmp, text is a plain string here and not an optional. An
                    // omitted fontName arrives as an empty optional, so PUICtr can tell "no font
                    // given" from a font name.
                    return U::ChangeText(cpnt.Get(), text, fit, font, std::move(cb), std::move(pc));
                },
                {false, null, null, null})
        .Params({"cpnt", "text", "sizeFitter", "fontName", "cb", "percentCb"})
        .Static("ChangeText",
                [](NodeRef root, std::string name, std::string text, bool fit,
                   std::optional<std::string> font, U::TextCb cb, U::PercentCb pc) {
                    // A call with three arguments could fit both forms by count: (cpnt, text,
                    // sizeFitter) or (rootNode, nodeName, text). The types of the first and third
                    // argument decide.
                    return U::ChangeText(root.Get(), name, text, fit, font, std::move(cb), std::move(pc));
                },
                {false, null, null, null})
        .Params({"rootNode", "nodeName", "text", "sizeFitter", "fontName", "cb", "percentCb"})
        .Static("BindBtn", [](NodeRef t, U::NodeCb cb) { return U::BindBtn(t.Get(), std::move(cb)); })
        .Params({"t", "callback"})
        .Static("BindBtnByName", [](NodeRef t, std::string name,
                                    U::NodeCb cb) { return U::BindBtnByName(t.Get(), name, std::move(cb)); })
        .Params({"t", "name", "callback"})
        .Static("UnbindBtn", [](NodeRef t) { return U::UnbindBtn(t.Get()); })
        .Params({"t"})
        .Static("BindEventTrigger",
                [](NodeRef t, U::NodeCb cb, int type) {
                    // The order is callback, then type, so that type can be left out:
                    // BindEventTrigger(t, cb) passes type 4.
                    return U::BindEventTrigger(t.Get(), std::move(cb), type);
                },
                {4})
        .Params({"t", "callback", "type"})
        .Static("BindEventTriggerByName",
                [](NodeRef t, std::string name, U::NodeCb cb, int type) {
                    // Repeats the default 4 of the form without a name. The two lists are
                    // independent, so a change to one must be made in the other to keep the calls
                    // alike.
                    return U::BindEventTriggerByName(t.Get(), name, std::move(cb), type);
                },
                {4})
        .Params({"t", "name", "callback", "type"})
        .Static("UnbindTriggers", [](NodeRef t) { return U::UnbindTriggers(t.Get()); })
        .Params({"t"})
        .Static("TextTmpBindLink",
                [](NodeRef root, std::string name, U::LinkCb cb) {
                    // Both name and cb have null defaults, so the root node alone is a valid call,
                    // and TextTmpBindLink has to handle a missing callback.
                    return U::TextTmpBindLink(root.Get(), name, std::move(cb));
                },
                {null, null})
        .Params({"rootNode", "nodeName", "cb"})
        .Static("Tipbox", &U::Tipbox, {1})
        .Params({"data", "type"});
}

}  // namespace

void RegisterUiTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made from within one of the registrations below
    // returns at once instead of starting over.
    done = true;
    RegisterRecords();
    RegisterController();
    RegisterHelpers();
    // These types describe themselves through a static RegisterTypes, so their members are bound
    // in their own sources. The flag above also keeps these calls to one run.
    UIBlackMask::RegisterTypes();
    Bp_tipsgl1_inner::RegisterTypes();
    Bp_policy_inner::RegisterTypes();
    PointerEvtClick::RegisterTypes();
    UnderLineText2::RegisterTypes();
    // The resource manager reaches the panel records through this hook, so it needs no knowledge
    // of MPnlDataInner. The lambda captures nothing and asks for the list when it is called, not
    // now.
    PResHooks::panelDataInner = [] {
        // A vector of record pointers does not convert to a vector of base pointers, so the
        // elements are converted one by one. The pointers are copied, not the records: a change
        // made through the result is seen by other holders of the record.
        std::vector<base::ObjectPtr> out;
        for (const auto& d : MPnlDataInner::PanelDataInner()) out.push_back(d);
        return out;
    };
}

}  // namespace PModule
