/*
 * Registers the action classes, their enums and their easing curves, so that scripts can build,
 * run, pause and stop actions. Each concrete kind gets New, which constructs the object directly,
 * and Create, which goes through the class's own factory; where trailing arguments are optional,
 * both use the same defaults. Lists cross through the Conv specialisations, and routines handed to
 * scripts pass through Handed, which keeps their action alive. RegisterActionTypes is the one
 * entry point: it runs the helpers once, bases ahead of the kinds built on them, and finally ties
 * actions into the pausing of node bundles.
 */
#include "scene/action/ActionTypes.h"

#include "scene/node/PEffectPausers.h"

#include "base/Bind.h"
#include "core/PNodeScheduleBdl.h"
#include "engine/object/TypeBinding.h"
#include "scene/action/PActionBdl.h"
#include "scene/action/PActionCtr.h"
#include "scene/action/PActionUtil.h"
#include "scene/action/PBezierTo.h"
#include "scene/action/PCountTo.h"
#include "scene/action/PDelay.h"
#include "scene/action/PFadeTo.h"
#include "scene/action/PFollow.h"
#include "scene/action/PJumpTo.h"
#include "scene/action/PMoveTo.h"
#include "scene/action/PRotateTo.h"
#include "scene/action/PScaleTo.h"
#include "scene/action/PSequence.h"
#include "scene/action/PShake.h"
#include "scene/node/PEffectPausers.h"

// Member and point lists cross as lists: a script's table becomes a fresh list of the action's
// own, and reading the field gives a copy.
namespace base {

// Declared ahead of the registrations because C++ requires a specialisation to appear before the
// first use that would instantiate the general Conv. All three functions lean on the conversion of
// the plain vector, so a shared member list looks to scripts like any other list of actions.
template <>
struct Conv<PModule::PActionList> {
    // The vector is new for each conversion, but it holds pointers: no member action is cloned
    // here.
    static PModule::PActionList From(const Value& v) {
        return std::make_shared<std::vector<PModule::PActionPtr>>(
            Conv<std::vector<PModule::PActionPtr>>::From(v));
    }
    // An unset list reads as null, which keeps it apart from one that is set but empty. Since the
    // script gets a copy, editing what it read changes nothing in the action until the field is
    // assigned again.
    static Value To(const PModule::PActionList& l) {
        return l ? Conv<std::vector<PModule::PActionPtr>>::To(*l) : Value();
    }
    // Reports the vector's type, the same one New takes as its parameter, so the field and the
    // constructor argument describe themselves alike.
    static TypeRef Type() { return Conv<std::vector<PModule::PActionPtr>>::Type(); }
};

// The same scheme for the points of the path kinds.
template <>
struct Conv<PModule::PPointList> {
    // Every conversion makes its own vector, so two actions given the same script table do not
    // share their points.
    static PModule::PPointList From(const Value& v) {
        return std::make_shared<std::vector<engine::Vector3>>(Conv<std::vector<engine::Vector3>>::From(v));
    }
    static Value To(const PModule::PPointList& l) {
        return l ? Conv<std::vector<engine::Vector3>>::To(*l) : Value();
    }
    static TypeRef Type() { return Conv<std::vector<engine::Vector3>>::Type(); }
};

}  // namespace base

namespace PModule {

namespace {

using base::ClassBuilder;
using base::TypeKind;
using base::Value;
using engine::Color;
using engine::Node;

// A script holds an action only through its reference: the routine handed to it keeps the
// action alive until the routine ends.
engine::Routine Keeping(PActionPtr, engine::Routine inner) {
    // The unnamed parameter does the work: a coroutine moves its by-value parameters into its
    // frame, where they live until the frame is destroyed. Taken by reference, the action could be
    // gone while `inner` still runs on it.
    co_await std::move(inner);
}

// Play and WaitForSecond return through here. Another bound method that gives a script a routine
// running on an action needs the same wrapping, or the action could die before the routine does.
std::shared_ptr<PRoutineObj> Handed(PActionPtr a, engine::Routine r) {
    return std::make_shared<PRoutineObj>(Keeping(std::move(a), std::move(r)));
}
using engine::Vector3;

// A key list from scripts: null for none; in the list, `false` (or null) stands for the
// actions run without a key, since a script's list cannot hold nil.
std::optional<PActionKeys> KeysFrom(const Value& v) {
    const base::ListPtr& list = v.AsList();
    // An absent result means that no key list was given. It differs from a result that is present
    // but empty, which is what an empty script list produces.
    if (!list) return std::nullopt;
    PActionKeys keys;
    keys.reserve(list->size());
    for (const Value& k : *list) {
        // Here the empty optional is an element of the list, not the whole result. The script list
        // { "hud", false } becomes two entries: the key "hud", then an empty one for actions run
        // without a key.
        if (k.IsNull() || (k.IsBool() && !k.AsBool()))
            keys.emplace_back(std::nullopt);
        else
            keys.emplace_back(k.AsString());
    }
    return keys;
}

// Taking the vector by value and moving it lets the shared list take over its storage, so the
// pointers are not copied a second time. The groups want their members in this shared form.
PActionList ListOf(std::vector<PActionPtr> a) {
    return std::make_shared<std::vector<PActionPtr>>(std::move(a));
}

// The counterpart of ListOf for the Bezier and spline kinds, which hold their points through a
// shared list.
PPointList PointsOf(std::vector<Vector3> p) {
    return std::make_shared<std::vector<Vector3>>(std::move(p));
}

// The default easing of the timed kinds below, given as the number that RegisterEnums names
// Linear. If that code changed, each call that leaves the easing out would change its curve.
const Value kLinear{0};

// Publishes the names scripts use for the two enums with their numbers. The numbers are written or
// counted here, not read from the C++ enums, so a change in PEaseType or PActionType has to be
// repeated here.
void RegisterEnums() {
    std::vector<std::pair<std::string, std::int64_t>> ease;
    const char* families[] = {"Quad", "Expo", "Cubic",   "Quart",  "Quint",
                              "Circ", "Sine", "Elastic", "Bounce", "Back"};
    const char* kinds[] = {"EaseOut", "EaseIn", "EaseInOut", "EaseOutIn"};
    ease.emplace_back("Linear", 0);
    // Codes follow the loops, family first and then kind: code = 1 + 4 * family + kind, both
    // counted from 0. Quad takes 1 to 4 and Expo 5 to 8; SineEaseInOut is 1 + 4 * 6 + 2 = 27, and
    // the last, BackEaseOutIn, is 40. Reordering either array, or adding a family anywhere but at
    // the end, renumbers the names behind it.
    std::int64_t code = 1;
    for (const char* f : families)
        for (const char* k : kinds) ease.emplace_back(std::string(f) + k, code++);
    base::RegisterEnum<PEaseType>("PModule.PEaseType", ease);

    // The stop calls of PActionBdl and PActionCtr take the type as a plain 32-bit integer, so
    // these numbers are what they compare by: 1 stands for MoveTo, 26 for Sequence. Add new types
    // with unused numbers, so that existing ones keep their meaning.
    base::RegisterEnum<PActionType>("PModule.PActionType", {{"Delay", 0},
                                                            {"MoveTo", 1},
                                                            {"MoveBy", 2},
                                                            {"ScaleTo", 3},
                                                            {"ScaleBy", 4},
                                                            {"RotateTo", 5},
                                                            {"RotateBy", 6},
                                                            {"FadeTo", 7},
                                                            {"FadeBy", 8},
                                                            {"TintTo", 9},
                                                            {"TintBy", 10},
                                                            {"BezierTo", 11},
                                                            {"BezierBy", 12},
                                                            {"CardinalSplineTo", 13},
                                                            {"CardinalSplineBy", 14},
                                                            {"Follow", 15},
                                                            {"CountTo", 16},
                                                            {"JumpTo", 17},
                                                            {"JumpBy", 18},
                                                            {"Shake", 19},
                                                            {"Func", 20},
                                                            {"Place", 21},
                                                            {"Scale", 22},
                                                            {"Rotate", 23},
                                                            {"Visible", 24},
                                                            {"Fade", 25},
                                                            {"Sequence", 26},
                                                            {"Spawn", 27}});
}

// Makes every curve callable by name, and adds the lookup from an easing code to its curve.
void RegisterEase() {
    using F = float (*)(float, float, float, float);
    // Pairs a script name with its function. The alias F fixes one signature, which lets a single
    // loop register the whole table; a curve with other parameters would not compile as a row.
    struct Curve {
        const char* name;
        F fn;
    };
    // Rows are tied together by name, so their order has no effect; the codes come from
    // RegisterEnums alone. The names are spelled as in the enum, so a script can use the same word
    // for the code and for the function. A new curve needs an entry in both places.
    const Curve curves[] = {
        {"Linear", &PEase::Linear},
        {"QuadEaseOut", &PEase::QuadEaseOut},
        {"QuadEaseIn", &PEase::QuadEaseIn},
        {"QuadEaseInOut", &PEase::QuadEaseInOut},
        {"QuadEaseOutIn", &PEase::QuadEaseOutIn},
        {"ExpoEaseOut", &PEase::ExpoEaseOut},
        {"ExpoEaseIn", &PEase::ExpoEaseIn},
        {"ExpoEaseInOut", &PEase::ExpoEaseInOut},
        {"ExpoEaseOutIn", &PEase::ExpoEaseOutIn},
        {"CubicEaseOut", &PEase::CubicEaseOut},
        {"CubicEaseIn", &PEase::CubicEaseIn},
        {"CubicEaseInOut", &PEase::CubicEaseInOut},
        {"CubicEaseOutIn", &PEase::CubicEaseOutIn},
        {"QuartEaseOut", &PEase::QuartEaseOut},
        {"QuartEaseIn", &PEase::QuartEaseIn},
        {"QuartEaseInOut", &PEase::QuartEaseInOut},
        {"QuartEaseOutIn", &PEase::QuartEaseOutIn},
        {"QuintEaseOut", &PEase::QuintEaseOut},
        {"QuintEaseIn", &PEase::QuintEaseIn},
        {"QuintEaseInOut", &PEase::QuintEaseInOut},
        {"QuintEaseOutIn", &PEase::QuintEaseOutIn},
        {"CircEaseOut", &PEase::CircEaseOut},
        {"CircEaseIn", &PEase::CircEaseIn},
        {"CircEaseInOut", &PEase::CircEaseInOut},
        {"CircEaseOutIn", &PEase::CircEaseOutIn},
        {"SineEaseOut", &PEase::SineEaseOut},
        {"SineEaseIn", &PEase::SineEaseIn},
        {"SineEaseInOut", &PEase::SineEaseInOut},
        {"SineEaseOutIn", &PEase::SineEaseOutIn},
        {"ElasticEaseOut", &PEase::ElasticEaseOut},
        {"ElasticEaseIn", &PEase::ElasticEaseIn},
        {"ElasticEaseInOut", &PEase::ElasticEaseInOut},
        {"ElasticEaseOutIn", &PEase::ElasticEaseOutIn},
        {"BounceEaseOut", &PEase::BounceEaseOut},
        {"BounceEaseIn", &PEase::BounceEaseIn},
        {"BounceEaseInOut", &PEase::BounceEaseInOut},
        {"BounceEaseOutIn", &PEase::BounceEaseOutIn},
        {"BackEaseOut", &PEase::BackEaseOut},
        {"BackEaseIn", &PEase::BackEaseIn},
        {"BackEaseInOut", &PEase::BackEaseInOut},
        {"BackEaseOutIn", &PEase::BackEaseOutIn},
    };
    ClassBuilder<PEase> b("PModule.PEase", TypeKind::Static);
    // One set of parameter names fits all rows because they share the signature F.
    for (const Curve& c : curves) b.Static(c.name, c.fn).Params({"t", "b", "c", "d"});
    // Scripts get a callable for the curve.
    b.Static("GetEaseFunc",
             [](PEaseType easeType) {
                 // The curve is looked up once, when the script asks for it. The callable returned
                 // afterwards goes straight to that curve without checking the code again.
                 const PEaseFunc f = PEase::GetEaseFunc(easeType);
                 return std::function<float(float, float, float, float)>(f);
             })
        .Params({"ease_type"})
        .Static("ReverseEaseType", &PEase::ReverseEaseType)
        .Params({"ease_type"});
}

// Registers the ancestors of all the kinds. What is bound here, such as time, key, pausing and
// Play, is not bound again further down: a kind adds just its own fields and its ways of being
// built.
void RegisterBases() {
    // actionType has a getter and no setter, so a script can read what an action is but not change
    // it. Speed goes through the methods instead of a field, since groups keep a speed rule of
    // their own. Reverse works with needClone set to true when the argument is left out.
    ClassBuilder<PAction>("PModule.PAction", TypeKind::Plain)
        .Base<base::Object>()
        .Property("actionType", [](PAction& a) { return a.actionType; })
        .Field("actionId", &PAction::actionId)
        .Field("runningFlag", &PAction::runningFlag)
        .Field("time", &PAction::time)
        .Field("isPause", &PAction::isPause)
        .Field("key", &PAction::key)
        .Field("durnintFlag", &PAction::durnintFlag)
        .Property(
            "Speed", [](PAction& a) { return a.Speed(); }, [](PAction& a, float v) { a.Speed(v); })
        .Method("Clone", [](PAction& a) { return a.Clone(); })
        .Method("Stop", [](PAction& a, Node* target) { a.Stop(target); })
        .Params({"target"})
        .Method("OnStop", [](PAction& a, Node* target) { a.OnStop(target); })
        .Params({"target"})
        .Method("Resume", &PAction::Resume)
        .Method("Pause", &PAction::Pause)
        .Method("Reverse", [](PAction& a, bool needClone) { return a.Reverse(needClone); }, {Value(true)})
        .Params({"needClone"})
        .Method("IsDurning", &PAction::IsDurning)
        // Scripts see the time carry as a number: the start's elapsed time in, the overrun out
        // (handed to the end callback).
        .Method(
            "Play",
            [](PAction& a, Node* target, std::function<void(float)> endCallback, std::optional<float> tleft) {
                // Stays empty when the script gave no callback, so that a test such as `if
                // (endCallback)` in ActionStepper::Start sees that there is none. Wrapping an
                // empty std::function in the lambda regardless would produce a callable that
                // passes this test and then throws std::bad_function_call at the end of the run.
                PActionEnd end;
                // Turns the shared carry into a number when the run ends. If a run of 1 second
                // ends with its clock at 1.2, the script is called with about 0.2; without a carry
                // it gets 0.
                if (endCallback) end = [endCallback](const PTimeCarry& c) { endCallback(c ? *c : 0.0f); };
                // Needs an action already owned by a shared_ptr, as one made by New is. The cast
                // brings the pointer back from the base class to PAction.
                auto self = std::static_pointer_cast<PAction>(a.shared_from_this());
                // Each call makes a carry of its own, because the run writes its overrun into it:
                // two runs sharing one would overwrite each other's value. A tleft that is left
                // out starts as 0.
                return Handed(self,
                              a.Play(target, std::move(end), std::make_shared<float>(tleft.value_or(0))));
            },
            {Value(), Value()})
        .Params({"target", "endCallback", "tleft"});
    // Easing and `accurate` belong to the timed kinds and are bound at this level. PActInstant and
    // PActGroup derive straight from PAction, so instants and groups offer neither.
    ClassBuilder<PActInterval>("PModule.PActInterval", TypeKind::Plain)
        .Base<PAction>()
        .Method("WaitForSecond",
                [](PActInterval& a, float t, std::optional<float> tleft) {
                    auto self = std::static_pointer_cast<PAction>(a.shared_from_this());
                    // Leaving tleft out selects the call without a carry, not one with a carry of
                    // 0, so the method's own default decides. When tleft is given, a fresh shared
                    // float is made for this one wait. Either way the result is wrapped, so the
                    // action outlives the script's reference.
                    return Handed(self, tleft ? a.WaitForSecond(t, std::make_shared<float>(*tleft))
                                              : a.WaitForSecond(t));
                },
                {Value()})
        .Params({"t", "tleft"})
        .Field("pEaseType", &PActInterval::pEaseType)
        .Field("accurate", &PActInterval::accurate);
    // Has no members to add; it is registered so that the instant kinds can name it as their base.
    ClassBuilder<PActInstant>("PModule.PActInstant", TypeKind::Plain).Base<PAction>();
    // `actions` crosses through the PActionList conversion above. To add a member from a script,
    // read the list, change the copy and assign it back.
    ClassBuilder<PActGroup>("PModule.PActGroup", TypeKind::Plain)
        .Base<PAction>()
        .Field("actions", &PActGroup::actions)
        .Field("playNum", &PActGroup::playNum)
        .Field("curPlayNum", &PActGroup::curPlayNum);
}

// The registration shared by the two groups. G must have a constructor and a static Create that
// take a PActionList and a repeat argument `n`, as well as GetTime. The builder is returned so
// that the caller can go on chaining what just one group has.
template <class G>
ClassBuilder<G> RegisterGroup(const char* name) {
    ClassBuilder<G> b(name, TypeKind::Plain);
    // The word `template` is required here because the type of `b` depends on G: without it the
    // `<` after Base would be parsed as a comparison.
    b.template Base<PActGroup>()
        .Static("New",
                [](std::vector<PActionPtr> a, std::int32_t n) {
                    // Scripts pass a plain list, while the constructor wants the shared form,
                    // hence ListOf. An omitted `n` arrives as 1.
                    return std::make_shared<G>(ListOf(std::move(a)), n);
                },
                {Value(1)})
        .Params({"a", "n"})
        .Static("Create",
                [](std::vector<PActionPtr> a, std::int32_t n) { return G::Create(ListOf(std::move(a)), n); },
                {Value(1)})
        .Params({"a", "n"})
        .Method("GetTime", &G::GetTime);
    return b;
}

void RegisterModelKinds() {
    // curIdx is chained onto the returned builder, as PSequence alone has it; PSpawn needs nothing
    // beyond the shared part.
    RegisterGroup<PSequence>("PModule.PSequence").Field("curIdx", &PSequence::curIdx);
    RegisterGroup<PSpawn>("PModule.PSpawn");

    // Takes no easing or `accurate` argument when built, though both fields are inherited from
    // PActInterval.
    ClassBuilder<PDelay>("PModule.PDelay", TypeKind::Plain)
        .Base<PActInterval>()
        .Static("New", [](float t) { return std::make_shared<PDelay>(t); })
        .Params({"_time"})
        .Static("Create", &PDelay::Create)
        .Params({"_time"});
    // The function is held in a public field, so a script can read or replace it on an existing
    // action. New moves its argument, which spares a copy of whatever the callable has captured.
    ClassBuilder<PFunc>("PModule.PFunc", TypeKind::Plain)
        .Base<PActInstant>()
        .Field("func", &PFunc::func)
        .Static("New", [](std::function<void()> f) { return std::make_shared<PFunc>(std::move(f)); })
        .Params({"_func"})
        .Static("Create", &PFunc::Create)
        .Params({"_func"});
    // The flag has no default: a script has to say whether it shows or hides.
    ClassBuilder<PVisible>("PModule.PVisible", TypeKind::Plain)
        .Base<PActInstant>()
        .Field("visible", &PVisible::visible)
        .Static("New", [](bool v) { return std::make_shared<PVisible>(v); })
        .Params({"v"})
        .Static("Create", &PVisible::Create)
        .Params({"v"});
}

void RegisterMoveKinds() {
    // Defaults fill the last parameters, in order: easing, space, accurate. A script's New(1, v)
    // therefore acts as New(1, v, 0, 0, true), which is Linear, in local position, with `accurate`
    // on. isWorld is a number here and not a flag because ActionSpace tells three positions apart:
    // 0 local, 1 world, anything else the anchored position of a UI rectangle.
    const std::vector<Value> moveDefaults{kLinear, Value(0), Value(true)};
    ClassBuilder<PMoveTo>("PModule.PMoveTo", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("endVector", &PMoveTo::endVector)
        .Field("isWorld", &PMoveTo::isWorld)
        .Static(
            "New",
            [](float t, Vector3 e, PEaseType tp, std::int32_t i, bool a) {
                return std::make_shared<PMoveTo>(t, e, tp, i, a);
            },
            moveDefaults)
        .Params({"t", "e", "tp", "i", "a"})
        .Static("Create", &PMoveTo::Create, moveDefaults)
        .Params({"time", "endVector", "pEaseType", "isWorld", "accurate"});
    // Uses the same defaults as PMoveTo, so the three parameters after the vector have to keep the
    // same order and types in both classes. The vector here is an offset, deltaVector, where
    // PMoveTo has a target, endVector.
    ClassBuilder<PMoveBy>("PModule.PMoveBy", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("deltaVector", &PMoveBy::deltaVector)
        .Field("isWorld", &PMoveBy::isWorld)
        .Static(
            "New",
            [](float t, Vector3 d, PEaseType p, std::int32_t i, bool a) {
                return std::make_shared<PMoveBy>(t, d, p, i, a);
            },
            moveDefaults)
        .Params({"t", "d", "p", "i", "a"})
        .Static("Create", &PMoveBy::Create, moveDefaults)
        .Params({"time", "deltaVector", "pEaseType", "isWorld", "accurate"});
    // An instant has no duration, easing or `accurate`, which leaves the space as the one optional
    // argument; 0, the local position, is used when it is missing.
    ClassBuilder<PPlace>("PModule.PPlace", TypeKind::Plain)
        .Base<PActInstant>()
        .Field("endPos", &PPlace::endPos)
        .Field("isWorld", &PPlace::isWorld)
        .Static("New", [](Vector3 e, std::int32_t i) { return std::make_shared<PPlace>(e, i); }, {Value(0)})
        .Params({"_endPos", "_isWorld"})
        .Static("Create", &PPlace::Create, {Value(0)})
        .Params({"_endPos", "_isWorld"});
}

void RegisterRotateScaleKinds() {
    // Same order as for the moves, but isWorld is a true or false flag for rotations, so its
    // default is false and not 0. Sharing moveDefaults would hand a number to a bool parameter.
    // New(1, e) means Linear, not world, with `accurate` on.
    const std::vector<Value> rotateDefaults{kLinear, Value(false), Value(true)};
    // AdjustEuler works without an action, so it is bound as a static function next to the two
    // ways of building one.
    ClassBuilder<PRotateTo>("PModule.PRotateTo", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("endVector", &PRotateTo::endVector)
        .Field("isWorld", &PRotateTo::isWorld)
        .Static(
            "New",
            [](float t, Vector3 e, PEaseType p, bool i, bool a) {
                return std::make_shared<PRotateTo>(t, e, p, i, a);
            },
            rotateDefaults)
        .Params({"t", "e", "p", "i", "a"})
        .Static("Create", &PRotateTo::Create, rotateDefaults)
        .Params({"time", "endVector", "pEaseType", "isWorld", "accurate"})
        .Static("AdjustEuler", &PRotateTo::AdjustEuler)
        .Params({"v"});
    ClassBuilder<PRotateBy>("PModule.PRotateBy", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("deltaVector", &PRotateBy::deltaVector)
        .Field("isWorld", &PRotateBy::isWorld)
        .Static(
            "New",
            [](float t, Vector3 d, PEaseType p, bool i, bool a) {
                return std::make_shared<PRotateBy>(t, d, p, i, a);
            },
            rotateDefaults)
        .Params({"t", "d", "p", "i", "a"})
        .Static("Create", &PRotateBy::Create, rotateDefaults)
        .Params({"time", "deltaVector", "pEaseType", "isWorld", "accurate"});
    // Like PPlace, it leaves just the space optional, here as a flag that is false when omitted.
    ClassBuilder<PRotate>("PModule.PRotate", TypeKind::Plain)
        .Base<PActInstant>()
        .Field("endEuler", &PRotate::endEuler)
        .Field("isWorld", &PRotate::isWorld)
        .Static("New", [](Vector3 e, bool i) { return std::make_shared<PRotate>(e, i); }, {Value(false)})
        .Params({"e", "i"})
        .Static("Create", &PRotate::Create, {Value(false)})
        .Params({"e", "i"});

    // Scaling takes no space argument, so the list holds easing and `accurate` alone. A space
    // added to these kinds would need its default between the two, in the order of the parameters.
    const std::vector<Value> scaleDefaults{kLinear, Value(true)};
    // New and Create are each bound twice under one name, for a Vector3 and for a single float.
    // Both forms use the same defaults, so a short call means the same with either. The casts
    // choose one overload of Create; a bare &PScaleTo::Create would be ambiguous and would not
    // compile.
    ClassBuilder<PScaleTo>("PModule.PScaleTo", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("endVector", &PScaleTo::endVector)
        .Static(
            "New",
            [](float t, Vector3 e, PEaseType p, bool a) { return std::make_shared<PScaleTo>(t, e, p, a); },
            scaleDefaults)
        .Params({"t", "e", "p", "a"})
        .Static(
            "New",
            [](float t, float e, PEaseType p, bool a) { return std::make_shared<PScaleTo>(t, e, p, a); },
            scaleDefaults)
        .Params({"t", "e", "p", "a"})
        .Static(
            "Create",
            static_cast<std::shared_ptr<PScaleTo> (*)(float, Vector3, PEaseType, bool)>(&PScaleTo::Create),
            scaleDefaults)
        .Params({"time", "endVector", "pEaseType", "accurate"})
        .Static("Create",
                static_cast<std::shared_ptr<PScaleTo> (*)(float, float, PEaseType, bool)>(&PScaleTo::Create),
                scaleDefaults)
        .Params({"time", "endScale", "pEaseType", "accurate"});
    // Mirrors PScaleTo, with both forms of New and of Create. In Create the parameter names differ
    // by form, deltaVector or deltaFloat, while New uses `d` for either.
    ClassBuilder<PScaleBy>("PModule.PScaleBy", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("deltaVector", &PScaleBy::deltaVector)
        .Static(
            "New",
            [](float t, Vector3 d, PEaseType p, bool a) { return std::make_shared<PScaleBy>(t, d, p, a); },
            scaleDefaults)
        .Params({"t", "d", "p", "a"})
        .Static(
            "New",
            [](float t, float d, PEaseType p, bool a) { return std::make_shared<PScaleBy>(t, d, p, a); },
            scaleDefaults)
        .Params({"t", "d", "p", "a"})
        .Static(
            "Create",
            static_cast<std::shared_ptr<PScaleBy> (*)(float, Vector3, PEaseType, bool)>(&PScaleBy::Create),
            scaleDefaults)
        .Params({"time", "deltaVector", "pEaseType", "accurate"})
        .Static("Create",
                static_cast<std::shared_ptr<PScaleBy> (*)(float, float, PEaseType, bool)>(&PScaleBy::Create),
                scaleDefaults)
        .Params({"time", "deltaFloat", "pEaseType", "accurate"});
    // New again has a vector and a float form, but there is a single Create, which is why it is
    // bound without a cast.
    ClassBuilder<PScale>("PModule.PScale", TypeKind::Plain)
        .Base<PActInstant>()
        .Field("scale", &PScale::scale)
        .Static("New", [](Vector3 s) { return std::make_shared<PScale>(s); })
        .Params({"s"})
        .Static("New", [](float s) { return std::make_shared<PScale>(s); })
        .Params({"s"})
        .Static("Create", &PScale::Create)
        .Params({"s"});
}

void RegisterColourKinds() {
    // Easing and `accurate` for the four timed kinds in this function, the two fades and the two
    // tints. PFade is an instant and does not use it.
    const std::vector<Value> d{kLinear, Value(true)};
    ClassBuilder<PFadeTo>("PModule.PFadeTo", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("endOpacity", &PFadeTo::endOpacity)
        .Static(
            "New",
            [](float t, float e, PEaseType p, bool a) { return std::make_shared<PFadeTo>(t, e, p, a); }, d)
        .Params({"t", "e", "p", "a"})
        .Static("Create", &PFadeTo::Create, d)
        .Params({"time", "endOpacity", "pEaseType", "accurate"});
    // Scripts see the second argument as `d`; the lambda calls it `v`, since `d` is the defaults
    // list here. The strings in Params need not match the C++ names, but they must follow the same
    // order.
    ClassBuilder<PFadeBy>("PModule.PFadeBy", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("deltaOpacity", &PFadeBy::deltaOpacity)
        .Static(
            "New",
            [](float t, float v, PEaseType p, bool a) { return std::make_shared<PFadeBy>(t, v, p, a); }, d)
        .Params({"t", "d", "p", "a"})
        .Static("Create", &PFadeBy::Create, d)
        .Params({"time", "deltaOpacity", "pEaseType", "accurate"});
    // Its one value is required, so no defaults are passed.
    ClassBuilder<PFade>("PModule.PFade", TypeKind::Plain)
        .Base<PActInstant>()
        .Field("opacity", &PFade::opacity)
        .Static("New", [](float o) { return std::make_shared<PFade>(o); })
        .Params({"o"})
        .Static("Create", &PFade::Create)
        .Params({"o"});
    ClassBuilder<PTintTo>("PModule.PTintTo", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("endColor", &PTintTo::endColor)
        .Static(
            "New",
            [](float t, Color e, PEaseType p, bool a) { return std::make_shared<PTintTo>(t, e, p, a); }, d)
        .Params({"t", "e", "p", "a"})
        .Static("Create", &PTintTo::Create, d)
        .Params({"time", "endColor", "pEaseType", "accurate"});
    // Takes its change as a full Color in deltaColor, in the place where PTintTo takes the target
    // colour.
    ClassBuilder<PTintBy>("PModule.PTintBy", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("deltaColor", &PTintBy::deltaColor)
        .Static(
            "New",
            [](float t, Color v, PEaseType p, bool a) { return std::make_shared<PTintBy>(t, v, p, a); }, d)
        .Params({"t", "d", "p", "a"})
        .Static("Create", &PTintBy::Create, d)
        .Params({"time", "deltaColor", "pEaseType", "accurate"});
}

void RegisterPathKinds() {
    // Jumps have no `accurate` argument, so the defaults stop at easing and space. The number of
    // jumps stands before them and must be given: New(1, pos, h, 3) makes 3 jumps with Linear
    // easing in local position.
    const std::vector<Value> jumpDefaults{kLinear, Value(0)};
    ClassBuilder<PJumpTo>("PModule.PJumpTo", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("pos", &PJumpTo::pos)
        .Field("height", &PJumpTo::height)
        .Field("times", &PJumpTo::times)
        .Field("isWorld", &PJumpTo::isWorld)
        .Static(
            "New",
            [](float t, Vector3 pos, Vector3 h, std::int32_t ts, PEaseType p, std::int32_t i) {
                return std::make_shared<PJumpTo>(t, pos, h, ts, p, i);
            },
            jumpDefaults)
        .Params({"t", "pos", "h", "ts", "p", "i"})
        .Static("Create", &PJumpTo::Create, jumpDefaults)
        .Params({"time", "pos", "height", "times", "pEaseType", "isWorld"});
    // Differs from PJumpTo in its first vector, which is an offset named delta. The rest keeps the
    // same order, which lets jumpDefaults serve both.
    ClassBuilder<PJumpBy>("PModule.PJumpBy", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("delta", &PJumpBy::delta)
        .Field("height", &PJumpBy::height)
        .Field("times", &PJumpBy::times)
        .Field("isWorld", &PJumpBy::isWorld)
        .Static(
            "New",
            [](float t, Vector3 dt, Vector3 h, std::int32_t ts, PEaseType p, std::int32_t i) {
                return std::make_shared<PJumpBy>(t, dt, h, ts, p, i);
            },
            jumpDefaults)
        .Params({"t", "dt", "h", "ts", "p", "i"})
        .Static("Create", &PJumpBy::Create, jumpDefaults)
        .Params({"time", "delta", "height", "times", "pEaseType", "isWorld"});

    // The Bezier kinds do take `accurate`, so they need three defaults, matching those of the
    // moves.
    const std::vector<Value> bezierDefaults{kLinear, Value(0), Value(true)};
    ClassBuilder<PBezierTo>("PModule.PBezierTo", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("posList", &PBezierTo::posList)
        .Field("isWorld", &PBezierTo::isWorld)
        .Static(
            "New",
            [](float t, std::vector<Vector3> pos, PEaseType p, std::int32_t i, bool a) {
                // The points arrive as a plain vector made for this call. PointsOf moves them into
                // the shared list the action keeps, so later changes to the script's table do not
                // reach the action.
                return std::make_shared<PBezierTo>(t, PointsOf(std::move(pos)), p, i, a);
            },
            bezierDefaults)
        .Params({"t", "pos", "p", "i", "a"})
        .Static(
            "Create",
            [](float t, std::vector<Vector3> pos, PEaseType p, std::int32_t i, bool a) {
                // Create expects the shared form too, so it is wrapped in the same way instead of
                // being bound directly.
                return PBezierTo::Create(t, PointsOf(std::move(pos)), p, i, a);
            },
            bezierDefaults)
        .Params({"time", "posList", "pEaseType", "isWorld", "accurate"});
    // The points are offsets, held in deltaList, where PBezierTo has posList.
    ClassBuilder<PBezierBy>("PModule.PBezierBy", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("deltaList", &PBezierBy::deltaList)
        .Field("isWorld", &PBezierBy::isWorld)
        .Static(
            "New",
            [](float t, std::vector<Vector3> d, PEaseType p, std::int32_t i, bool a) {
                return std::make_shared<PBezierBy>(t, PointsOf(std::move(d)), p, i, a);
            },
            bezierDefaults)
        .Params({"t", "d", "p", "i", "a"})
        .Static(
            "Create",
            [](float t, std::vector<Vector3> d, PEaseType p, std::int32_t i, bool a) {
                return PBezierBy::Create(t, PointsOf(std::move(d)), p, i, a);
            },
            bezierDefaults)
        .Params({"time", "deltaList", "pEaseType", "isWorld", "accurate"});

    // Tension stands before the easing in both spline kinds, so its default comes first: four
    // values for the last four of six parameters. New(1, pos) gives tension 0, Linear, local
    // position and `accurate` on; New(1, pos, 0.5) changes the tension and keeps the other three.
    const std::vector<Value> splineDefaults{Value(0.0), kLinear, Value(0), Value(true)};
    ClassBuilder<PCardinalSplineTo>("PModule.PCardinalSplineTo", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("posList", &PCardinalSplineTo::posList)
        .Field("tension", &PCardinalSplineTo::tension)
        .Field("isWorld", &PCardinalSplineTo::isWorld)
        .Static(
            "New",
            [](float t, std::vector<Vector3> pos, float te, PEaseType p, std::int32_t i, bool a) {
                return std::make_shared<PCardinalSplineTo>(t, PointsOf(std::move(pos)), te, p, i, a);
            },
            splineDefaults)
        .Params({"t", "pos", "te", "p", "i", "a"})
        .Static(
            "Create",
            [](float t, std::vector<Vector3> pos, float te, PEaseType p, std::int32_t i, bool a) {
                return PCardinalSplineTo::Create(t, PointsOf(std::move(pos)), te, p, i, a);
            },
            splineDefaults)
        .Params({"time", "deltaList", "tension", "pEaseType", "isWorld", "accurate"});
    // The field is called posList in this kind as well, unlike the Bezier pair, where the relative
    // kind uses deltaList.
    ClassBuilder<PCardinalSplineBy>("PModule.PCardinalSplineBy", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("posList", &PCardinalSplineBy::posList)
        .Field("tension", &PCardinalSplineBy::tension)
        .Field("isWorld", &PCardinalSplineBy::isWorld)
        .Static(
            "New",
            [](float t, std::vector<Vector3> pos, float te, PEaseType p, std::int32_t i, bool a) {
                return std::make_shared<PCardinalSplineBy>(t, PointsOf(std::move(pos)), te, p, i, a);
            },
            splineDefaults)
        .Params({"t", "pos", "te", "p", "i", "a"})
        .Static(
            "Create",
            [](float t, std::vector<Vector3> pos, float te, PEaseType p, std::int32_t i, bool a) {
                return PCardinalSplineBy::Create(t, PointsOf(std::move(pos)), te, p, i, a);
            },
            splineDefaults)
        .Params({"time", "deltaList", "tension", "pEaseType", "isWorld", "accurate"});
}

void RegisterOtherKinds() {
    // isWorld is a flag here, as it is for rotations, and false when omitted. It is also the one
    // constructor value bound as a field: to change any of the others, a script builds a new
    // action.
    ClassBuilder<PShake>("PModule.PShake", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("isWorld", &PShake::isWorld)
        .Static("New",
                [](float t, float f, float x, float y, float z, bool i) {
                    return std::make_shared<PShake>(t, f, x, y, z, i);
                },
                {Value(false)})
        .Params({"t", "f", "x", "y", "z", "i"})
        .Static("Create", &PShake::Create, {Value(false)})
        .Params({"time", "intensity", "frequency", "direction", "isWorld"});
    // Easing and `accurate` follow the callback, so the callback and everything before it must be
    // given.
    const std::vector<Value> countDefaults{kLinear, Value(true)};
    // The callback takes the place a target value has in other kinds: the count is reported
    // through cb, a function of one float. All four of the kind's own values stay reachable as
    // fields after construction.
    ClassBuilder<PCountTo>("PModule.PCountTo", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("from", &PCountTo::from)
        .Field("to", &PCountTo::to)
        .Field("cb", &PCountTo::cb)
        .Field("dt", &PCountTo::dt)
        .Static(
            "New",
            [](float t, float f, float t1, float dt1, std::function<void(float)> c, PEaseType tp, bool a) {
                return std::make_shared<PCountTo>(t, f, t1, dt1, std::move(c), tp, a);
            },
            countDefaults)
        .Params({"t", "f", "t1", "dt1", "c", "tp", "a"})
        .Static("Create", &PCountTo::Create, countDefaults)
        .Params({"time", "from", "to", "dt", "cb", "pEaseType", "accurate"});
    // The followed node is passed as an engine::Ref and not as a bare pointer. New needs all three
    // arguments, while Create supplies 1 for tp when it is left out.
    ClassBuilder<PFollow>("PModule.PFollow", TypeKind::Plain)
        .Base<PActInterval>()
        .Field("tar", &PFollow::tar)
        .Field("spd", &PFollow::spd)
        .Field("tp", &PFollow::tp)
        .Field("velocity", &PFollow::velocity)
        .Static("New", [](engine::Ref<Node> tar, float spd,
                          std::int32_t tp) { return std::make_shared<PFollow>(tar, spd, tp); })
        .Params({"tar", "spd", "tp"})
        .Static("Create", &PFollow::Create, {Value(1)})
        .Params({"tar", "spd", "tp"});
}

// Binds the two ways of running actions: PActionBdl, the component that sits on a node, and
// PActionCtr, static calls that take the node as their first argument.
void RegisterHostAndFacade() {
    // Stands for an argument left out. An omitted key arrives as an empty optional, an omitted
    // callback as an empty function, and an omitted key list as a null Value, which KeysFrom turns
    // into no list at all.
    const Value none;
    // Key lists are taken as a raw Value and passed through KeysFrom in each method, because the
    // rule that `false` means "without a key" is known there and not to the general conversions. A
    // new method with a key list must do the same. StopAction uses false for isNormal unless told
    // otherwise, and ActionId can be read but not set.
    engine::ComponentClass<PActionBdl>("PModule.PActionBdl")
        .Base<engine::Component>()
        .Field("isPauseAll", &PActionBdl::isPauseAll)
        .Method("RunAction",
                [](PActionBdl& h, PActionPtr action, std::optional<std::string> key,
                   PActionCallback callback) { return h.RunAction(action, key, std::move(callback)); },
                {none, none})
        .Params({"action", "key", "callback"})
        .Method("GetAction", &PActionBdl::GetAction)
        .Params({"actionId"})
        .Method("StopAction", &PActionBdl::StopAction, {Value(false)})
        .Params({"actionId", "isNormal"})
        .Method("StopActionByType",
                [](PActionBdl& h, std::int32_t tp, const Value& keys) {
                    // The singular form hands the host's result back to the script; the plural
                    // forms below return nothing.
                    return h.StopActionByType(tp, KeysFrom(keys));
                },
                {none})
        .Params({"actionTp", "keys"})
        .Method("StopActionsByType",
                [](PActionBdl& h, std::int32_t tp, const Value& keys) {
                    h.StopActionsByType(tp, KeysFrom(keys));
                },
                {none})
        .Params({"actionTp", "keys"})
        .Method("StopActionsByTypes",
                [](PActionBdl& h, std::vector<std::int32_t> tps, const Value& keys) {
                    // The types are the numbers registered for PActionType: { 1, 2 } names MoveTo
                    // and MoveBy.
                    h.StopActionsByTypes(tps, KeysFrom(keys));
                },
                {none})
        .Params({"actionTps", "keys"})
        .Method("StopActionsAll", [](PActionBdl& h, const Value& keys) { h.StopActionsAll(KeysFrom(keys)); },
                {none})
        .Params({"keys"})
        .Method("PauseAll", [](PActionBdl& h, const Value& keys) { h.PauseAll(KeysFrom(keys)); }, {none})
        .Params({"keys"})
        .Method("ResumeAll", [](PActionBdl& h, const Value& keys) { h.ResumeAll(KeysFrom(keys)); }, {none})
        .Params({"keys"})
        .Property("ActionId", [](PActionBdl& h) { return h.ActionId(); });

    // Offers the host's operations for a given node. The argument order is not the same in both:
    // RunAction takes the key before the callback, while here the callback comes first, then
    // forceActive, then the key. Pausing or resuming a single action by its id is bound here and
    // not on the host.
    ClassBuilder<PActionCtr>("PModule.PActionCtr", TypeKind::Static)
        .Static("RunPAction",
                [](Node* target, PActionPtr action, PActionCallback callback, bool forceActive,
                   std::optional<std::string> key) {
                    return PActionCtr::RunPAction(target, action, std::move(callback), forceActive, key);
                },
                {none, Value(false), none})
        .Params({"target", "action", "callback", "forceActive", "key"})
        .Static("StopPAction", &PActionCtr::StopPAction)
        .Params({"target", "actionId"})
        .Static("StopPActionByType",
                [](Node* target, std::int32_t tp, const Value& keys) {
                    // As on the host, the singular stop returns a result and the plural ones below
                    // do not.
                    return PActionCtr::StopPActionByType(target, tp, KeysFrom(keys));
                },
                {none})
        .Params({"target", "actionType", "keys"})
        .Static("PausePAction", &PActionCtr::PausePAction)
        .Params({"target", "actionId"})
        .Static("ResumePAction", &PActionCtr::ResumePAction)
        .Params({"target", "actionId"})
        .Static("PausePActionsAll",
                [](Node* target, const Value& keys) { PActionCtr::PausePActionsAll(target, KeysFrom(keys)); },
                {none})
        .Params({"target", "keys"})
        .Static(
            "ResumePActionsAll",
            [](Node* target, const Value& keys) { PActionCtr::ResumePActionsAll(target, KeysFrom(keys)); },
            {none})
        .Params({"target", "keys"})
        .Static("StopPActionsAll",
                [](Node* target, const Value& keys) { PActionCtr::StopPActionsAll(target, KeysFrom(keys)); },
                {none})
        .Params({"target", "keys"})
        .Static("StopPActionsByType",
                [](Node* target, std::int32_t tp, const Value& keys) {
                    PActionCtr::StopPActionsByType(target, tp, KeysFrom(keys));
                },
                {none})
        .Params({"target", "actionTp", "keys"})
        .Static("StopPActionsByTypes",
                [](Node* target, std::vector<std::int32_t> tps, const Value& keys) {
                    PActionCtr::StopPActionsByTypes(target, tps, KeysFrom(keys));
                },
                {none})
        .Params({"target", "actionTps", "keys"});
}

// Binds the curve helpers as static functions, usable without an action. CardinalSpline fills in 4
// segments and a tension of 0.5, whereas the spline actions default to a tension of 0; pass the
// tension explicitly where the two have to agree.
void RegisterUtil() {
    using Points = std::vector<Vector3>;
    ClassBuilder<PActionUtil>("PModule.PActionUtil", TypeKind::Static)
        .Static("GetControlPointAtIndex", &PActionUtil::GetControlPointAtIndex)
        .Params({"points", "index"})
        .Static("CardinalSplineAt", &PActionUtil::CardinalSplineAt)
        .Params({"p0", "p1", "p2", "p3", "tension", "t"})
        .Static("ReverseVecList", &PActionUtil::ReverseVecList)
        .Params({"oriList"})
        .Static("CardinalSpline", &PActionUtil::CardinalSpline, {Value(4), Value(0.5)})
        .Params({"points", "segments", "tension"})
        .Static("QuadBezier", &PActionUtil::QuadBezier)
        .Params({"origin", "control", "destination", "segments"})
        .Static("CubicBezier", &PActionUtil::CubicBezier)
        .Params({"origin", "control1", "control2", "destination", "segments"})
        // Scripts get the overwritten list back as a second result.
        .Static("BezerAt", [](Points& points, float t) { return PActionUtil::BezerAt(points, t); })
        .Params({"points", "t"});
}

}  // namespace

// The pausing hook added at the end looks up a node's PActionBdl, then pauses or resumes it
// without a key list. Its two casts are valid because the first function of the hook returns that
// component type and no other.
void RegisterActionTypes() {
    static bool done = false;
    if (done) return;
    // Set before any registration runs, so a call made from inside one of them returns here. It
    // also means that a registration that throws is not tried again by a later call.
    done = true;
    // Enums and curves come first, then the bases, then the kinds that name them, and last the
    // host and facade that accept any of these actions. Put a new base class ahead of its kinds.
    RegisterEnums();
    RegisterEase();
    RegisterBases();
    RegisterModelKinds();
    RegisterMoveKinds();
    RegisterRotateScaleKinds();
    RegisterColourKinds();
    RegisterPathKinds();
    RegisterOtherKinds();
    RegisterHostAndFacade();
    RegisterUtil();
    // Node bundles pause and resume the actions under them with the rest of their effects.
    PEffectPausers::Add(
        {[](engine::Node& n) -> std::shared_ptr<engine::Component> { return n.GetComponent<PActionBdl>(); },
         [](engine::Component& c) { static_cast<PActionBdl&>(c).PauseAll(); },
         [](engine::Component& c) { static_cast<PActionBdl&>(c).ResumeAll(); }});
}

}  // namespace PModule
