/*
 * Describes the recyclable list types to the type registry, so that scripts can name them, build
 * some of them and call their methods. RegisterRecycTypes runs five steps once, going from the
 * enums and records to the pools, the layouts and the scroll component whose signatures use them.
 * Where a C++ signature does not suit a script, a lambda stands between: it wraps a raw pointer in
 * a Ref, unwraps a Ref, or turns a Lua table into items. The registered strings are the names
 * scripts use, so a rename in C++ must leave them alone unless the scripts change too.
 */
#include "engine/object/TypeBinding.h"
#include "lua/LuaRef.h"
#include "scene/ui/widgets/CircularDeque.h"
#include "scene/ui/widgets/LayoutManager.h"
#include "scene/ui/widgets/RecycErrors.h"
#include "scene/ui/widgets/RecycGridLayout.h"
#include "scene/ui/widgets/RecycHorizontalLayout.h"
#include "scene/ui/widgets/RecycScrollTool.h"
#include "scene/ui/widgets/RecycVerticalLayout.h"
#include "scene/ui/widgets/RecyclableScrollRect.h"

namespace PModule {

namespace {

using engine::Ref;
using engine::Vector2;
using RectRef = Ref<engine::RectTransform>;

// An item table as the lists read it, for the operations scripts call with one.
RecycItem ItemFromTable(const std::shared_ptr<LuaTable>& t) {
    RecycItem item;
    // Without a table the item keeps its defaults and an empty `table`, which GetVerDynItemSize
    // checks before it reads a text.
    if (!t) return item;
    static constexpr const char* kFields[] = {"prefabName", "needDynSize"};
    // The values come back in the order of kFields, so f[0] and f[1] below must follow any change
    // to that array.
    const auto f = t->GetFields(kFields);
    item.table = t;
    // A value of another type is passed over and the default stays; a number as prefabName, for
    // example, is not turned into a string.
    if (f[0].IsString()) item.prefabName = f[0].AsString();
    if (f[1].IsBool()) item.needDynSize = f[1].AsBool();
    return item;
}

// Builds a new list from a Lua sequence of item tables. A null table gives an empty list and not a
// null pointer, because a layout dereferences its list while it is being built. A sequence that
// cannot be read throws RecycArgumentError, so a half-filled list does not reach the caller.
std::shared_ptr<RecycItemList> ItemsFromTable(const std::shared_ptr<LuaTable>& t) {
    auto items = std::make_shared<RecycItemList>();
    if (!t) return items;
    static constexpr const char* kFields[] = {"prefabName", "needDynSize"};
    std::string error;
    // The callback gets one element with its two fields already fetched, in the order of kFields,
    // and appends it, so the list keeps the order of the sequence.
    if (!t->ReadTableSequence(
            kFields,
            [&](std::shared_ptr<LuaTable> e, std::span<const base::Value> f) {
                RecycItem item;
                // The item shares the script's table and does not copy its contents, since a
                // dynamic size rule later looks up its own valueKey there.
                item.table = std::move(e);
                if (f[0].IsString()) item.prefabName = f[0].AsString();
                if (f[1].IsBool()) item.needDynSize = f[1].AsBool();
                items->push_back(std::move(item));
            },
            error))
        throw RecycArgumentError("sourceData: " + error);
    return items;
}

// Registers the enums with their numbers written out by hand. These pairs must stay equal to the
// values in RecycScrollEnum.h: if VerticalMiddle stopped being 1 there but not here, a script that
// picks it would get another alignment, with no error from the compiler.
void RegisterEnums() {
    using E = RecycScrollEnum;
    // The outer struct has no data of its own and serves as the named scope of the enums, hence
    // the Static kind.
    base::ClassBuilder<E>("PModule.RecycScrollEnum", base::TypeKind::Static);
    base::RegisterEnum<E::DirectionType>("PModule.RecycScrollEnum.DirectionType",
                                         {{"Vertical", 0}, {"Horizontal", 1}});
    base::RegisterEnum<E::LayoutType>("PModule.RecycScrollEnum.LayoutType", {{"List", 0}, {"Grid", 1}});
    base::RegisterEnum<E::VerticalStartPos>("PModule.RecycScrollEnum.VerticalStartPos",
                                            {{"Top", 0}, {"Bottom", 1}});
    base::RegisterEnum<E::HorizontalStartPos>("PModule.RecycScrollEnum.HorizontalStartPos",
                                              {{"Left", 0}, {"Right", 1}});
    base::RegisterEnum<E::VerticalChildAlignment>(
        "PModule.RecycScrollEnum.VerticalChildAlignment",
        {{"VerticalLeft", 0}, {"VerticalMiddle", 1}, {"VerticalRight", 2}});
    base::RegisterEnum<E::HorizontalChildAlignment>(
        "PModule.RecycScrollEnum.HorizontalChildAlignment",
        {{"HorizontalTop", 0}, {"HorizontalMiddle", 1}, {"HorizontalBottom", 2}});
}

// Registers the value types that pass between scripts and the lists. RectPadding and DynamicInfo
// expose their members directly, LayoutInfo and RectInfo are filled through New and then offer
// getters, and DynamicSetInfo has a setter beside each getter.
void RegisterRecords() {
    base::ClassBuilder<RectPadding>("PModule.RectPadding", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("left", &RectPadding::left)
        .Field("right", &RectPadding::right)
        .Field("top", &RectPadding::top)
        .Field("bottom", &RectPadding::bottom);
    // New takes gridXy before gridSpacing, as the constructor does, although the struct declares
    // them the other way round. Both are Vector2, so swapping them would still compile; the
    // lambda, the constructor call and the Params names have to keep one order.
    base::ClassBuilder<LayoutInfo>("PModule.LayoutInfo", base::TypeKind::Record)
        .Base<base::Object>()
        .Static(
            "New",
            [](RecycScrollEnum::LayoutType type, RectPadding pad, float space, Vector2 xy, Vector2 gridSpace,
               RecycScrollEnum::VerticalChildAlignment v, RecycScrollEnum::HorizontalChildAlignment h) {
                return LayoutInfo(type, pad, space, xy, gridSpace, v, h);
            })
        .Params({"layoutType", "padding", "spacing", "gridXy", "gridSpacing", "vChildAlignment",
                 "hChildAlignment"})
        .Property("LayoutType", [](LayoutInfo& i) { return i.layoutType; })
        .Property("Padding", [](LayoutInfo& i) { return i.padding; })
        .Property("Spacing", [](LayoutInfo& i) { return i.spacing; })
        .Property("VerticalChildAlignment", [](LayoutInfo& i) { return i.verticalChildAlignment; })
        .Property("HorizontalChildAlignment", [](LayoutInfo& i) { return i.horizontalChildAlignment; })
        .Property("GridSpacing", [](LayoutInfo& i) { return i.gridSpacing; })
        .Property("GridXy", [](LayoutInfo& i) { return i.gridXy; });
    // The rules are filled in field by field. A rule needs both transformName and
    // transformParentName to take effect, because an empty name finds no node and
    // GetVerDynItemSize then goes on to the next rule.
    base::ClassBuilder<DynamicInfo>("PModule.DynamicInfo", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("transformName", &DynamicInfo::transformName)
        .Field("transformParentName", &DynamicInfo::transformParentName)
        .Field("valueKey", &DynamicInfo::valueKey)
        .Field("lengthLimit", &DynamicInfo::lengthLimit)
        .Field("paddingLeft", &DynamicInfo::paddingLeft)
        .Field("paddingRight", &DynamicInfo::paddingRight)
        .Field("paddingTop", &DynamicInfo::paddingTop)
        .Field("paddingBottom", &DynamicInfo::paddingBottom);
    // Setting one property leaves the others as they are: a new TextFinalSize does not recompute
    // FinalParentSize or Result. SetValues replaces the four vectors and the rule together, which
    // keeps them from one measurement.
    base::ClassBuilder<DynamicSetInfo>("PModule.DynamicSetInfo", base::TypeKind::Record)
        .Base<base::Object>()
        .Property(
            "TextFinalSize", [](DynamicSetInfo& d) { return d.textFinalSize; },
            [](DynamicSetInfo& d, Vector2 v) { d.textFinalSize = v; })
        .Property(
            "FinalParentSize", [](DynamicSetInfo& d) { return d.finalParentSize; },
            [](DynamicSetInfo& d, Vector2 v) { d.finalParentSize = v; })
        .Property(
            "TextAnchoredPos", [](DynamicSetInfo& d) { return d.textAnchoredPos; },
            [](DynamicSetInfo& d, Vector2 v) { d.textAnchoredPos = v; })
        .Property(
            "Result", [](DynamicSetInfo& d) { return d.result; },
            [](DynamicSetInfo& d, Vector2 v) { d.result = v; })
        .Property(
            "Info", [](DynamicSetInfo& d) { return d.info; },
            [](DynamicSetInfo& d, DynamicInfo v) { d.info = v; })
        .Method("SetValues", &DynamicSetInfo::SetValues)
        .Params({"textFinalSize", "finalParentSize", "textAnchoredPos", "result", "info"});
    // The corners have to arrive as bottom left, top left, top right, bottom right. The overlap
    // tests take left and bottom from pos0, top from pos1 and right from pos2, so another order
    // gives wrong answers without an error.
    base::ClassBuilder<RectInfo>("PModule.RectInfo", base::TypeKind::Record)
        .Base<base::Object>()
        .Static("New", [](Vector2 a, Vector2 b, Vector2 c, Vector2 d) { return RectInfo(a, b, c, d); })
        .Params({"pos0", "pos1", "pos2", "pos3"})
        .Property("Pos0", [](RectInfo& r) { return r.pos0; })
        .Property("Pos1", [](RectInfo& r) { return r.pos1; })
        .Property("Pos2", [](RectInfo& r) { return r.pos2; })
        .Property("Pos3", [](RectInfo& r) { return r.pos3; });
}

// Registers the item pools and what they hand out. A pooled item shows scripts its node, rectangle
// and type through getters alone, while the pool manager also exposes the calls that move items in
// and out of the active pool.
void RegisterPools() {
    auto& reg = base::TypeRegistry::Instance();
    // The deque is a template, so it is added by name alone, without a class builder; the `1 in
    // the name and the arity of 1 below state the same single type parameter.
    base::TypeInfo* deque = reg.Add("PModule.CircularDeque`1", base::TypeKind::Plain, nullptr, "PModule");
    deque->genericArity = 1;
    base::ClassBuilder<RecycScrollItem>("PModule.RecycScrollItem", base::TypeKind::Plain)
        .Base<base::Object>()
        .NoFactory()
        .Method("GetTransform", [](RecycScrollItem& i) { return i.node; })
        .Method("GetRectTransform", [](RecycScrollItem& i) { return i.rectNode; })
        .Method("GetItemType", [](RecycScrollItem& i) { return i.itemType; });
    // Scripts create a pool manager through New with its templates, title and direction. CheckItem
    // goes through a lambda because the C++ method takes a key and returns a raw pointer, which is
    // wrapped in a Ref before a script gets it.
    base::ClassBuilder<RecycPoolManager>("PModule.RecycPoolManager", base::TypeKind::Plain)
        .Base<base::Object>()
        .NoFactory()
        .Static("New",
                [](std::vector<RectRef> templates, RectRef title, RecycScrollEnum::DirectionType dir) {
                    // The template list and the title are the lambda's own by-value parameters, so
                    // moving them on takes nothing from the caller.
                    return std::make_shared<RecycPoolManager>(std::move(templates), std::move(title), dir);
                })
        .Params({"originTransformList", "titleTransform", "direction"})
        .StaticField("SingleKey", &RecycPoolManager::SingleKey)
        .StaticField("TitleKey", &RecycPoolManager::TitleKey)
        .Field("isSingle", &RecycPoolManager::isSingle)
        .Method("GetItem", &RecycPoolManager::GetItem)
        .Params({"name"})
        .Method("InsertActivePoolFront", &RecycPoolManager::InsertActivePoolFront)
        .Params({"item"})
        .Method("InsertActivePoolRear", &RecycPoolManager::InsertActivePoolRear)
        .Params({"item"})
        .Method("PopActivePoolFrontAndRecyc", &RecycPoolManager::PopActivePoolFrontAndRecyc)
        .Method("PopActivePoolRearAndRecyc", &RecycPoolManager::PopActivePoolRearAndRecyc)
        .Method("PopRearAndGet", &RecycPoolManager::PopRearAndGet)
        .Method("GetFrontItem", &RecycPoolManager::GetFrontItem)
        .Method("GetRearItem", &RecycPoolManager::GetRearItem)
        .Method("GetByIndex", &RecycPoolManager::GetByIndex)
        .Params({"i"})
        .Method("RecycleAll", &RecycPoolManager::RecycleAll)
        .Method("ActivePoolIsEmpty", &RecycPoolManager::ActivePoolIsEmpty)
        .Method("PushItemToRecovered", &RecycPoolManager::PushItemToRecovered)
        .Params({"item"})
        .Method("GetItemInfo", &RecycPoolManager::GetItemInfo)
        .Params({"name"})
        .Method("CheckItem",
                [](RecycPoolManager& p, std::string name) { return RectRef::FromRaw(p.CheckItem(name)); })
        .Params({"name"});
}

// Registers the layouts and the manager that gives access to them. The query methods are declared
// once on RecycLayoutBase, and the vertical, horizontal and grid types name it as their base.
void RegisterLayouts() {
    base::ClassBuilder<RecycLayoutBase>("PModule.RecycLayoutBase", base::TypeKind::Plain)
        .Base<base::Object>()
        .NoFactory()
        .StaticProperty("TitleKey", [] { return RecycLayoutBase::TitleKey; })
        .StaticProperty("SingleKey", [] { return RecycLayoutBase::SingleKey; })
        .Property("contentSize", &RecycLayoutBase::ContentSize)
        .Property("poolManager", &RecycLayoutBase::PoolManager)
        .Method("GetLocalPos", &RecycLayoutBase::GetLocalPos)
        .Params({"index"})
        .Method("GetDynamicSetInfoByIndex", &RecycLayoutBase::GetDynamicSetInfoByIndex)
        .Params({"index"})
        .Method("GetSizeByIndex", &RecycLayoutBase::GetSizeByIndex)
        .Params({"index"});
    // Adds no members of its own: the calls that insert, remove or change an item's size are left
    // out here, since they must go together with a change of the item list.
    base::ClassBuilder<RecycVerticalLayout>("PModule.RecycVerticalLayout", base::TypeKind::Plain)
        .Base<RecycLayoutBase>()
        .NoFactory();
    base::ClassBuilder<RecycHorizontalLayout>("PModule.RecycHorizontalLayout", base::TypeKind::Plain)
        .Base<RecycLayoutBase>()
        .NoFactory();
    base::ClassBuilder<RecycGridLayout>("PModule.RecycGridLayout", base::TypeKind::Plain)
        .Base<RecycLayoutBase>()
        .NoFactory();
    // New reads the Lua sequence through ItemsFromTable before the manager is made, so unreadable
    // data throws and no manager is created. The manager gets a list of its own: a script that
    // later appends to its sequence does not lengthen that list, though the item tables themselves
    // are shared.
    base::ClassBuilder<LayoutManager>("PModule.LayoutManager", base::TypeKind::Plain)
        .Base<base::Object>()
        .NoFactory()
        .Static("New",
                [](LayoutInfo info, RectRef content, std::shared_ptr<LuaTable> sourceData,
                   std::shared_ptr<RecycPoolManager> pools, RecycScrollEnum::DirectionType dir,
                   bool dynamicSize, std::vector<DynamicInfo> rules) {
                    return std::make_shared<LayoutManager>(info, std::move(content),
                                                           ItemsFromTable(sourceData), std::move(pools), dir,
                                                           dynamicSize, std::move(rules));
                })
        .Params({"layoutInfo", "content", "sourceData", "poolManger", "dir", "dynamicSize", "dynamicInfo"})
        .Property("poolManger", &LayoutManager::PoolManger)
        .Method("GetRecycleLayout", &LayoutManager::GetRecycleLayout);
    // The two IsOverLap entries share a name and differ in the type of the second argument, a
    // node's rectangle or a RectInfo. Lambdas pick the C++ overload and unwrap the Ref; an empty
    // one reaches the tests as null and gives false.
    base::ClassBuilder<RecycScrollTool>("PModule.RecycScrollTool", base::TypeKind::Static)
        .Base<base::Object>()
        .Static("IsOverLap", [](RectInfo r, RectRef t) { return RecycScrollTool::IsOverLap(r, t.Get()); })
        .Params({"rectInfo", "t"})
        .Static("IsOverLap", [](RectInfo a, RectInfo b) { return RecycScrollTool::IsOverLap(a, b); })
        .Params({"rectInfo", "t"})
        .Static("IsCover", [](RectRef a, RectRef b) { return RecycScrollTool::IsCover(a.Get(), b.Get()); })
        .Params({"bigger", "smaller"})
        .Static("GetVerDynItemSize",
                [](Ref<engine::Node> t, std::shared_ptr<LuaTable> table, std::vector<DynamicInfo> rules,
                   DynamicSetInfo& out) {
                    // `out` is a reference, so the measured sizes come back beside the returned
                    // item size. With a null table no rule finds a text: the result is (0, 0) and
                    // `out` is reset to zeros.
                    return RecycScrollTool::GetVerDynItemSize(t.Get(), ItemFromTable(table), rules, out);
                })
        .Params({"t", "table", "dynamicInfos", "dynamicSetInfo"})
        .Static("SetDynItem",
                [](DynamicSetInfo info, Ref<engine::Node> t) { RecycScrollTool::SetDynItem(info, t.Get()); })
        .Params({"dynamicSetInfo", "t"});
}

// Registers the scroll systems and the component that scripts work with. The vertical and
// horizontal systems take their methods from RecycleScrollSys, so a method added there needs a
// single entry.
void RegisterEngines() {
    base::ClassBuilder<RecycleScrollSys>("PModule.RecycleScrollSys", base::TypeKind::Plain)
        .Base<base::Object>()
        .NoFactory()
        .Method("GetCrtRange", &RecycleScrollSys::GetCrtRange)
        .Method("GetTrByIndex",
                [](RecycleScrollSys& s, int i) { return Ref<engine::Node>::FromRaw(s.GetTrByIndex(i)); })
        .Params({"i"})
        .Method("GetStartPos", &RecycleScrollSys::GetStartPos)
        .Method("LocateByLuaIndex", &RecycleScrollSys::LocateByLuaIndex)
        .Params({"index"})
        .Method("SetDynViewRect", &RecycleScrollSys::SetDynViewRect)
        .Params({"dynRect"});
    base::ClassBuilder<VerticalRecycScrollSys>("PModule.VerticalRecycScrollSys", base::TypeKind::Plain)
        .Base<RecycleScrollSys>()
        .NoFactory();
    base::ClassBuilder<HorizontalRecycScrollSys>("PModule.HorizontalRecycScrollSys", base::TypeKind::Plain)
        .Base<RecycleScrollSys>()
        .NoFactory();

    using R = RecyclableScrollRect;
    // The component's settings are registered as fields, while scrollSys and luaIndex can be read
    // but have no setter here. LocateByLuaIndex also takes a time on the component, unlike the
    // method of that name on RecycleScrollSys. GetTrByIndex is wrapped for the same reason as in
    // the scroll system: the raw node pointer has to become a Ref.
    engine::ComponentClass<R>("PModule.RecyclableScrollRect")
        .Base<engine::ScrollView>()
        .Field("overlapByLocal", &R::overlapByLocal)
        .Field("direction", &R::direction)
        .Field("layout", &R::layout)
        .Field("padding", &R::padding)
        .Field("verticalChildAlignment", &R::verticalChildAlignment)
        .Field("horizontalChildAlignment", &R::horizontalChildAlignment)
        .Field("gridXy", &R::gridXy)
        .Field("spacing", &R::spacing)
        .Field("gridSpacing", &R::gridSpacing)
        .Field("verticalStartPos", &R::verticalStartPos)
        .Field("horizontalStartPos", &R::horizontalStartPos)
        .Field("originTransformList", &R::originTransformList)
        .Field("titleTransform", &R::titleTransform)
        .Field("dynamicSize", &R::dynamicSize)
        .Field("dynamicInfo", &R::dynamicInfo)
        .Property("scrollSys", [](R& r) { return r.ScrollSys(); })
        .Property("luaIndex", &R::LuaIndex)
        .Method("SetSourceData", &R::SetSourceData, {0})
        .Params({"sourceData", "setValue", "luaIndex"})
        .Method("Insert", &R::Insert, {0})
        .Params({"table", "index"})
        .Method("Delete", &R::Delete)
        .Params({"index"})
        .Method("Change", &R::Change)
        .Params({"table", "index"})
        .Method("LocateByLuaIndex", &R::LocateByLuaIndex, {0.0})
        .Params({"index", "time"})
        .Method("LocateByNormalize", &R::LocateByNormalize)
        .Params({"value"})
        .Method("LocateByNormalizeAnim", &R::LocateByNormalizeAnim)
        .Params({"value", "time"})
        .Method("GetCrtRange", &R::GetCrtRange)
        .Method("GetTrByIndex",
                [](R& r, int index) { return Ref<engine::Node>::FromRaw(r.GetTrByIndex(index)); })
        .Params({"index"})
        .Method("AddValueChangedCb", &R::AddValueChangedCb)
        .Params({"valueChangeFun"})
        .Method("SetDynViewRect", &R::SetDynViewRect)
        .Params({"dynRect"})
        .Method("Test", &R::Test);
}

}  // namespace

// May be called more than once; later calls return at once, so no type is registered twice.
void RegisterRecycTypes() {
    static bool done = false;
    if (done) return;
    // Set before the steps run, so a call made during registration returns instead of starting
    // over. It also means that a step that throws is not tried again by a later call.
    done = true;
    RegisterEnums();
    RegisterRecords();
    RegisterPools();
    RegisterLayouts();
    RegisterEngines();
}

}  // namespace PModule
