/*
 * Registers a handful of sample classes and one enum with the base type registry, then checks
 * lookup, overload choice, invocation, field access and callback conversion against them. The
 * Registry fixture triggers the registration from SetUp, and a once_flag keeps it to a single run
 * per process. A test usually goes from a name to a TypeInfo, from there to a method or field, and
 * then calls it with Value arguments. Registered types and the two global statics outlive a single
 * test, while Counter instances are created inside the tests that need them. Within a test,
 * expected numbers often depend on the calls before them.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "base/Bind.h"

namespace {

using base::Value;
namespace Bind = base::Bind;

// FlattenHierarchy is the part that brings statics of a base class into a lookup on a derived
// class.
constexpr unsigned kAll =
    Bind::Instance | Bind::Static | Bind::Public | Bind::NonPublic | Bind::FlattenHierarchy;
// Without FlattenHierarchy, statics inherited from a base stay out of the result; inherited
// instance members are still found.
constexpr unsigned kMembers = Bind::Instance | Bind::Static | Bind::Public | Bind::NonPublic;

// Supplies the member shapes the binder has to handle: const and non-const methods, reference
// parameters, overloaded statics, and a writable and a constant field.
class Counter : public base::Object {
public:
    int value = 0;
    // Being const, this field is registered as readable, but setting it through the registry
    // returns false.
    const int limit = 99;
    int Add(int n) { return value += n; }
    std::string Name(const std::string& prefix, bool upper) const {
        return upper ? prefix + "X" : prefix + "x";
    }
    // The result travels only through the reference, so a caller sees it only if the binder writes
    // the argument back into the caller's slot.
    void Bump(int& out) { out = ++value; }
    void Step(int& v, int by) { v += by; }
    int Get() const { return value; }
    void Set(int v) { value = v; }
    // The two overloads share a name, so taking the address of either needs a cast that fixes the
    // signature, as the registration does.
    static int Twice(int a) { return 2 * a; }
    static std::string Twice(const std::string& s) { return s + s; }
};

class Shape : public base::Object {
public:
    int sides = 0;
    // Registered with a trailing false, which makes it non-public: lookups with Bind::Public do
    // not find it.
    static inline int created = 0;
    virtual std::string Describe() const { return "shape"; }
    std::string Base() const { return "base"; }
};

class Square : public Shape {
public:
    // A plain Shape keeps 0 sides, so reading 4 through the inherited field proves that the object
    // really is a Square.
    Square() { sides = 4; }
    std::string Describe() const override { return "square"; }
};

// Must stay out of RegisterAll, since tests use it as the class for which the registry has no
// answer.
class Unregistered : public base::Object {};
// Only ever named in a signature.
class OnlyReferenced : public base::Object {};

// Two classes of one short name in different modules.
class TwinA : public base::Object {};
class TwinB : public base::Object {};

// Huge lies above the 32-bit maximum of 2147483647, so values of this enum may need a 64-bit
// integer in transit.
enum class Color : std::int64_t { Red = 1, Green = 2, Huge = 5000000000 };

// Bound by address, so a write through the registry changes this variable itself.
// FieldsAndProperties leaves it at 8 for the rest of the process.
int gStaticField = 3;
// Reached through getter and setter lambdas rather than by address. A test also leaves this one
// changed, so no later test may count on the initial text.
std::string gStaticProperty = "initial";

void RegisterAll() {
    static std::once_flag once;
    // SetUp runs before each test, yet the builders must add their members once: the tests count
    // overloads exactly, for example ten for Pick.
    std::call_once(once, [] {
        // The brace lists give defaults for the last parameters: {1} on Step fills by, not the
        // reference v, and {false} on Name fills upper. A lambda passed to Method takes the target
        // object as its first parameter, while one passed to Static has no target. Each Pick
        // overload returns a tag naming its own parameter types, which lets a test tell which one
        // ran.
        base::ClassBuilder<Counter>("Test.Counter", base::TypeKind::Record, "Test")
            .Method("Add", &Counter::Add, {1})
            .Method("Name", &Counter::Name, {false})
            .Method("Bump", &Counter::Bump)
            .Method("Step", &Counter::Step, {1})
            .Method("Lambda", [](Counter& c, double d) { return c.value + d; })
            .Static("Twice", static_cast<int (*)(int)>(&Counter::Twice))
            .Static("Twice", static_cast<std::string (*)(const std::string&)>(&Counter::Twice))
            .Static("Cb", [](std::function<int(int)> f) { return f ? f(20) : -1; })
            .Static("Pick", [](int) { return std::string("int"); })
            .Static("Pick", [](double) { return std::string("double"); })
            .Static("Pick", [](const std::string&) { return std::string("string"); })
            .Static("Pick", [](const std::string&, int) { return std::string("string,int"); }, {7})
            .Static("Pick", [](bool) { return std::string("bool"); })
            .Static("Pick", [](std::shared_ptr<Shape>) { return std::string("shape"); })
            .Static("Pick", [](base::ListPtr) { return std::string("list"); })
            .Static("Pick", [](base::DictPtr) { return std::string("dict"); })
            .Static("Pick", [](base::FunctionPtr) { return std::string("function"); })
            .Static("Pick", [](Color) { return std::string("color"); })
            .Static("Paint", [](Color c) { return static_cast<std::int64_t>(c); })
            .Field("value", &Counter::value)
            .Field("limit", &Counter::limit)
            .Property("Doubled", [](Counter& c) { return c.value * 2; })
            .Property("Current", &Counter::Get, &Counter::Set)
            .StaticField("Shared", &gStaticField)
            .StaticProperty(
                "Label", [] { return gStaticProperty; }, [](const std::string& s) { gStaticProperty = s; });

        // The derived class first: its base is only declared until it is registered.
        base::ClassBuilder<Square>("Test.Square", base::TypeKind::Record, "Test")
            .Base<Shape>()
            .Method("Describe", &Square::Describe);
        // Filled in by hand because the entry has to be non-public; it is then handed over through
        // Raw. Its invoke ignores both target and arguments.
        base::MethodInfo secret;
        secret.name = "Secret";
        secret.isPublic = false;
        secret.invoke = [](const Value&, std::span<Value>) { return Value("hidden"); };
        // Make returns a Square behind a Shape pointer, which later shows that Describe dispatches
        // virtually. The secret entry is moved from here, so it must not be used afterwards.
        base::ClassBuilder<Shape>("Test.Shape", base::TypeKind::Record, "Test")
            .Method("Describe", &Shape::Describe)
            .Method("Base", &Shape::Base)
            .Static("Make", [] { return std::shared_ptr<Shape>(std::make_shared<Square>()); })
            .Raw(std::move(secret))
            .Field("sides", &Shape::sides)
            .StaticField("created", &Shape::created, false);

        // The names and numbers are written out a second time, so a change to Color has to be
        // repeated in this list.
        base::RegisterEnum<Color>("Test.Color", {{"Red", 1}, {"Green", 2}, {"Huge", 5000000000}}, "Test");

        // Params names the parameters of the Static just before it. Both Twin classes register a
        // Relay with the same callback type but differently named parameters, so their signatures
        // can be compared apart from the names.
        base::ClassBuilder<TwinA>("TestA.Twin", base::TypeKind::Plain, "TestA")
            .Static("Take", [](std::shared_ptr<OnlyReferenced>) {})
            .Params({"ref"})
            .Static("Relay", [](std::function<void(int)>) {})
            .Params({"cb"});
        base::ClassBuilder<TwinB>("TestB.Twin", base::TypeKind::Plain, "TestB")
            .Static("Relay", [](std::function<void(int)>) {})
            .Params({"callback_with_a_long_name"});
    });
}

class Registry : public testing::Test {
protected:
    void SetUp() override { RegisterAll(); }
    base::TypeRegistry& reg = base::TypeRegistry::Instance();
    // Uses EXPECT because an ASSERT macro works only in a function returning void. A missing type
    // is therefore reported and null is still returned, which callers can check with their own
    // ASSERT.
    const base::TypeInfo* Type(const char* name) {
        const base::TypeInfo* t = reg.Find(name);
        EXPECT_NE(t, nullptr) << name;
        return t;
    }
    // Meant for names without overloads: Pick or Twice would fail the count. On a wrong count it
    // still returns the first match, or null when there is none.
    base::MethodPtr Only(const base::TypeInfo* t, const char* name, unsigned flags = kAll) {
        auto found = t->FindMethods(name, flags);
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? nullptr : found[0];
    }
};

TEST_F(Registry, FindsTypesByNameAndCppType) {
    const base::TypeInfo* counter = Type("Test.Counter");
    ASSERT_NE(counter, nullptr);
    // Find accepts the short name as long as one type bears it; FindByFullName insists on the
    // module prefix, hence the null two lines further on.
    EXPECT_EQ(reg.Find("Counter"), counter);
    EXPECT_EQ(reg.FindByFullName("Test.Counter"), counter);
    EXPECT_EQ(reg.FindByFullName("Counter"), nullptr);
    EXPECT_EQ(reg.Find<Counter>(), counter);
    EXPECT_EQ(counter->shortName, "Counter");
    EXPECT_EQ(counter->module, "Test");
    EXPECT_EQ(reg.Find<Unregistered>(), nullptr);
    EXPECT_EQ(std::make_shared<Unregistered>()->Type(), nullptr);

    auto sq = Type("Test.Square")->Create();
    ASSERT_TRUE(sq);
    // The object reports its own registered type, found without naming the C++ class here.
    EXPECT_EQ(sq->Type(), Type("Test.Square"));
    EXPECT_TRUE(sq->Type()->IsA(Type("Test.Shape")));
    EXPECT_FALSE(Type("Test.Shape")->IsA(Type("Test.Square")));

    auto types = reg.TypesOf("Test");
    // Gives the index of a type in the module's list. For a type that is not in it, std::find
    // returns end and the result equals types.size(), which is why comparing against the size
    // below tests for presence.
    auto pos = [&](const char* n) {
        return std::find(types.begin(), types.end(), reg.Find(n)) - types.begin();
    };
    // Counter was registered before Square, and the list keeps that order. Shape is checked only
    // for presence, not for its place.
    EXPECT_LT(pos("Test.Counter"), pos("Test.Square"));
    EXPECT_LT(pos("Test.Shape"), static_cast<long>(types.size()));
    auto modules = reg.Modules();
    EXPECT_NE(std::find(modules.begin(), modules.end(), "Test"), modules.end());
    EXPECT_EQ(modules.front(), "base");
}

TEST_F(Registry, ShortNamesFindOnlyUniqueTypes) {
    const base::TypeInfo* a = Type("TestA.Twin");
    const base::TypeInfo* b = Type("TestB.Twin");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->shortName, "Twin");
    // Two types answer to Twin, so the short name is ambiguous and gives null instead of either
    // one.
    EXPECT_EQ(reg.Find("Twin"), nullptr);
    // Names read from a longer text, as a caller slicing a path passes them.
    const std::string text = "TestB.Twin.Relay";
    // The first ten characters are TestB.Twin. The view has no terminator at its end, so the
    // lookup has to respect the length and not read on into .Relay.
    EXPECT_EQ(reg.Find(std::string_view(text).substr(0, 10)), b);
    EXPECT_EQ(reg.FindByFullName(std::string_view(text).substr(0, 10)), b);
    // The slices that follow are TestB.Twi, Twin, stB.Twi and an empty view. A prefix, an
    // ambiguous short name, a piece from the middle and nothing at all must each give null.
    EXPECT_EQ(reg.Find(std::string_view(text).substr(0, 9)), nullptr);
    EXPECT_EQ(reg.Find(std::string_view(text).substr(6, 4)), nullptr);
    EXPECT_EQ(reg.Find(std::string_view(text).substr(2, 7)), nullptr);
    EXPECT_EQ(reg.Find(std::string_view(text).substr(5, 0)), nullptr);

    // A class only named in a signature keeps its C++ name and stays unregistered.
    auto take = Only(a, "Take");
    ASSERT_NE(take, nullptr);
    // A parameter type always has a TypeInfo to point to, even for a class that was not
    // registered; the registered flag tells the two apart, and Find leaves such an entry out.
    const base::TypeInfo* ref = take->params[0].type.type;
    ASSERT_NE(ref, nullptr);
    EXPECT_FALSE(ref->registered);
    EXPECT_EQ(ref->fullName, typeid(OnlyReferenced).name());
    EXPECT_EQ(reg.Find<OnlyReferenced>(), nullptr);

    // Callbacks of one type describe the same signature wherever they appear.
    auto ra = Only(a, "Relay");
    auto rb = Only(b, "Relay");
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->params[0].name, "cb");
    EXPECT_EQ(rb->params[0].name, "callback_with_a_long_name");
    const auto& sa = ra->params[0].type.callback;
    const auto& sb = rb->params[0].type.callback;
    ASSERT_TRUE(sa && sb);
    // Compares the signatures by content, not by pointer.
    EXPECT_EQ(*sa, *sb);
    // A callback signature lists its parameter types first and the return type last, so void(int)
    // has two entries: base.Int32, then base.Void.
    ASSERT_EQ(sa->size(), 2u);
    EXPECT_EQ((*sa)[0].Name(), "base.Int32");
    EXPECT_EQ((*sa)[1].Name(), "base.Void");
}

TEST_F(Registry, InvokesWithDefaultsAndWritesReferencesBack) {
    const base::TypeInfo* t = Type("Test.Counter");
    // The calls below share this one object, whose value starts at 0. It goes to 5, then 6 with
    // the default step, then 7 through Bump, so the order of the calls matters.
    Value self(t->Create());

    auto add = Only(t, "Add");
    EXPECT_EQ(add->Invoke(self, {Value(5)}).AsInt(), 5);
    EXPECT_EQ(add->Invoke(self, std::vector<Value>{}).AsInt(), 6);  // default 1
    // The only parameter has a default, so no argument is required.
    EXPECT_EQ(add->RequiredCount(), 0u);

    auto name = Only(t, "Name");
    // With the flag missing, the default false gives the lower-case x. With the prefix missing as
    // well, null converts to empty text and only x remains.
    EXPECT_EQ(name->Invoke(self, {Value("p"), Value(true)}).AsString(), "pX");
    EXPECT_EQ(name->Invoke(self, {Value("p")}).AsString(), "px");
    EXPECT_EQ(name->Invoke(self, std::vector<Value>{}).AsString(), "x");  // a missing required one is null

    std::vector<Value> out{Value()};
    auto bump = Only(t, "Bump");
    EXPECT_TRUE(bump->params[0].type.byRef);
    // Passing a span hands over the caller's own storage, so the new value lands in out[0]. The
    // braced calls above build temporaries in which nothing could be read back.
    bump->Invoke(self, std::span<Value>(out));
    EXPECT_EQ(out[0].AsInt(), 7);

    // Write-back also reaches the caller's arguments when defaults fill the rest.
    std::vector<Value> step{Value(10)};
    // One argument for two parameters: by takes its default 1, so 10 becomes 11 in the caller's
    // slot.
    Only(t, "Step")->Invoke(self, std::span<Value>(step));
    EXPECT_EQ(step[0].AsInt(), 11);
    std::vector<Value> step2{Value(10), Value(5)};
    Only(t, "Step")->Invoke(self, std::span<Value>(step2));
    // Only the reference parameter changes, 10 + 5 = 15; by is taken by value and its slot keeps
    // 5.
    EXPECT_EQ(step2[0].AsInt(), 15);
    EXPECT_EQ(step2[1].AsInt(), 5);

    // The value is 7 after Bump, and Step worked on its own arguments only, so the sum is 7.5.
    EXPECT_EQ(Only(t, "Lambda")->Invoke(self, {Value(0.5)}).AsDouble(), 7.5);

    // Instance methods need a target of their class.
    EXPECT_TRUE(add->Invoke(Value(), {Value(1)}).IsNull());
    // An object of another class and a plain number are refused just like a null target: the call
    // yields null and the method does not run.
    EXPECT_TRUE(add->Invoke(Value(std::make_shared<Unregistered>()), {Value(1)}).IsNull());
    EXPECT_TRUE(add->Invoke(Value(5), {Value(1)}).IsNull());
}

TEST_F(Registry, SelectsOverloadsByArgumentShape) {
    const base::TypeInfo* t = Type("Test.Counter");
    auto picks = t->FindMethods("Pick", kAll);
    ASSERT_EQ(picks.size(), 10u);
    auto square = std::make_shared<Square>();
    // The Color overload would also take an integer, as the enumeration test shows with a fit
    // score of 1, yet a plain 1 must go to the int form. No row expects color.
    const struct {
        std::vector<Value> args;
        const char* chosen;
    } cases[] = {
        {{1}, "int"},
        {{std::int64_t{1} << 40}, "double"},  // too wide for the 32-bit form
        {{1.5}, "double"},
        {{"s"}, "string"},  // fewer defaults win over ("string", int = 7)
        {{"s", 2}, "string,int"},
        {{true}, "bool"},
        {{square}, "shape"},
        {{base::MakeList()}, "list"},
        {{base::MakeDict()}, "dict"},
        {{base::MakeFunction([](std::span<const Value>) {})}, "function"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        base::MethodPtr m = base::SelectOverload(picks, c.args);
        ASSERT_TRUE(m);
        // Invoke wants a mutable span because it may write references back, while the table is
        // const, so the arguments are copied first.
        std::vector<Value> args = c.args;
        EXPECT_EQ(m->Invoke(Value(), std::span<Value>(args)).AsString(), c.chosen);
    }
    // Three arguments are more than any Pick takes, an Unregistered object is not a Shape, and no
    // overload accepts bytes. With no fitting candidate, the selection returns null.
    const std::vector<Value> none[] = {{1, 2, 3}, {std::make_shared<Unregistered>()}, {base::MakeBytes()}};
    for (const auto& args : none) EXPECT_EQ(base::SelectOverload(picks, args), nullptr);

    auto twice = t->FindMethods("Twice", kAll);
    ASSERT_EQ(twice.size(), 2u);
    Value ab[] = {Value("ab")};
    // Selection and invocation are separate steps: the chosen method is called with arguments
    // passed anew, and as a static it gets a null target.
    EXPECT_EQ(base::SelectOverload(twice, ab)->Invoke(Value(), {Value("ab")}).AsString(), "abab");
    Value four[] = {Value(4)};
    EXPECT_EQ(base::SelectOverload(twice, four)->Invoke(Value(), {Value(4)}).AsInt(), 8);

    // A call without arguments picks a method whose parameters all have defaults.
    auto add = t->FindMethods("Add", kAll);
    ASSERT_EQ(add.size(), 1u);
    // The selection returns the very entry from the candidate list, so the pointers can be
    // compared.
    EXPECT_EQ(base::SelectOverload(add, std::span<const Value>()), add[0]);
}

TEST_F(Registry, FieldsAndProperties) {
    const base::TypeInfo* t = Type("Test.Counter");
    // obj and self refer to the same Counter, so a write through the registry can be checked
    // directly on obj->value.
    auto obj = std::static_pointer_cast<Counter>(t->Create());
    Value self(obj);

    const base::FieldInfo* value = t->FindField("value", kMembers);
    ASSERT_NE(value, nullptr);
    EXPECT_FALSE(value->isProperty);
    EXPECT_TRUE(value->Set(self, 10));
    EXPECT_EQ(obj->value, 10);
    EXPECT_EQ(value->Get(self).AsInt(), 10);
    // An instance field read without a target gives null.
    EXPECT_TRUE(value->Get(Value()).IsNull());

    const base::FieldInfo* limit = t->FindField("limit", kMembers);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->Get(self).AsInt(), 99);
    EXPECT_FALSE(limit->Set(self, 1));

    const base::FieldInfo* doubled = t->FindField("Doubled", kMembers);
    ASSERT_NE(doubled, nullptr);
    EXPECT_TRUE(doubled->isProperty);
    // Computed from the value 10 set above. The property has no setter, so Set returns false and
    // changes nothing.
    EXPECT_EQ(doubled->Get(self).AsInt(), 20);
    EXPECT_FALSE(doubled->Set(self, 1));

    const base::FieldInfo* current = t->FindField("Current", kMembers);
    ASSERT_NE(current, nullptr);
    // The setter method writes the same member as the value field, so both views agree on 33.
    EXPECT_TRUE(current->Set(self, 33));
    EXPECT_EQ(obj->value, 33);
    EXPECT_EQ(current->Get(self).AsInt(), 33);

    const base::FieldInfo* shared = t->FindField("Shared", Bind::Static | Bind::Public);
    ASSERT_NE(shared, nullptr);
    // A static field is not found when only instance members are asked for.
    EXPECT_EQ(t->FindField("Shared", Bind::Instance | Bind::Public), nullptr);
    // Static members need no object, so a null target is enough both to set and to get.
    EXPECT_TRUE(shared->Set(Value(), 8));
    EXPECT_EQ(gStaticField, 8);
    EXPECT_EQ(shared->Get(Value()).AsInt(), 8);

    const base::FieldInfo* label = t->FindField("Label", Bind::Static | Bind::Public);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->Set(Value(), "changed"));
    EXPECT_EQ(gStaticProperty, "changed");
    EXPECT_EQ(label->Get(Value()).AsString(), "changed");

    EXPECT_EQ(t->FindField("nothing", kAll), nullptr);
}

TEST_F(Registry, MemberLookupFollowsBindingFlags) {
    const base::TypeInfo* square = Type("Test.Square");
    const base::TypeInfo* shape = Type("Test.Shape");
    // The rows are looked up on Square, while Base, Make and Secret are registered only on its
    // base Shape. A lookup needs at least one visibility flag and one of Static or Instance, or
    // nothing matches.
    const struct {
        const char* name;
        unsigned flags;
        std::size_t count;
    } cases[] = {
        {"Describe", Bind::Instance | Bind::Public, 1},  // the override hides the base method
        {"Describe", Bind::Static | Bind::Public, 0},
        {"Describe", Bind::Instance, 0},             // no visibility asked for
        {"Describe", Bind::Public, 0},               // neither static nor instance
        {"Base", Bind::Instance | Bind::Public, 1},  // inherited instance members are always seen
        {"Make", Bind::Static | Bind::Public, 0},    // inherited statics only when flattened
        {"Make", Bind::Static | Bind::Public | Bind::FlattenHierarchy, 1},
        {"Secret", Bind::Instance | Bind::Public, 0},
        {"Secret", Bind::Instance | Bind::NonPublic, 1},
        {"Missing", kAll, 0},
    };
    for (const auto& c : cases) {
        // Several rows share a name, so the trace adds the flags as a number to tell them apart.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.flags));
        EXPECT_EQ(square->FindMethods(c.name, c.flags).size(), c.count);
    }
    // Both classes register Describe; the one found must belong to the derived class.
    EXPECT_EQ(Only(square, "Describe")->owner, square);
    EXPECT_EQ(Only(shape, "Make", Bind::Static | Bind::Public)->owner, shape);

    // The static type of the result is Shape, but the object inside is a Square. Describe as
    // registered on Shape therefore answers square, and Base found through Square accepts it as a
    // target.
    auto made = Only(shape, "Make", Bind::Static | Bind::Public)->Invoke(Value(), std::vector<Value>{});
    ASSERT_TRUE(made.IsObject());
    EXPECT_EQ(Only(shape, "Describe")->Invoke(made, std::vector<Value>{}).AsString(), "square");  // virtual
    EXPECT_EQ(Only(square, "Base")->Invoke(made, std::vector<Value>{}).AsString(), "base");

    EXPECT_NE(square->FindField("sides", Bind::Instance | Bind::Public), nullptr);
    EXPECT_EQ(square->FindField("sides", Bind::Instance | Bind::Public)->Get(made).AsInt(), 4);
    // The field is non-public, so it needs NonPublic on Shape itself. From Square it needs
    // FlattenHierarchy too, because it is an inherited static.
    EXPECT_EQ(shape->FindField("created", Bind::Static | Bind::Public), nullptr);
    EXPECT_NE(shape->FindField("created", Bind::Static | Bind::NonPublic), nullptr);
    EXPECT_EQ(square->FindField("created", Bind::Static | Bind::NonPublic), nullptr);
    EXPECT_NE(square->FindField("created", Bind::Static | Bind::NonPublic | Bind::FlattenHierarchy), nullptr);
}

TEST_F(Registry, FunctionsConvertBothWays) {
    // C++ to a function value
    Value product = base::ToValue(std::function<int(int, int)>([](int a, int b) { return a * b; }));
    ASSERT_TRUE(product.IsFunction());
    EXPECT_EQ(base::CallWith(product.AsFunction(), 6, 7).AsInt(), 42);
    // The missing second factor arrives as null and converts to 0, so the product is 0.
    EXPECT_EQ(base::CallWith(product.AsFunction(), 6).AsInt(), 0);  // a missing argument is null
    // An empty std::function becomes a null value, not a function value that fails when called.
    EXPECT_TRUE(base::ToValue(std::function<void()>()).IsNull());

    // A function value to C++
    std::vector<std::string> seen;
    // The wrapper turns each C++ argument into a Value before calling. The lambda holds seen by
    // reference, so log may only be called while seen exists.
    auto log = base::FromValue<std::function<void(std::string, int)>>(Value(base::MakeFunction(
        [&](std::span<const Value> a) { seen.push_back(a[0].AsString() + std::to_string(a[1].AsInt())); })));
    ASSERT_TRUE(log);
    log("n", 1);
    log("m", 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"n1", "m2"}));
    auto upper = base::FromValue<std::function<std::string(std::string)>>(
        Value(base::MakeFunction([](std::span<const Value> a) { return a[0].AsString() + "!"; })));
    EXPECT_EQ(upper("hey"), "hey!");
    // The reverse of the empty case above: null converts to an empty std::function, which the
    // caller can test before calling.
    EXPECT_FALSE(base::FromValue<std::function<int()>>(Value()));

    // A function whose script state is gone answers with the default result.
    struct Closed : base::Callable {
        // Returns 99 so that a call getting this far would show. The wrapper is expected to ask
        // IsCallable first and give 0, the default int.
        Value Invoke(std::span<const Value>) override { return 99; }
        bool IsCallable() const override { return false; }
    };
    auto closed = base::FromValue<std::function<int()>>(Value(base::FunctionPtr(std::make_shared<Closed>())));
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed(), 0);

    // Methods taking callbacks
    const base::TypeInfo* t = Type("Test.Counter");
    auto cb = base::MakeFunction([](std::span<const Value> args) { return args[0].AsInt() + 1; });
    // Cb calls its function with 20, so adding one gives 21. Null arrives as an empty
    // std::function, for which Cb returns -1.
    EXPECT_EQ(Only(t, "Cb")->Invoke(Value(), {Value(cb)}).AsInt(), 21);
    EXPECT_EQ(Only(t, "Cb")->Invoke(Value(), {Value()}).AsInt(), -1);
}

TEST_F(Registry, Enumerations) {
    const base::TypeInfo* color = Type("Test.Color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->kind, base::TypeKind::Enum);
    EXPECT_EQ(reg.Find<Color>(), color);
    std::int64_t v = 0;
    EXPECT_TRUE(color->EnumValue("Green", v));
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(color->EnumValue("Blue", v));
    // EnumName returns a pointer that is null for a number without a name, such as 3, so it is
    // checked before it is dereferenced.
    ASSERT_NE(color->EnumName(5000000000), nullptr);
    EXPECT_EQ(*color->EnumName(5000000000), "Huge");
    EXPECT_EQ(color->EnumName(3), nullptr);

    // Small enumerators travel as 32-bit integers, large ones as 64-bit.
    EXPECT_TRUE(base::ToValue(Color::Green).IsInt());
    EXPECT_TRUE(base::ToValue(Color::Huge).IsInt64());
    // The conversion back accepts a 32-bit integer although Color is based on a 64-bit type.
    EXPECT_EQ(base::FromValue<Color>(Value(2)), Color::Green);

    auto paint = Only(Type("Test.Counter"), "Paint");
    EXPECT_EQ(paint->params[0].type.type, color);
    // An integer fits an enum parameter, but a string scores 0 even when it spells an enumerator's
    // name.
    EXPECT_EQ(base::FitScore(paint->params[0].type, Value(2)), 1);
    EXPECT_EQ(base::FitScore(paint->params[0].type, Value("Green")), 0);
    // Above the 32-bit range, so the number has to pass through argument and result in 64 bits
    // without being cut.
    EXPECT_EQ(paint->Invoke(Value(), {Value(std::int64_t{5000000000})}).AsInt64(), 5000000000);
}

}  // namespace
