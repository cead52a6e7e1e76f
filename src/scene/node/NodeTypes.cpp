/*
 * Describes the node types to the type registry, so that scripts can create records, read fields
 * and call methods by name. Most entries bind a member directly; small lambdas stand in where the
 * script side holds a different kind of handle, such as a node reference instead of a raw pointer
 * or a shared routine object instead of a routine. The names given to Params belong to the method
 * registered just before them and follow its argument order, so a changed signature in the node
 * classes has to be matched here.
 */
#include "scene/node/NodeTypes.h"

#include "core/PNodeScheduleBdl.h"
#include "engine/object/TypeBinding.h"
#include "scene/node/PNodeBdl.h"
#include "scene/node/PNodeCtr.h"
#include "scene/node/PNodeEvent.h"
#include "scene/node/PNodeSpineBdl.h"

namespace PModule {

// Must run before anything looks these types up by name. The strings are what scripts and stored
// data refer to, so renaming a C++ member does not require a new string, while changing a string
// breaks its users.
void RegisterNodeTypes() {
    // Makes repeated calls harmless to the registry. The flag is a plain bool set before the work
    // starts, so a nested call returns at once.
    static bool done = false;
    if (done) return;
    done = true;
    using base::Value;
    using B = PNodeBdl;
    using C = PNodeCtr;
    using S = PNodeScheduleBdl;
    using NodeRef = engine::Ref<engine::Node>;
    // Stands for an omitted callback in the default lists below.
    const Value null;

    // The values are bits, not a sequence: PNodeBdl::Init tests 1 and 2 separately, so 3 asks for
    // both the schedule and the update component.
    base::RegisterEnum<C::ComponentFlag>("PModule.PNodeCtr.ComponentFlag",
                                         {{"None", 0}, {"PNodeScheduleBdl", 1}, {"PNodeUpdateBdl", 2}});
    // The parameters a bundle is bound with. PNodeBdl::Init uses srcName when the bundle has none
    // of its own, and componentFlag when the bundle's own flag is 0; the start callback runs at
    // the end of Init.
    base::ClassBuilder<C::PNodeArgs>("PModule.PNodeCtr.PNodeArgs", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("pnlName", &C::PNodeArgs::pnlName)
        .Field("componentFlag", &C::PNodeArgs::componentFlag)
        .Field("srcName", &C::PNodeArgs::srcName)
        .Field("endCallback", &C::PNodeArgs::endCallback)
        .Field("startCallback", &C::PNodeArgs::startCallback);
    // The lambdas take the controller first, and that argument has no name in Params. They turn
    // the script's node reference into the raw pointer the controller expects, and take the
    // arguments by value, so the controller works on a copy local to the call.
    base::ClassBuilder<C>("PModule.PNodeCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Field("pendingArgs", &C::pendingArgs, false)
        .Method("BindSrc",
                [](C& c, NodeRef pnlObj, C::PNodeArgs args) { return c.BindSrc(pnlObj.Get(), args); })
        .Params({"pnlObj", "pNodeArgs"})
        .Method("BindSrcChild", [](C& c, NodeRef t, C::PNodeArgs args,
                                   std::string nodeName) { return c.BindSrcChild(t.Get(), args, nodeName); })
        .Params({"t", "args", "nodeName"})
        .Method("GetPNodeArg", &C::GetPNodeArg)
        .Method("AddKeyCodeLocal",
                [](C& c, bool isAdd, NodeRef t, std::vector<std::string> keys, C::KeyCallback cb) {
                    // The callback is this lambda's own copy, so it can be moved on.
                    c.AddKeyCodeLocal(isAdd, t.Get(), keys, std::move(cb));
                })
        .Params({"isAdd", "t", "keys", "callback"})
        .Method("AddKeyCodeGlobal", &C::AddKeyCodeGlobal)
        .Params({"isAdd", "keys", "callback"})
        .Method("OnDestroySlt", &C::OnDestroySlt);

    // PNodeBdl::StartCRT wants a routine by value, while scripts hold one through a shared object,
    // so the routine is taken out of that object here. A null object becomes an empty routine,
    // which is passed on like any other.
    auto startCrt = [](B& b, std::shared_ptr<PRoutineObj> routine, std::uint32_t idx, S::IdCb cb,
                       S::InterruptCb icb) {
        return b.StartCRT(routine ? routine->Take() : engine::Routine(), idx, std::move(cb), std::move(icb));
    };
    // The values in braces are defaults for the last parameters. Schedule has five parameters and
    // three defaults, so a script may stop after callback and gets times 0, no interruptCb and
    // cbFirstTime false; ScheduleUpdate needs func alone and gets type 1, oid 0, no interruptCb
    // and t 0. Adding or moving a parameter means adjusting the default list and the names
    // together. Init returns a C++ reference, which its lambda turns into a shared pointer for the
    // script.
    engine::ComponentClass<B>("PModule.PNodeBdl")
        .Base<PNodeBdlBase>()
        .Field("inited", &B::inited)
        .Field("srcName", &B::srcName)
        .Field("pnlName", &B::pnlName)
        .Field("injections", &B::injections)
        .Field("componentFlag", &B::componentFlag)
        .Field("pnlType", &B::pnlType)
        .Field("bindSrc", &B::bindSrc, false)
        .Field("luaAwake", &B::luaAwake, false)
        .Field("luaOnEnable", &B::luaOnEnable, false)
        .Field("luaStart", &B::luaStart, false)
        .Field("luaOnDisable", &B::luaOnDisable, false)
        .Field("luaOnDestroy", &B::luaOnDestroy, false)
        .Field("luaNativeOnDestroy", &B::luaNativeOnDestroy, false)
        .Field("luaOnPause", &B::luaOnPause, false)
        .Field("luaOnResume", &B::luaOnResume, false)
        .Field("luaOnPanelOff", &B::luaOnPanelOff, false)
        .Field("endCallback", &B::endCallback, false)
        .Field("scheduleBdl", &B::scheduleBdl, false)
        .Field("updateBdl", &B::updateBdl, false)
        .Field("spineBdl", &B::spineBdl, false)
        .Field("paused", &B::paused, false)
        .Method("Init", [](B& b, C::PNodeArgs args) { return b.Init(args).SharedAs<B>(); })
        .Params({"pNodeArgs"})
        .Method("SetEndCallback", &B::SetEndCallback)
        .Params({"callback"})
        .Method("GetBindSrc", &B::GetBindSrc)
        .Method("GetSpineBdl", &B::GetSpineBdl)
        .Method("IsPause", &B::IsPause)
        .Method("OnPanelOff", &B::OnPanelOff)
        .Method("Pause", &B::Pause)
        .Params({"effChildren"})
        .Method("Resume", &B::Resume)
        .Params({"effChildren"})
        .Method("PauseEffs", &B::PauseEffs)
        .Method("ResumeEffs", &B::ResumeEffs)
        .Method("Schedule", &B::Schedule, {0, null, false})
        .Params({"deltaT", "callback", "times", "interruptCb", "cbFirstTime"})
        .Method("ScheduleExt", &B::ScheduleExt, {0, null, false})
        .Params({"deltaT", "callback", "times", "interruptCb", "cbFirstTime"})
        .Method("ScheduleOnce", &B::ScheduleOnce, {0, null})
        .Params({"delayT", "callback", "isRealTime", "interruptCb"})
        .Method("ScheduleOnceExt", &B::ScheduleOnceExt, {0, null})
        .Params({"delayT", "callback", "isRealTime", "interruptCb"})
        .Method("ScheduleCount", &B::ScheduleCount, {null, false})
        .Params({"t", "from", "to", "callback", "interruptCb", "cbFirstTime"})
        .Method("StartCRT", startCrt, {0, null, null})
        .Params({"bundle", "idx", "callback", "interruptCb"})
        .Method("WaitForEndOfFrame", &B::WaitForEndOfFrame, {null})
        .Params({"callback", "interruptCb"})
        .Method("WaitForFixedUpdate", &B::WaitForFixedUpdate, {null})
        .Params({"callback", "interruptCb"})
        .Method("WaitUntil", &B::WaitUntil, {null})
        .Params({"predicate", "callback", "interruptCb"})
        .Method("WaitWhile", &B::WaitWhile, {null})
        .Params({"predicate", "callback", "interruptCb"})
        .Method("Unschedule", &B::Unschedule, {true})
        .Params({"idx", "needStop"})
        .Method("StopCRT", &B::StopCRT, {true})
        .Params({"idx", "needStop"})
        .Method("IsSchedule", &B::IsSchedule)
        .Params({"idx"})
        .Method("PauseScheduleById", &B::PauseScheduleById)
        .Params({"id"})
        .Method("ResumeScheduleById", &B::ResumeScheduleById)
        .Params({"id"})
        .Method("PauseSchedule", &B::PauseSchedule)
        .Method("ResumeSchedule", &B::ResumeSchedule)
        .Method("UnscheduleAllSchedule", &B::UnscheduleAllSchedule)
        .Method("ScheduleUpdate", &B::ScheduleUpdate, {1, 0, null, 0.0f})
        .Params({"func", "type", "oid", "interruptCb", "t"})
        .Method("UnscheduleUpdate", &B::UnscheduleUpdate, {1})
        .Params({"id", "type"})
        .Method("IsScheduleUpdate", &B::IsScheduleUpdate, {1})
        .Params({"id", "type"})
        .Method("PauseUpdateById", &B::PauseUpdateById, {1})
        .Params({"id", "type"})
        .Method("ResumeUpdateById", &B::ResumeUpdateById, {1})
        .Params({"id", "type"})
        .Method("PauseUpdate", &B::PauseUpdate)
        .Method("ResumeUpdate", &B::ResumeUpdate)
        .Method("UnscheduleAllUpdate", &B::UnscheduleAllUpdate)
        .Method("UnscheduleAll", &B::UnscheduleAll);

    using E = PNodeEvent;
    // Groups the lifecycle callbacks of a node event with its isUnique setting, so that they
    // travel as one argument.
    base::ClassBuilder<E::PNodeEventArgs>("PModule.PNodeEvent.PNodeEventArgs", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("funcAwake", &E::PNodeEventArgs::funcAwake)
        .Field("funcStart", &E::PNodeEventArgs::funcStart)
        .Field("funcOnEnable", &E::PNodeEventArgs::funcOnEnable)
        .Field("funcOnDisable", &E::PNodeEventArgs::funcOnDisable)
        .Field("funcOnDestroy", &E::PNodeEventArgs::funcOnDestroy)
        .Field("isUnique", &E::PNodeEventArgs::isUnique);
    // The two static functions work on a node rather than on an instance, hence the lambdas that
    // unwrap the reference. pendingEventArgs is shared by the whole class, while eventArgs belongs
    // to one component.
    engine::ComponentClass<E>("PModule.PNodeEvent")
        .Base<PNodeBdlBase>()
        .StaticField("pendingEventArgs", &E::pendingEventArgs, false)
        .Field("eventArgs", &E::eventArgs, false)
        .Static("AddPNodeEvent",
                [](NodeRef t, E::PNodeEventArgs args) { return E::AddPNodeEvent(t.Get(), args); })
        .Params({"t", "args"})
        .Static("GetPNodeEvent", [](NodeRef t) { return E::GetPNodeEvent(t.Get()); })
        .Params({"t"})
        .Method("BindEventArgs", &E::BindEventArgs)
        .Params({"args"});

    using P = PNodeSpineBdl;
    // Has no factory: PNodeBdl::EnsureSpineBdl builds the object around a skeleton component that
    // already has an animation state. Scripts reach it through GetSpineBdl or the spineBdl field
    // of the bundle, which may be null.
    base::ClassBuilder<P>("PModule.PNodeSpineBdl", base::TypeKind::Plain)
        .NoFactory()
        .Method("GetId", &P::GetId)
        .Method("AddCallback", &P::AddCallback)
        .Params({"id", "callbackName", "d"})
        .Method("AddCallbackEvt", &P::AddCallbackEvt)
        .Params({"id", "eventName", "d"})
        .Method("RemoveCallback", &P::RemoveCallback)
        .Params({"id"})
        .Method("RemoveCallbackEvt", &P::RemoveCallbackEvt)
        .Params({"id"})
        .Method("RemoveCallbackAll", &P::RemoveCallbackAll)
        .Params({"callbackName"})
        .Method("RemoveCallbackAllEvt", &P::RemoveCallbackAllEvt)
        .Params({"eventName"})
        .Method("DestroyBdl", &P::DestroyBdl);
}

}  // namespace PModule
