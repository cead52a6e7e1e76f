/*
 * Checks runtime lookup and invocation of types, methods, fields, properties and events by name.
 * Register fills the shared type registry once with a small ReflTest module, and the tests then
 * query it through PReflectCtr. The first group uses the C++ forms, which take TypeRef and
 * TypeInfo values; the ScriptForms group calls the registered static methods with type names as
 * strings. Failures come in two kinds that the tests keep apart: some calls answer null or false,
 * others throw to the caller. Lookup counts are compared with a starting value, because the type
 * cache is shared between tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/Bind.h"
#include "core/ConfigTypes.h"
#include "core/PReflectCtr.h"
#include "engine/EngineTypes.h"
#include "engine/object/TypeBinding.h"

namespace {

using base::MethodPtr;
using base::TypeInfo;
using base::TypeRef;
using base::Value;
using PModule::PReflectCtr;

// Small classes of a module of their own ("ReflTest").
struct Asset : base::Object {};
// Derives from Asset so that it satisfies the bound of LoadRes, which base.Int32 does not.
struct Texture : Asset {};

// Its static Make is not repeated in Sample, so finding it through Sample depends on the flag that
// flattens inherited statics.
struct SampleBase : base::Object {
    static int Make() { return 42; }
};

struct Sample : SampleBase {
    int value = 5;
    int secret = 9;
    static inline int s_count = 7;
    std::vector<Value> handlers;
    // Records handlers in the order they were removed, which the emptied handlers list could no
    // longer show.
    std::vector<std::string> removed;

    int Add(int a, int b) { return a + b; }
};

// Has a handler list like Sample's but is registered without an event, so removing events declared
// on this type must fail.
struct Other : base::Object {
    std::vector<Value> handlers;
};

struct IBar {};
// No C++ inheritance links this to IBar; the relation exists only in the registry, through
// Implements.
struct IFoo {};

const TypeInfo* T(const char* name) {
    return base::TypeRegistry::Instance().FindByFullName(name);
}
TypeRef Int() {
    return base::Conv<std::int32_t>::Type();
}
TypeRef Str() {
    return base::Conv<std::string>::Type();
}
// The open definition, with its type parameter unfilled; closed list types are built from it.
const TypeInfo* ListDef() {
    return T("base.List<T>");
}
const TypeInfo* DictDef() {
    return T("base.Dict<K,V>");
}

// Only the type matters to the lookups tested here, so the parameter name stays empty.
base::ParamInfo P(TypeRef t) {
    return base::ParamInfo{"", std::move(t), false, Value()};
}

// Builds a static method with one type parameter and an invoker that reports what it was given.
// With an empty bounds list the type argument is not restricted.
base::MethodInfo Generic(std::string name, std::vector<base::ParamInfo> params,
                         std::vector<const TypeInfo*> bounds = {}) {
    base::MethodInfo m;
    m.name = std::move(name);
    m.isStatic = true;
    m.genericArity = 1;
    m.genericBounds = std::move(bounds);
    m.params = std::move(params);
    m.ret = Str();
    // Answers with the type argument and the size of the list it was given.
    m.genericInvoke = [](const Value&, std::span<Value> args,
                         std::span<const TypeInfo* const> targs) -> Value {
        // An argument that is not a list counts as size 0, so LoadRes called with a string for
        // ReflTest.Texture answers "ReflTest.Texture:0", while Gen with two elements ends in ":2".
        std::size_t n = !args.empty() && args[0].AsList() ? args[0].AsList()->size() : 0;
        return targs[0]->fullName + ":" + std::to_string(n);
    };
    return m;
}

// Takes a pointer to the member that holds the handlers, so the three callbacks read and change
// the list of whichever Sample they are given.
base::EventInfo HandlerEvent(std::vector<Value> Sample::*list) {
    base::EventInfo e;
    e.name = "OnChanged";
    // The lambda returns by value, so its result is a copy of the list. A caller can walk it while
    // remove shrinks the real one.
    e.handlers = [list](const Value& self) {
        auto s = self.As<Sample>();
        return s ? s.get()->*list : base::List();
    };
    e.add = [list](const Value& self, const Value& h) { (self.As<Sample>().get()->*list).push_back(h); };
    e.remove = [list](const Value& self, const Value& h) {
        auto s = self.As<Sample>();
        auto& l = s.get()->*list;
        for (auto it = l.begin(); it != l.end(); ++it)
            if (*it == h) {
                s->removed.push_back(h.AsString());
                l.erase(it);
                // Erasing invalidates the iterator, so the loop has to stop here; only the first
                // equal handler goes per call.
                break;
            }
    };
    return e;
}

// The registry outlives a single test, so the flag makes later fixtures skip the registration
// instead of adding the same types again.
void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    PModule::RegisterConfigTypes();
    // Asset has to be registered before Sample, because the bound of LoadRes is looked up by name
    // while Sample is being built. In the wrong order the lookup would not find it.
    base::ClassBuilder<Asset>("ReflTest.Asset", base::TypeKind::Plain, "ReflTest").Base<base::Object>();
    base::ClassBuilder<Texture>("ReflTest.Texture", base::TypeKind::Plain, "ReflTest").Base<Asset>();
    base::ClassBuilder<SampleBase>("ReflTest.SampleBase", base::TypeKind::Plain, "ReflTest")
        .Base<base::Object>()
        .Static("Make", &SampleBase::Make);
    // Described by hand because it has to be marked non-public, to test which binding flags reveal
    // it.
    base::MethodInfo hidden;
    hidden.name = "Hidden";
    hidden.isPublic = false;
    hidden.ret = Int();
    hidden.invoke = [](const Value&, std::span<Value>) -> Value { return 1; };
    // Each member serves a certain lookup: Over is ambiguous on purpose, Bump writes to its first
    // argument, Fail throws, and Gen, GenArr and LoadRes are generic. Pairs has no invoker, since
    // it is only looked up and never called.
    base::ClassBuilder<Sample>("ReflTest.Sample", base::TypeKind::Plain, "ReflTest")
        .Base<SampleBase>()
        .Field("value", &Sample::value)
        .Field("secret", &Sample::secret, false)
        .StaticField("s_count", &Sample::s_count)
        .Property("Value", [](Sample& s) { return s.value * 10; })
        .Method("Add", &Sample::Add)
        // Overloads that differ only by a by-reference parameter.
        .Method("Over", [](Sample&, int& x) { x += 1; })
        .Method("Over", [](Sample&, int) {})
        .Static("Bump", [](int& x, int by) { x += by; })
        .Static("Fail", [] { throw std::runtime_error("failed inside"); })
        .Static("Ints", [](std::vector<int> v) { return static_cast<int>(v.size()); })
        .Raw([] {
            base::MethodInfo m;  // takes a Dictionary<String, Int32>
            m.name = "Pairs";
            m.isStatic = true;
            m.params = {P(TypeRef::GenericOf(DictDef(), {Str(), Int()}))};
            m.ret = Int();
            return m;
        }())
        .Raw(hidden)
        .Raw(Generic("Gen", {P(TypeRef::GenericOf(ListDef(), {TypeRef::Param(0)}))}))
        .Raw(Generic("GenArr", {P(TypeRef::ArrayOf(TypeRef::Param(0)))}))
        .Raw(Generic("LoadRes", {P(Str())}, {T("ReflTest.Asset")}))
        .Event(HandlerEvent(&Sample::handlers));
    base::ClassBuilder<Other>("ReflTest.Other", base::TypeKind::Plain, "ReflTest").Base<base::Object>();
    // Bar is declared on this interface alone, so a search that starts at IFoo must follow the
    // extended interfaces to reach it.
    base::ClassBuilder<IBar>("ReflTest.IBar", base::TypeKind::Interface, "ReflTest").Raw([] {
        base::MethodInfo m;
        m.name = "Bar";
        m.ret = Int();
        m.invoke = [](const Value&, std::span<Value>) -> Value { return 2; };
        return m;
    }());
    base::ClassBuilder<IFoo>("ReflTest.IFoo", base::TypeKind::Interface, "ReflTest").Implements<IBar>();
    // A generic definition unrelated to List, with one type parameter and no C++ class behind it.
    // The lookup table uses it to show that the definition itself is not compared.
    base::TypeInfo* box =
        base::TypeRegistry::Instance().Add("ReflTest.Box<T>", base::TypeKind::Plain, nullptr, "ReflTest");
    box->genericArity = 1;
}

struct PReflectCtrTest : ::testing::Test {
    // Members are initialised in the order they are declared, so this runs Register before sample
    // asks for its type. The comma expression only turns a void call into an initialiser.
    bool registered = (Register(), true);  // before the members that look types up
    const TypeInfo* sample = T("ReflTest.Sample");
};

TEST_F(PReflectCtrTest, FoundTypesAreRememberedAndMissesAreNot) {
    // Another test may have cached this type already, and then the count below would not rise.
    PReflectCtr::RemoveCacheType("ReflTest.Texture");
    std::size_t s0 = PReflectCtr::SearchCount();
    EXPECT_EQ(PReflectCtr::FindType("ReflTest.Texture"), T("ReflTest.Texture"));
    EXPECT_EQ(PReflectCtr::FindType("ReflTest.Texture"), T("ReflTest.Texture"));
    // Two finds cost one search. The T lookups go straight to the registry and are not counted.
    EXPECT_EQ(PReflectCtr::SearchCount(), s0 + 1);
    PReflectCtr::RemoveCacheType("ReflTest.Texture");
    PReflectCtr::FindType("ReflTest.Texture");
    EXPECT_EQ(PReflectCtr::SearchCount(), s0 + 2);
    EXPECT_EQ(PReflectCtr::FindType("ReflTest.NoSuch"), nullptr);
    EXPECT_EQ(PReflectCtr::FindType("ReflTest.NoSuch"), nullptr);
    // Both misses searched again, taking the count from s0 + 2 to s0 + 4, so a type registered
    // after a miss can still be found.
    EXPECT_EQ(PReflectCtr::SearchCount(), s0 + 4);
    // Only full names are types; a short name is not.
    EXPECT_EQ(PReflectCtr::FindType("Texture"), nullptr);
}

TEST_F(PReflectCtrTest, TheEngineDomainFlagCachesUnderThePrefixedName) {
    PReflectCtr::ClearCacheTypes();
    std::size_t s0 = PReflectCtr::SearchCount();
    EXPECT_EQ(PReflectCtr::FindType("Node", true), T("engine.Node"));
    // Removing Node has no effect, because the entry is stored as engine.Node; the next find is
    // still answered from the cache.
    PReflectCtr::RemoveCacheType("Node");  // not the key it was stored under
    EXPECT_EQ(PReflectCtr::FindType("Node", true), T("engine.Node"));
    EXPECT_EQ(PReflectCtr::FindType("engine.Node"), T("engine.Node"));
    // One search serves three finds, since the flagged short name and the full name share a single
    // cache entry.
    EXPECT_EQ(PReflectCtr::SearchCount(), s0 + 1);
    PReflectCtr::ClearCacheTypes();
    PReflectCtr::FindType("Node", true);
    EXPECT_EQ(PReflectCtr::SearchCount(), s0 + 2);
}

TEST_F(PReflectCtrTest, MethodLookupByParameterTypes) {
    // Describes a list of some method's own type parameter; the placeholder stands in for that
    // parameter whatever its position.
    const TypeRef list = TypeRef::GenericOf(ListDef(), {PReflectCtr::Placeholder()});
    struct Case {
        const char* name;
        std::vector<TypeRef> params;
        bool found;
    };
    // Parameters are matched by shape. A placeholder matches only a type parameter, so Gen is
    // found by a list of the placeholder but not by a list of Int32, nor by the bare placeholder
    // without a list around it. The number of parameters must agree as well: Add is not found with
    // one.
    const Case cases[] = {
        {"Add", {Int(), Int()}, true},
        {"Add", {Int()}, false},
        {"Add", {Str(), Int()}, false},
        {"Add", {Int().Ref(), Int()}, true},  // by-reference markers are stripped
        {"NoSuch", {}, false},
        // A list of its own generic parameter is found by a list of T, in either spelling.
        {"Gen", {list}, true},
        {"Gen", {TypeRef::GenericOf(ListDef(), {TypeRef::AnyPlaceholder()})}, true},
        {"Gen", {TypeRef::GenericOf(ListDef(), {Int()})}, false},
        {"Gen", {PReflectCtr::Placeholder()}, false},
        {"GenArr", {TypeRef::ArrayOf(PReflectCtr::Placeholder())}, true},
        {"GenArr", {TypeRef::Of(base::TypeRegistry::Instance().ArrayType(T("ReflTest.Asset")))}, false},
        // Arrays compare element-wise, whichever form names them.
        {"Ints", {TypeRef::ArrayOf(Int())}, true},
        {"Ints", {TypeRef::Of(base::TypeRegistry::Instance().ArrayType(T("base.Int32")))}, true},
        {"Ints", {TypeRef::ArrayOf(Str())}, false},
        // Constructed generics compare argument by argument, not by definition.
        {"Pairs", {TypeRef::GenericOf(DictDef(), {Str(), Int()})}, true},
        {"Pairs",
         {TypeRef::Of(base::TypeRegistry::Instance().ConstructGeneric(DictDef(),
                                                                      {T("base.String"), T("base.Int32")}))},
         true},
        {"Pairs", {TypeRef::GenericOf(DictDef(), {Int(), Int()})}, false},
        {"Gen", {TypeRef::GenericOf(T("ReflTest.Box<T>"), {PReflectCtr::Placeholder()})}, true},
        // Non-public and inherited static members are visible under the method flags.
        {"Hidden", {}, true},
        {"Make", {}, true},
    };
    for (const Case& c : cases) {
        MethodPtr m = PReflectCtr::GetMethodExt(sample, c.name, c.params);
        // The pointer difference is the index of the failing row, needed because many rows share a
        // method name.
        EXPECT_EQ(m != nullptr, c.found) << c.name << " #" << (&c - cases);
        if (m) {
            EXPECT_EQ(m->name, c.name);
        }
    }
}

TEST_F(PReflectCtrTest, BindingFlagsNarrowTheLookup) {
    // Lacks the non-public and static bits, so Hidden and Bump drop out while Add remains.
    const unsigned publicInstance = base::Bind::Public | base::Bind::Instance;
    EXPECT_EQ(PReflectCtr::GetMethodExt(sample, "Hidden", publicInstance, {}), nullptr);
    EXPECT_NE(PReflectCtr::GetMethodExt(sample, "Add", publicInstance, {Int(), Int()}), nullptr);
    EXPECT_EQ(PReflectCtr::GetMethodExt(sample, "Bump", publicInstance, {Int().Ref(), Int()}), nullptr);
    // Without the flatten bit, a base's static methods stay hidden.
    EXPECT_EQ(PReflectCtr::GetMethodExt(sample, "Make", PReflectCtr::kMemberFlags, {}), nullptr);
    // The same flags find Make on the class that declares it. What hid it above was inheritance,
    // not its being static.
    EXPECT_NE(PReflectCtr::GetMethodExt(T("ReflTest.SampleBase"), "Make", PReflectCtr::kMemberFlags, {}),
              nullptr);
}

TEST_F(PReflectCtrTest, TwoMatchesAreAnErrorForTheCaller) {
    // Over exists with int& and with int. By-reference markers are stripped before comparing, so
    // either spelling matches both overloads and none can be preferred.
    for (const TypeRef& given : {Int(), Int().Ref()}) {
        try {
            PReflectCtr::GetMethodExt(sample, "Over", {given});
            // Reached only if the lookup returned; it records a failure without throwing, so the
            // handler below does not hide it.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "More than one matching method found!");
        }
    }
    // A null type is a misuse and has its own error kind: std::invalid_argument does not derive
    // from std::runtime_error, so a handler for the ambiguity error would not catch it.
    EXPECT_THROW(PReflectCtr::GetMethodExt(nullptr, "Add", {}), std::invalid_argument);
}

TEST_F(PReflectCtrTest, AnInterfaceIsSearchedThroughTheInterfacesItExtends) {
    MethodPtr m = PReflectCtr::GetMethodExt(T("ReflTest.IFoo"), "Bar", {});
    ASSERT_NE(m, nullptr);
    // The method found keeps the interface that declares it as its owner, not the one the search
    // started from.
    EXPECT_EQ(m->owner, T("ReflTest.IBar"));
}

TEST_F(PReflectCtrTest, MatchParamTypeRules) {
    const TypeRef T0 = TypeRef::Param(0);
    struct Case {
        TypeRef declared, given;
        bool match;
    };
    // The declared type comes first, the wanted one second, and the roles differ: a declared type
    // parameter accepts a placeholder, but a declared Int32 does not. Arrays and generics are
    // taken apart level by level, with by-reference markers dropped at each level. A Dict does not
    // match a List, having two arguments against one, and two null types do not match each other.
    const Case cases[] = {
        {Int(), Int(), true},
        {Int().Ref(), Int(), true},
        {Int(), Str(), false},
        {T0, PReflectCtr::Placeholder(), true},
        {T0, TypeRef::Param(1), true},
        {T0, Int(), false},
        {Int(), PReflectCtr::Placeholder(), false},
        {TypeRef::ArrayOf(TypeRef::ArrayOf(T0)),
         TypeRef::ArrayOf(TypeRef::ArrayOf(PReflectCtr::Placeholder())), true},
        {TypeRef::ArrayOf(T0), PReflectCtr::Placeholder(), false},
        {TypeRef::ArrayOf(Int().Ref()), TypeRef::ArrayOf(Int()), true},
        {TypeRef::GenericOf(ListDef(), {TypeRef::ArrayOf(T0)}),
         TypeRef::GenericOf(ListDef(), {TypeRef::ArrayOf(PReflectCtr::Placeholder())}), true},
        {TypeRef::GenericOf(DictDef(), {T0, Int()}),
         TypeRef::GenericOf(ListDef(), {PReflectCtr::Placeholder()}), false},
        {TypeRef::Of(nullptr), TypeRef::Of(nullptr), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PReflectCtr::MatchParamType(c.declared, c.given), c.match)
            << c.declared.Name() << " vs " << c.given.Name();
}

TEST_F(PReflectCtrTest, GetReflectMethodFindsAndClosesOrFailsPerCase) {
    const std::vector<TypeRef> listOfT = {TypeRef::GenericOf(ListDef(), {PReflectCtr::Placeholder()})};
    // Found as it is, then closed over a type argument.
    MethodPtr open = PReflectCtr::GetReflectMethod("ReflTest.Sample", "Gen", listOfT);
    ASSERT_NE(open, nullptr);
    // Without a type argument the generic definition comes back unclosed.
    EXPECT_TRUE(open->IsGenericDefinition());
    MethodPtr closed = PReflectCtr::GetReflectMethod("ReflTest.Sample", "Gen", listOfT, T("base.String"));
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->genericArgs, std::vector<const TypeInfo*>{T("base.String")});
    // Closing also replaces the type parameter inside the parameter types, so List<T> becomes a
    // list of strings.
    EXPECT_EQ(closed->params[0].type.Name(), "base.List<base.String>");
    // Gen is static, so the target is empty; the list holds two elements, hence the 2.
    EXPECT_EQ(closed->Invoke({}, {Value(base::MakeList({"a", "b"}))}), Value("base.String:2"));
    EXPECT_TRUE(open->IsGenericDefinition());  // the definition is not changed by closing it

    // An absent list counts as empty; an unknown method is null.
    EXPECT_NE(PReflectCtr::GetReflectMethod("ReflTest.SampleBase", "Make"), nullptr);
    // An unknown method is a null answer, while an unknown class, as below, is an exception.
    // Callers have to handle both.
    EXPECT_EQ(PReflectCtr::GetReflectMethod("ReflTest.Sample", "NoSuch"), nullptr);
    // Errors for the caller: an unknown class, a generic argument the method cannot take.
    EXPECT_THROW(PReflectCtr::GetReflectMethod("ReflTest.NoSuch", "Add", {Int(), Int()}), std::runtime_error);
    // Add has no type parameter to fill, so asking for a closed form throws instead of returning
    // the plain method.
    EXPECT_THROW(PReflectCtr::GetReflectMethod("ReflTest.Sample", "Add", {Int(), Int()}, T("base.Int32")),
                 std::runtime_error);
    // Int32 does not derive from Asset and breaks the bound; Texture, in the next check, does
    // derive from it.
    EXPECT_THROW(PReflectCtr::GetReflectMethod("ReflTest.Sample", "LoadRes", {Str()}, T("base.Int32")),
                 std::runtime_error);
    EXPECT_NE(PReflectCtr::GetReflectMethod("ReflTest.Sample", "LoadRes", {Str()}, T("ReflTest.Texture")),
              nullptr);
}

TEST_F(PReflectCtrTest, MakeGenericMethodExtAnswersNullOnEveryFailure) {
    MethodPtr load = PReflectCtr::GetMethodExt(sample, "LoadRes", {Str()});
    ASSERT_NE(load, nullptr);
    // Type arguments are given here as full names, so a name that cannot be resolved is one more
    // way to fail.
    MethodPtr closed = PReflectCtr::MakeGenericMethodExt(load, {"ReflTest.Texture"});
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->Invoke({}, {Value("hero")}), Value("ReflTest.Texture:0"));
    struct Case {
        MethodPtr method;
        std::vector<std::string> names;
    };
    // The same mistakes that make GetReflectMethod throw give null here. The rows cover an unknown
    // name, a broken bound, too few and too many names, a method already closed, a method that is
    // not generic, and a null method.
    const Case failures[] = {
        {load, {"ReflTest.NoSuch"}},
        {load, {"base.Int32"}},  // the constraint does not hold
        {load, {}},
        {load, {"ReflTest.Texture", "ReflTest.Asset"}},
        {closed, {"ReflTest.Texture"}},  // already closed
        {PReflectCtr::GetMethodExt(sample, "Add", {Int(), Int()}), {"ReflTest.Texture"}},
        {nullptr, {"ReflTest.Texture"}},
    };
    for (const Case& c : failures)
        EXPECT_EQ(PReflectCtr::MakeGenericMethodExt(c.method, c.names), nullptr) << (&c - failures);
}

TEST_F(PReflectCtrTest, ReflectMethodInvokeCallsAndPassesErrorsOn) {
    auto obj = std::make_shared<Sample>();
    std::vector<Value> args = {2, 3};
    EXPECT_EQ(
        PReflectCtr::ReflectMethodInvoke("ReflTest.Sample", "Add", {Int(), Int()}, nullptr, Value(obj), args),
        Value(5));
    // By-reference arguments come back in the list.
    std::vector<Value> bump = {10, 5};
    PReflectCtr::ReflectMethodInvoke("ReflTest.Sample", "Bump", {Int().Ref(), Int()}, nullptr, {}, bump);
    // Bump added 5 to 10 in slot 0. The arguments are passed as a list the call can write to, so
    // the caller's vector shows the change.
    EXPECT_EQ(bump[0], Value(15));
    std::vector<Value> none;
    // An unknown method gives a null value without any call being made; an unknown class still
    // throws.
    EXPECT_TRUE(
        PReflectCtr::ReflectMethodInvoke("ReflTest.Sample", "NoSuch", {}, nullptr, {}, none).IsNull());
    EXPECT_THROW(PReflectCtr::ReflectMethodInvoke("ReflTest.NoSuch", "Add", {}, nullptr, {}, none),
                 std::runtime_error);
    try {
        PReflectCtr::ReflectMethodInvoke("ReflTest.Sample", "Fail", {}, nullptr, {}, none);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The text is unchanged, so an error raised inside the called method reaches the caller
        // with its own message.
        EXPECT_STREQ(e.what(), "failed inside");
    }
    std::vector<Value> list = {Value(base::MakeList({1, 2, 3}))};
    EXPECT_EQ(PReflectCtr::ReflectMethodInvoke("ReflTest.Sample", "Gen",
                                               {TypeRef::GenericOf(ListDef(), {PReflectCtr::Placeholder()})},
                                               T("ReflTest.Asset"), {}, list),
              Value("ReflTest.Asset:3"));
}

TEST_F(PReflectCtrTest, GenericTypesAreConstructedOnce) {
    const TypeInfo* a = PReflectCtr::GetReflectGenericType(ListDef(), {T("base.Int32")});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->genericDefinition, ListDef());
    // The same pointer must come back, because types are compared by address throughout; a second
    // copy of List<Int32> would count as a different type.
    EXPECT_EQ(PReflectCtr::GetReflectGenericType(ListDef(), {T("base.Int32")}), a);
    EXPECT_EQ(PReflectCtr::GetReflectGenericType(nullptr, {T("base.Int32")}), nullptr);
    // An empty argument list cannot fill the definition's one parameter, so the answer is null and
    // not the open definition.
    EXPECT_EQ(PReflectCtr::GetReflectGenericType(ListDef(), {}), nullptr);
}

TEST_F(PReflectCtrTest, FieldsAndPropertiesOfTheObjectsOwnType) {
    Value obj(std::make_shared<Sample>());
    ASSERT_NE(PReflectCtr::GetProperty(obj, "Value"), nullptr);
    // The getter multiplies the field by ten: 5 becomes 50. This tells the property Value apart
    // from the field value, whose name differs only in case.
    EXPECT_EQ(PReflectCtr::GetProperty(obj, "Value")->Get(obj), Value(50));
    EXPECT_EQ(PReflectCtr::GetFieldInfo(obj, "Value"), nullptr);  // a property is not a field
    EXPECT_EQ(PReflectCtr::GetProperty(obj, "value"), nullptr);
    ASSERT_NE(PReflectCtr::GetFieldInfo(obj, "secret"), nullptr);   // non-public
    EXPECT_NE(PReflectCtr::GetFieldInfo(obj, "s_count"), nullptr);  // static
    EXPECT_EQ(PReflectCtr::GetFieldInfo(obj, "nothing"), nullptr);
    // With no object there is no type to search, so a null value throws, while an unknown name on
    // a real object gives null.
    EXPECT_THROW(PReflectCtr::GetProperty(Value(), "Value"), std::invalid_argument);
    EXPECT_THROW(PReflectCtr::GetFieldInfo(Value(), "value"), std::invalid_argument);
}

TEST_F(PReflectCtrTest, FieldValuesFromAnObjectOrAStaticByModuleAndClass) {
    auto s = std::make_shared<Sample>();
    // Differs from the default of 9, so the first row passes only if the value is read from this
    // object.
    s->secret = 11;
    struct Case {
        Value obj;
        const char *module, *cls, *field;
        Value expected;
    };
    // With an object, its own type is searched and the module and class names may stay empty. With
    // a null object, the two names must lead to a static field. A miss at any step gives a null
    // value, never an exception.
    const Case cases[] = {
        {Value(s), "", "", "secret", 11},
        {Value(s), "", "", "nothing", Value()},
        {Value(), "ReflTest", "ReflTest.Sample", "s_count", 7},
        {Value(), "NoModule", "ReflTest.Sample", "s_count", Value()},
        {Value(), "PModule", "ReflTest.Sample", "s_count", Value()},  // the class is not in that module
        {Value(), "ReflTest", "ReflTest.NoSuch", "s_count", Value()},
        {Value(), "ReflTest", "ReflTest.Sample", "nothing", Value()},
        {Value(), "ReflTest", "ReflTest.Sample", "value", Value()},  // an instance field needs an object
        {Value(), "PModule", "PModule.MConfig", "SCENE_FIRST", "GameLogin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PReflectCtr::GetFieldInfoValue(c.obj, c.module, c.cls, c.field), c.expected)
            << c.module << " " << c.cls << " " << c.field;
}

TEST_F(PReflectCtrTest, RemoveAllEventsStripsEveryHandlerInOrder) {
    auto s = std::make_shared<Sample>();
    Value obj(s);
    // The result tells whether a handler was removed, so an event with an empty list answers false
    // just as an unknown event does.
    EXPECT_FALSE(PReflectCtr::RemoveAllEvents<Sample>(obj, "OnChanged"));  // none to remove
    s->handlers = {Value("first"), Value("second")};
    EXPECT_FALSE(PReflectCtr::RemoveAllEvents<Sample>(obj, "NoSuchEvent"));
    // Declared on a type that has no such event: nothing can be removed.
    EXPECT_FALSE(PReflectCtr::RemoveAllEvents<Other>(obj, "OnChanged"));
    // The two failed attempts must leave the handlers untouched.
    EXPECT_EQ(s->handlers.size(), 2u);
    EXPECT_TRUE(PReflectCtr::RemoveAllEvents<Sample>(obj, "OnChanged"));
    EXPECT_TRUE(s->handlers.empty());
    // The remove callback ran once per handler, first to last; clearing the list directly would
    // have left this record empty.
    EXPECT_EQ(s->removed, (std::vector<std::string>{"first", "second"}));
    EXPECT_THROW(PReflectCtr::RemoveAllEvents<Sample>(Value(), "OnChanged"), std::invalid_argument);
}

// The forms that scripts call, through the registry.
struct ScriptForms : PReflectCtrTest {
    const TypeInfo* ctr = T("PModule.PReflectCtr");
    // Calls a registered static method as a script would: gathers the public overloads of that
    // name, picks the one that fits the arguments, and invokes it without a target.
    Value Call(const char* name, std::vector<Value> args) {
        auto ms = ctr->FindMethods(name, base::Bind::Static | base::Bind::Public);
        MethodPtr m = base::SelectOverload(ms, args);
        // A marker text instead of null, so that a test expecting a null answer cannot pass merely
        // because no overload fitted.
        if (!m) return Value("<no overload>");
        return m->Invoke({}, std::move(args));
    }
};

TEST_F(ScriptForms, TypesTravelAsTheirFullNames) {
    EXPECT_EQ(Call("FindType", {"ReflTest.Sample"}), Value("ReflTest.Sample"));
    EXPECT_EQ(Call("FindType", {"Node", true}), Value("engine.Node"));
    EXPECT_TRUE(Call("FindType", {"ReflTest.NoSuch"}).IsNull());
    // The definition and its arguments go in as names, and the constructed type comes back as its
    // full name too.
    EXPECT_EQ(Call("GetReflectGenericType", {"base.List<T>", Value(base::MakeList({"base.Int32"}))}),
              Value("base.List<base.Int32>"));
    // The placeholder is itself a registered class, which lets scripts name it like any other
    // type.
    EXPECT_EQ(PReflectCtr::FindType("PModule.PReflectCtr.T"), T("PModule.PReflectCtr.T"));
}

TEST_F(ScriptForms, MethodsByTypeNamesAndInvocation) {
    auto obj = std::make_shared<Sample>();
    auto args = base::MakeList({4, 5});
    EXPECT_EQ(Call("ReflectMethodInvoke",
                   {"ReflTest.Sample", "Add", Value(base::MakeList({"base.Int32", "base.Int32"})), Value(),
                    Value(obj), Value(args)}),
              Value(9));
    // By-reference arguments are written back into the script's list.
    auto bump = base::MakeList({1, 2});
    // The ampersand after the type name marks a by-reference parameter. The type argument and the
    // target are both null, since Bump is neither generic nor an instance method.
    Call("ReflectMethodInvoke",
         {"ReflTest.Sample", "Bump", Value(base::MakeList({"base.Int32&", "base.Int32"})), Value(), Value(),
          Value(bump)});
    // 1 + 2, seen through the script's own list and not through a returned value.
    EXPECT_EQ((*bump)[0], Value(3));

    // Type names in every shape: generic with the placeholder, nested arrays, the placeholder class.
    for (const char* listOfT : {"base.List<T>", "base.List<PModule.PReflectCtr.T>"}) {
        // The bare T and the placeholder's full name must lead to the same method. The type
        // argument is given as well, so the result is already closed over Texture.
        Value gen = Call("GetReflectMethod",
                         {"ReflTest.Sample", "Gen", Value(base::MakeList({listOfT})), "ReflTest.Texture"});
        ASSERT_TRUE(gen.IsFunction()) << listOfT;
        // Gen is static, yet the call still starts with a target slot, filled with null; the
        // one-element list follows and gives the 1.
        EXPECT_EQ(base::CallWith(gen.AsFunction(), Value(), Value(base::MakeList({1}))),
                  Value("ReflTest.Texture:1"));
    }
    EXPECT_TRUE(
        Call("GetMethodExt", {"ReflTest.Sample", "GenArr", Value(base::MakeList({"T[]"}))}).IsFunction());
    EXPECT_TRUE(Call("GetMethodExt", {"ReflTest.Sample", "Ints", Value(base::MakeList({"base.Int32[]"}))})
                    .IsFunction());
    EXPECT_TRUE(Call("GetMethodExt", {"ReflTest.Sample", "Pairs",
                                      Value(base::MakeList({"base.Dict<base.String, base.Int32>"}))})
                    .IsFunction());
    // A parameter type name that cannot be resolved means no match, so the answer is null and not
    // an error.
    EXPECT_TRUE(
        Call("GetMethodExt", {"ReflTest.Sample", "Ints", Value(base::MakeList({"No.Such[]"}))}).IsNull());
    // The same method is asked for with two sets of binding flags: 20 does not reveal Hidden, 124
    // does. The null parameter list counts as an empty one.
    EXPECT_TRUE(Call("GetMethodExt", {"ReflTest.Sample", "Hidden", 20, Value()}).IsNull());
    EXPECT_TRUE(Call("GetMethodExt", {"ReflTest.Sample", "Hidden", 124, Value()}).IsFunction());

    // A method a script holds can be closed, and the instance form takes its target first.
    Value load =
        Call("GetReflectMethod", {"ReflTest.Sample", "LoadRes", Value(base::MakeList({"base.String"}))});
    // The method value a script received goes back in as an argument, so it must still carry the
    // method it stands for and not be just a callable.
    Value closed = Call("MakeGenericMethodExt", {load, Value(base::MakeList({"ReflTest.Texture"}))});
    ASSERT_TRUE(closed.IsFunction());
    EXPECT_EQ(base::CallWith(closed.AsFunction(), Value(), "x"), Value("ReflTest.Texture:0"));
    Value add = Call("GetReflectMethod",
                     {"ReflTest.Sample", "Add", Value(base::MakeList({"base.Int32", "base.Int32"}))});
    // For an instance method the first argument is the target, so obj takes that slot and 20 and
    // 22 are the operands.
    EXPECT_EQ(base::CallWith(add.AsFunction(), Value(obj), 20, 22), Value(42));
    // A value that is no method at all is treated like the other failures of this call and gives
    // null.
    EXPECT_TRUE(
        Call("MakeGenericMethodExt", {"not a method", Value(base::MakeList({"ReflTest.Texture"}))}).IsNull());
}

TEST_F(ScriptForms, FieldValuesAndEvents) {
    EXPECT_EQ(Call("GetFieldInfoValue", {Value(), "ReflTest", "ReflTest.Sample", "s_count"}), Value(7));
    auto s = std::make_shared<Sample>();
    s->handlers = {Value("h")};
    // No declaring type is passed here, unlike the C++ form with its template argument; the object
    // alone is enough to find the event.
    EXPECT_EQ(Call("RemoveAllEvents", {Value(s), "OnChanged"}), Value(true));
    // The first call emptied the list, so nothing is left to remove.
    EXPECT_EQ(Call("RemoveAllEvents", {Value(s), "OnChanged"}), Value(false));
}

}  // namespace
