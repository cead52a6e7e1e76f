// What scripts see of preloading, scene and node-template loads, named preloads, the load
// indicator and the font fallback switch.

#include "base/Bind.h"
#include "core/PCoroutineCtr.h"
#include "core/PNodeScheduleBdl.h"
#include "engine/assets/AssetBind.h"
#include "engine/object/TypeBinding.h"
#include "res/manager/PResCtr.h"
#include "res/manager/TMP_ResCtr.h"

namespace PModule {

namespace {

using base::Value;
using std::string;
using C = PResCtr;
using StrList = C::StrList;

// Wraps a coroutine in an object that a script can hold. Bindings that return it leave running the
// routine to the script, unlike the plain calls, which return nothing.
base::ObjectPtr Routine(engine::Routine r) {
    return std::make_shared<PRoutineObj>(std::move(r));
}

// Keeps "no list given" apart from an empty list: null becomes an empty optional, while a list
// without elements stays a list.
std::optional<StrList> OptList(const Value& v) {
    if (v.IsNull()) return std::nullopt;
    return base::FromValue<StrList>(v);
}

// A method of the method cache as a script function: called with (keys, callback, mode).
Value MethodValue(const base::MethodPtr& m) {
    // A missing method becomes a null value, so a script can test for it before calling.
    if (!m) return {};
    return base::MakeFunction([m](std::span<const Value> args) {
        // The span belongs to the caller, so the arguments are copied into a vector that Invoke
        // can take over. The empty Value in the self position fits a static method.
        std::vector<Value> a(args.begin(), args.end());
        return m->Invoke(Value(), std::move(a));
    });
}

// The bulk load of a type name through a method the script holds, or by the name.
engine::AssetHandle ReflBulk(C& c, const string& typeName, const StrList& resNames, C::AssetCb cb,
                             const Value& method, engine::MergeMode mode) {
    // A method passed by the script takes precedence, and typeName is then not used: the method
    // already decides the type. It is called with names, callback and mode, the same order
    // MethodValue and GenericBulkLoad use, and must return something convertible to an
    // AssetHandle.
    if (method.IsFunction())
        return base::FromValue<engine::AssetHandle>(base::CallWith(
            method.AsFunction(), base::ToValue(resNames), base::ToValue(std::move(cb)), base::ToValue(mode)));
    // Without a method the mode picks the manager call: Intersection goes to the Sgl variant,
    // other modes to the plain one.
    return mode == engine::MergeMode::Intersection
               ? c.LoadAssetsAsync_ReflSgl(typeName, resNames, std::move(cb))
               : c.LoadAssetsAsync_Refl(typeName, resNames, std::move(cb));
}

// Describes the method by hand because its asset type is a generic argument, which arrives at run
// time as a TypeInfo and not as a C++ template parameter.
base::MethodInfo GenericBulkLoad() {
    base::MethodInfo m;
    m.name = "LoadAssetsAsync_Refl_Tmp";
    // Being static, it is invoked without an object, which is why the invoker below ignores its
    // first parameter.
    m.isStatic = true;
    m.params = {{"keys", base::Conv<StrList>::Type(), false, {}},
                {"callback", base::Conv<base::FunctionPtr>::Type(), false, {}},
                {"mode", base::Conv<engine::MergeMode>::Type(), false, {}}};
    m.ret = base::Conv<engine::AssetHandle>::Type();
    m.genericArity = 1;
    // The bound is looked up while the description is built, so engine::Object has to be in the
    // registry before this runs.
    m.genericBounds = {base::TypeRegistry::Instance().Find(typeid(engine::Object))};
    // Arguments are read by position: 0 is keys, 1 callback, 2 mode. Reordering params without
    // changing these indexes would convert the wrong values.
    m.genericInvoke = [](const Value&, std::span<Value> args, std::span<const base::TypeInfo* const> types) {
        return base::ToValue(C::LoadAssetsAsync_Refl_Tmp(types[0], base::FromValue<StrList>(args[0]),
                                                         base::FromValue<C::AssetCb>(args[1]),
                                                         base::FromValue<engine::MergeMode>(args[2])));
    };
    return m;
}

// The instance counterpart of GenericBulkLoad: one generic type argument bounded by
// engine::Object, but called on a manager and returning a routine object.
base::MethodInfo GenericTypedPreload() {
    base::MethodInfo m;
    m.name = "PreloadTyped";
    // The third member marks a parameter as optional; here that is percentCallback alone. The
    // invoker still reads args[3] without a size check, so all four values must be present when it
    // is called.
    m.params = {{"label", base::Conv<string>::Type(), false, {}},
                {"names", base::Conv<StrList>::Type(), false, {}},
                {"indicator", base::Conv<C::IndicatorPtr>::Type(), false, {}},
                {"percentCallback", base::Conv<C::IndicatorCb>::Type(), true, {}}};
    m.ret = base::Conv<base::ObjectPtr>::Type();
    m.genericArity = 1;
    m.genericBounds = {base::TypeRegistry::Instance().Find(typeid(engine::Object))};
    m.genericInvoke = [](const Value& self, std::span<Value> args,
                         std::span<const base::TypeInfo* const> types) -> Value {
        // A self value that is not a manager gives a null result, and no routine is created.
        auto c = self.As<C>();
        if (!c) return {};
        return Routine(c->PreloadTyped(
            types[0], base::FromValue<string>(args[0]), base::FromValue<StrList>(args[1]),
            base::FromValue<C::IndicatorPtr>(args[2]), base::FromValue<C::IndicatorCb>(args[3])));
    };
    return m;
}

// Binds the manager's methods through small lambdas that convert script values and forward. In
// each entry the braced defaults belong to the last parameters, and the Params names follow the
// lambda's order without the leading manager. PreloadRes has five parameters and four defaults, so
// only labels is required and timeout falls back to -1.
void RegisterManagerPart() {
    using Ic = C::IndicatorCb;
    using Ec = C::EndCb;
    using Nc = C::NameCb;
    using Pc = C::PercentCb;
    using Ip = C::IndicatorPtr;
    // One null value shared by the entries as the default for callbacks, type lists and the parent
    // node.
    const Value none;
    base::ClassBuilder<C>("PModule.PResCtr", base::TypeKind::Singleton)
        .Property("loadAssetsReflMethods",
                  [](C& c) -> Value {
                      // Each read builds a new dictionary from type name to the full name of the
                      // method's first generic argument, so changing it does not touch the cache.
                      // It is null while there is no cache, and an entry without a method or
                      // generic argument maps to null.
                      if (!c.loadAssetsReflMethods) return {};
                      auto d = base::MakeDict();
                      for (const auto& [name, m] : *c.loadAssetsReflMethods)
                          d->Append(name, m && !m->genericArgs.empty() ? Value(m->genericArgs[0]->fullName)
                                                                       : Value());
                      return d;
                  })
        // Label preloads.
        .Method("PreloadRes",
                [](C& c, StrList labels, Ic pc, Ec ec, Value types, float timeout) {
                    // types is taken as a raw Value so that OptList can tell an omitted list from
                    // an empty one; a StrList parameter could not carry that difference.
                    c.PreloadRes(labels, std::move(pc), std::move(ec), OptList(types), timeout);
                },
                {none, none, none, -1.0f})
        .Params({"labels", "percentCallback", "endCallback", "types", "timeout"})
        .Method("PreloadResCrt",
                [](C& c, StrList labels, Ic pc, Ec ec, Value types, float timeout) {
                    // Takes the same arguments as PreloadRes, but the script receives the routine
                    // and decides when to run it or wait for it.
                    return Routine(
                        c.PreloadResCrt(labels, std::move(pc), std::move(ec), OptList(types), timeout));
                },
                {none, none, none, -1.0f})
        .Params({"labels", "percentCallback", "endCallback", "types", "timeout"})
        .Method("PreloadResByLabels_ReflQueueSgl",
                [](C& c, StrList labels, Ic pc, Ec ec, Value types, float timeout) {
                    return Routine(c.PreloadResByLabels_ReflQueueSgl(labels, std::move(pc), std::move(ec),
                                                                     OptList(types), timeout));
                },
                {none, none, none, -1.0f})
        .Params({"labels", "percentCallback", "endCallback", "types", "timeout"})
        .Method("PreloadResByLabel_ReflQueueSgl",
                [](C& c, string label, C::TypeGroups data2Preload, Ip indicator, Ic pc, Value types,
                   float timeout) {
                    // The grouped names are taken by value and moved on, so the routine does not
                    // depend on storage of the script call that created it.
                    return Routine(c.PreloadResByLabel_ReflQueueSgl(label, std::move(data2Preload), indicator,
                                                                    std::move(pc), OptList(types), timeout));
                },
                {none, none, -1.0f})
        .Params({"label", "data2Preload", "indicator", "percentCallback", "types", "timeout"})
        .Method("PreloadResByLabels",
                [](C& c, StrList keys, Ic pc, Ec ec, float timeout) {
                    return Routine(c.PreloadResByLabels(keys, std::move(pc), std::move(ec), timeout));
                },
                {none, none, -1.0f})
        .Params({"keys", "percentCallback", "endCallback", "timeout"})
        .Method("PreloadResByLabel",
                [](C& c, std::shared_ptr<PCoroutineCtr> ctr, string label, Ip indicator, Ic pc) {
                    // The script supplies the coroutine controller and the indicator itself.
                    // Nothing is returned, so progress has to be followed through the indicator or
                    // the callback.
                    c.PreloadResByLabel(ctr, label, indicator, std::move(pc));
                },
                {none})
        .Params({"ctr", "label", "indicator", "percentCallback"})
        .Method("PreloadResByLabelsQueue",
                [](C& c, StrList keys, Ic pc, Ec ec, float timeout) {
                    return Routine(c.PreloadResByLabelsQueue(keys, std::move(pc), std::move(ec), timeout));
                },
                {none, none, -1.0f})
        .Params({"keys", "percentCallback", "endCallback", "timeout"})
        .Method(
            "PreloadResByLabelQueue",
            [](C& c, std::shared_ptr<PCoroutineCtr> ctr, string label, Ip indicator, Ic pc, float timeout) {
                return Routine(c.PreloadResByLabelQueue(ctr, label, indicator, std::move(pc), timeout));
            },
            {none, -1.0f})
        .Params({"ctr", "label", "indicator", "percentCallback", "timeout"})
        .Method("PreloadResByLabels_Refl",
                [](C& c, StrList labels, Ic pc, Ec ec, float timeout) {
                    return Routine(c.PreloadResByLabels_Refl(labels, std::move(pc), std::move(ec), timeout));
                },
                {none, none, -1.0f})
        .Params({"labels", "percentCallback", "endCallback", "timeout"})
        .Method("PreloadResByLabel_Refl",
                [](C& c, string label, Ip indicator, Ic pc) {
                    c.PreloadResByLabel_Refl(label, indicator, std::move(pc));
                },
                {none})
        .Params({"label", "indicator", "percentCallback"})
        .Method(
            "PreloadResByLabels_ReflQueue",
            [](C& c, StrList labels, Ic pc, Ec ec, float timeout) {
                return Routine(c.PreloadResByLabels_ReflQueue(labels, std::move(pc), std::move(ec), timeout));
            },
            {none, none, -1.0f})
        .Params({"labels", "percentCallback", "endCallback", "timeout"})
        .Method("PreloadResByLabel_ReflQueue",
                [](C& c, string label, Ip indicator, Ic pc, float timeout) {
                    return Routine(c.PreloadResByLabel_ReflQueue(label, indicator, std::move(pc), timeout));
                },
                {none, -1.0f})
        .Params({"label", "indicator", "percentCallback", "timeout"})
        // Bulk loads by type name.
        .Method("LoadAssetsAsync_Refl",
                [](C& c, string typeName, StrList resNames, C::AssetCb cb, Value method) {
                    // This entry and the next differ only in the merge mode. It reaches a method
                    // given by the script as its third argument; without such a method it selects
                    // the manager call inside ReflBulk.
                    return ReflBulk(c, typeName, resNames, std::move(cb), method, engine::MergeMode::Union);
                },
                {none, none})
        .Params({"typeName", "resNames", "callback", "method"})
        .Method("LoadAssetsAsync_ReflSgl",
                [](C& c, string typeName, StrList resNames, C::AssetCb cb, Value method) {
                    return ReflBulk(c, typeName, resNames, std::move(cb), method,
                                    engine::MergeMode::Intersection);
                },
                {none, none})
        .Params({"typeName", "resNames", "callback", "method"})
        .Raw(GenericBulkLoad())
        .Method("AddLabelRef", &C::AddLabelRef)
        .Params({"label"})
        .Method("AddLabelRefs", &C::AddLabelRefs)
        .Params({"labels"})
        .Method("GroupLabelItemsByType",
                [](C& c, string label, MResItemIndex items, OrderedMap<C::TypeGroups>& data2Load,
                   Value types) { return c.GroupLabelItemsByType(label, items, data2Load, OptList(types)); },
                {none})
        .Params({"label", "items", "data2Load", "types"})
        .Method("PreloadResByType",
                [](C& c, string label, string typeName, StrList namesArr, Ip indicator, Ic pc) {
                    return Routine(c.PreloadResByType(label, typeName, namesArr, indicator, std::move(pc)));
                },
                {none})
        .Params({"label", "typeName", "namesArr", "indicator", "percentCallback"})
        .Raw(GenericTypedPreload())
        .Static("PreloadScenes",
                [](StrList names, Ic pc, Ip indicator) {
                    // Registered as static, so a script can preload scenes without having a
                    // manager object. The arguments are moved into the routine because it outlives
                    // this call.
                    return Routine(C::PreloadScenes(std::move(names), std::move(pc), std::move(indicator)));
                },
                {none, none})
        .Params({"names", "percentCallback", "indicator"})
        .Method("InitLoadAssetsReflMethods", &C::InitLoadAssetsReflMethods)
        .Method("GetLoadAssetsReflMethod",
                [](C& c, string typeName, Value& method) {
                    // The out parameter is a script value, so the method is first fetched into a
                    // local and then wrapped as a function. When nothing was put into the local,
                    // the script sees null in method besides the returned flag.
                    base::MethodPtr m;
                    const bool found = c.GetLoadAssetsReflMethod(typeName, m);
                    method = MethodValue(m);
                    return found;
                })
        .Params({"typeName", "method"})
        // Scenes and node templates.
        .Method("LoadScene",
                [](C& c, string name, Nc cb, int resType, Pc pc) {
                    // The default resType is 0, so a script that gives only a name gets the outer
                    // store first and the inner one as fallback.
                    return c.LoadScene(name, std::move(cb), resType, std::move(pc));
                },
                {none, 0, none})
        .Params({"name", "callback", "resType", "percentCallback"})
        .Method("LoadSceneOuter",
                [](C& c, string name, Nc cb, Pc pc) {
                    return c.LoadSceneOuter(name, std::move(cb), std::move(pc));
                },
                {none, none})
        .Params({"name", "callback", "percentCallback"})
        .Method("LoadSceneInner",
                [](C& c, string name, Nc cb, Pc pc) {
                    return c.LoadSceneInner(name, std::move(cb), std::move(pc));
                },
                {none, none})
        .Params({"name", "callback", "percentCb"})
        .Method("LoadSceneOuterCrt",
                [](C& c, string key, Nc cb, Pc pc) {
                    // The key goes straight to the loader as an address. Unlike LoadSceneOuter,
                    // this entry does no lookup by name, so the script must pass the address
                    // itself.
                    return Routine(c.LoadSceneOuterCrt(key, std::move(cb), std::move(pc)));
                },
                {none, none})
        .Params({"key", "callback", "percentCb"})
        .Method("LoadPrefab",
                [](C& c, string fileName, int resType, engine::Node* t, C::NodeCb cb, Pc pc) {
                    // The failed function of the C++ method is not offered to scripts. As the
                    // callback runs only with a finished copy, a script that passes one is not
                    // called back when the load fails; a warning is logged.
                    return c.LoadPrefab(fileName, resType, t, std::move(cb), std::move(pc));
                },
                {1, none, none, none})
        .Params({"fileName", "resType", "t", "callback", "percentCb"})
        .Static("ReportSceneProgress",
                [](engine::SceneOperationPtr op, Pc pc) {
                    // No defaults are given, so both arguments must be passed, though a null
                    // callback is accepted and simply reports nothing.
                    return Routine(C::ReportSceneProgress(std::move(op), std::move(pc)));
                })
        .Params({"operation", "percentCb"})
        // Named preloads.
        .Method("PreloadResByNames",
                [](C& c, string label, StrList names, Ec ec, Pc pc, float timeout) {
                    // The time-out of 5 applies to each asset in turn, not to the whole list:
                    // three assets that never answer hold the preload for about 15 on the clock of
                    // LoadIndicator::Now(). A negative value, the default of the label preloads,
                    // would not wait for an answer at all.
                    c.PreloadResByNames(label, names, std::move(ec), std::move(pc), timeout);
                },
                {none, none, 5.0f})
        .Params({"label", "names", "endCallback", "percentCallback", "timeout"})
        .Method("PreloadResByName",
                [](C& c, string label, string name, C::AssetCb ec) {
                    // The callback may be left out; the asset is then still loaded, and nobody is
                    // told about the outcome.
                    c.PreloadResByName(label, name, std::move(ec));
                },
                {none})
        .Params({"label", "name", "endCallback"})
        .Method(
            "PreloadResByNamesCrt",
            [](C& c, string label, StrList names, Ec ec, Pc pc, float timeout) {
                return Routine(c.PreloadResByNamesCrt(label, names, std::move(ec), std::move(pc), timeout));
            },
            {none, none, 5.0f})
        .Params({"label", "names", "endCallback", "percentCallback", "timeout"})
        .Method("PreloadResByNameCrt",
                [](C& c, string label, string name, C::AssetCb ec) {
                    return Routine(c.PreloadResByNameCrt(label, name, std::move(ec)));
                },
                {none})
        .Params({"label", "name", "endCallback"})
        .Static("WaitFlagOrTimeout",
                [](float timeout, float startTime, base::ListPtr flag) {
                    // A script's flag is the first element of a list it writes to.
                    auto set = [flag] { return flag && !flag->empty() && (*flag)[0].AsBool(); };
                    // The lambda captures the list pointer, not its elements, so a later write by
                    // the script is seen at the next frame's check. A null or empty list counts as
                    // not set, and the wait then runs until the time-out.
                    return Routine(C::WaitFlagOrTimeout(timeout, startTime, set));
                })
        .Params({"timeout", "startTime", "flag"});
}

}  // namespace

// May be called repeatedly; only the first call registers anything. The guard is a plain bool, so
// calls must not come from several threads at once.
void PResCtr::RegisterPreloadTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call during registration returns at once and does
    // not register the types twice.
    done = true;
    RegisterLoadIndicatorTypes();
    RegisterFontFallbackTypes();
    // Runs last because building its entries asks for the types of its parameters, the load
    // indicator's pointer among them.
    RegisterManagerPart();
}

}  // namespace PModule
