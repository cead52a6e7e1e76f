/*
 * Registers a small class, a subclass and an enumeration with the type binding, then drives them
 * from Lua to pin down how C++ types look to a script. The Binding fixture does the registration
 * before a test body starts. Scripts handed to Run assert inside Lua, while Eval, RunFails and the
 * captured console bring results, error texts and log output back for C++ to check. The registered
 * types and the static members of Gadget live as long as the process, so a test that changes one
 * leaves it changed for the tests after it.
 */
#include <gmock/gmock.h>

#include "base/Bind.h"
#include "core/PCoroutineCtr.h"
#include "engine/object/TypeBinding.h"
#include "lua/LuaTestSupport.h"

using luatest::LuaFixture;
using testing::HasSubstr;

namespace bindtest {

// The gap between 0 and 2 makes a value differ from a position in the list, so code that numbered
// the names by order would give Angry as 1 and fail.
enum class Mood { Calm = 0, Angry = 2 };

// A class of the tests' own, registered as "LuaTest.Gadget".
class Gadget : public base::Object {
public:
    // Added into the result of Add, so a call shows which object it reached: 1 + 2 gives 3 on a
    // new object and 6 when count is 3.
    int count = 0;
    std::string label;
    // Backs IsLive. Clearing it makes the object count as destroyed while its memory is still
    // held, which lets a test look at that state without freeing anything.
    bool live = true;
    // Handed to Lua by pointer through Shared, so script writes land in this very list. Keep swaps
    // in another list and leaves holders of the old one with the old one.
    base::ListPtr shared = base::MakeList({1, 2});
    std::vector<base::FunctionPtr> handlers;
    // One value for the whole process: a script that assigns it changes what later tests read.
    static inline std::string version = "1.0";
    static inline int made = 0;

    Gadget() { ++made; }
    bool IsLive() const override { return live; }

    int Add(int a, int b) { return a + b + count; }
    // The three overloads put the kind of their parameter into the result, so a test can tell from
    // the text which one the binding chose.
    std::string Describe(int v) { return "int " + std::to_string(v); }
    std::string Describe(const std::string& s) { return "string " + s; }
    std::string Describe(engine::Vector3 v) {
        // The cast drops the fraction so the text stays short: 1, 2 and 3 give "vector 6" and not
        // "vector 6.000000".
        return "vector " + std::to_string(static_cast<int>(v.x + v.y + v.z));
    }
    // Lua gets the return value first and then half and rest in parameter order. For 7 that is
    // false, 3, 4: integer division rounds 3.5 down and rest takes up the difference, so the two
    // still add up to total.
    bool Split(int total, int& half, int& rest) {
        half = total / 2;
        rest = total - half;
        return total % 2 == 0;
    }
    void Fire(int v) {
        // Works on a copy because a handler may add or remove handlers while it runs, which would
        // invalidate iterators into the member vector. A handler removed during the call is
        // therefore still called this time, and one added waits for the next Fire.
        auto copy = handlers;
        for (auto& h : copy) base::CallWith(h, v);
    }
};

// Has one method of its own and inherits the rest, so tests can tell own members from inherited
// ones and try a base object where a subclass is needed.
class Widget : public Gadget {
public:
    std::string Kind() const { return "widget"; }
};

// Runs for every test, since the fixture constructor calls it and gtest builds a new fixture per
// test. The static flag lets only the first call register.
void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    // The names and numbers are written out by hand and must be kept in step with the enumerators
    // of Mood.
    base::RegisterEnum<Mood>("LuaTest.Mood", {{"Calm", 0}, {"Angry", 2}}, "LuaTest");
    // Params names the parameters of the method just before it, and those names appear in argument
    // errors such as "(a: integer expected". The list after Add supplies defaults for trailing
    // parameters, here 10 for b. The casts on Describe pick one overload each, as the bare member
    // name would be ambiguous. Doubled is given a getter but no setter, which makes it read-only.
    base::ClassBuilder<Gadget>("LuaTest.Gadget", base::TypeKind::Plain, "LuaTest")
        .Base<base::Object>()
        .Field("count", &Gadget::count)
        .Property(
            "Label", [](Gadget& g) { return g.label; },
            [](Gadget& g, std::string s) { g.label = std::move(s); })
        .Property("Doubled", [](Gadget& g) { return g.count * 2; })
        .StaticField("version", &Gadget::version)
        .Method("Add", &Gadget::Add, {std::int32_t{10}})
        .Params({"a", "b"})
        .Method("Describe", static_cast<std::string (Gadget::*)(int)>(&Gadget::Describe))
        .Params({"value"})
        .Method("Describe", static_cast<std::string (Gadget::*)(const std::string&)>(&Gadget::Describe))
        .Params({"text"})
        .Method("Describe", static_cast<std::string (Gadget::*)(engine::Vector3)>(&Gadget::Describe))
        .Params({"point"})
        .Method("Split", &Gadget::Split)
        .Params({"total", "half", "rest"})
        .Method("Big", [](Gadget&, std::int64_t v) { return v * 2; })
        .Params({"v"})
        .Method("Echo", [](Gadget&, base::BytesPtr b) { return b; })
        .Params({"bytes"})
        .Method("Squares",
                [](Gadget&, int n) {
                    std::vector<int> out;
                    // Starts at 1, so n = 3 gives 1, 4, 9, and zero or a negative n gives an empty
                    // list.
                    for (int i = 1; i <= n; ++i) out.push_back(i * i);
                    return out;
                })
        .Params({"n"})
        .Method("Ages",
                [](Gadget&) {
                    return std::map<std::string, int>{{"ann", 31}, {"bo", 4}};
                })
        .Params({})
        .Method("Shared", [](Gadget& g) { return g.shared; })
        .Params({})
        .Method("Keep", [](Gadget& g, base::ListPtr l) { g.shared = std::move(l); })
        .Params({"list"})
        .Method("Throw", [](Gadget&) -> int { throw std::runtime_error("gadget broke"); })
        .Params({})
        .Method("CountOf", [](Gadget&, std::shared_ptr<Gadget> other) { return other ? other->count : -1; })
        .Params({"other"})
        .Method("Apply", [](Gadget&, std::function<int(int)> fn, int v) { return fn ? fn(v) : -1; })
        .Params({"fn", "v"})
        .Method("Fire", &Gadget::Fire)
        .Params({"v"})
        .Method("MoodOf", [](Gadget&, Mood m) { return static_cast<int>(m); })
        .Params({"mood"})
        .Method("Sum", [](Gadget&, engine::Vector3 v) { return v.x + v.y + v.z; })
        .Params({"point"})
        .Method("Tint", [](Gadget&, engine::Color c) { return c.a; })
        .Params({"colour"})
        .Method("Small", [](Gadget&, std::uint8_t v) { return static_cast<int>(v); })
        .Params({"v"})
        .Static("Twice", [](int v) { return v * 2; })
        .Params({"v"})
        .Event(base::EventInfo{"Changed", nullptr, base::Conv<base::FunctionPtr>::Type(),
                               [](const base::Value& self) {
                                   base::List l;
                                   // A self that is not a Gadget yields an empty list, and the add
                                   // and remove functions below ignore such a self in the same
                                   // way.
                                   if (auto g = self.As<Gadget>())
                                       for (auto& h : g->handlers) l.push_back(base::Value(h));
                                   return l;
                               },
                               [](const base::Value& self, const base::Value& h) {
                                   // Duplicates are kept: a handler added twice is called twice by
                                   // Fire.
                                   if (auto g = self.As<Gadget>()) g->handlers.push_back(h.AsFunction());
                               },
                               [](const base::Value& self, const base::Value& h) {
                                   // Erases every entry equal to the given handler. This relies on
                                   // one Lua function converting to equal function values in both
                                   // Add and Remove; otherwise nothing would match and the handler
                                   // would go on being called.
                                   if (auto g = self.As<Gadget>()) std::erase(g->handlers, h.AsFunction());
                               }});
    base::ClassBuilder<Widget>("LuaTest.Widget", base::TypeKind::Plain, "LuaTest")
        .Base<Gadget>()
        .Method("Kind", &Widget::Kind)
        .Params({});
}

}  // namespace bindtest

namespace {

// Registration happens in the constructor, so the types are known before the first script of a
// test runs.
struct Binding : LuaFixture {
    Binding() {
        bindtest::Register();
        PModule::RegisterSchedulerTypes();
    }
};

TEST_F(Binding, PairsOnAClassListsWhatIndexingItGives) {
    // The values collected by pairs are called from the seen table itself, which shows that they
    // are the real functions and not just names. A new Widget has count 0, hence 1 + 2 gives 3
    // through the inherited Add.
    Run(R"(
        local seen = {}
        for k, v in pairs(LuaTest.Widget) do seen[k] = v end
        -- Statics, instance methods (called with the object first, inherited ones too), fields.
        assert(seen.Twice == LuaTest.Widget.Twice and seen.Twice(2) == 4)
        assert(type(seen.Kind) == "function" and seen.Kind(LuaTest.Widget()) == "widget")
        assert(type(seen.Add) == "function" and seen.Add(LuaTest.Widget(), 1, 2) == 3)
        assert(seen.version ~= nil)
        -- A singleton's methods, the first thing a newcomer looks for.
        local crt = {}
        for k in pairs(PCoroutineCtr) do crt[k] = true end
        assert(crt.StartCRT and crt.Schedule and crt.StopCRT)
        -- Nested classes stay reachable.
        local ns = {}
        for k in pairs(PModule.PSys) do ns[k] = true end
        assert(ns.IpApiData and ns.Quit)
    )");
}

TEST_F(Binding, ClassesByFullAndShortNameWithStaticsConstructionAndEnums) {
    // The constructor table may name plain fields and properties alike: count is set directly and
    // Label through its setter. Doubled then reads 3 * 2 = 6.
    Run(R"(
        assert(LuaTest.Gadget == Gadget, "the short name is the same class table")
        assert(PModule.PLuaCtr == PLuaCtr and engine.Node ~= nil)
        assert(Gadget.Twice(21) == 42)
        assert(Gadget.version == "1.0")
        Gadget.version = "2.0"
        local g = Gadget({count = 3, Label = "made"})
        assert(g.count == 3 and g.Label == "made" and g.Doubled == 6)
        assert(LuaTest.Mood.Angry == 2 and LuaTest.Mood.Calm == 0)
        local names = {}
        for k, v in pairs(LuaTest.Mood) do names[#names + 1] = k .. "=" .. v end
        table.sort(names)
        assert(table.concat(names, ",") == "Angry=2,Calm=0")
        assert(g:MoodOf(LuaTest.Mood.Angry) == 2)
    )");
    // Reads the C++ static itself, so an assignment that only stored a value in the Lua class
    // table would fail here.
    EXPECT_EQ(bindtest::Gadget::version, "2.0");
    struct Case {
        const char* code;
        const char* error;
    } cases[] = {
        {"LuaTest.Mood.Calm = 5", "read-only"},    {"Gadget.nothing = 1", "no static field 'nothing'"},
        {"Gadget().Doubled = 1", "read-only"},     {"Gadget().nope = 1", "no field 'nope'"},
        {"Gadget({nope = 1})", "no field 'nope'"}, {"PLuaCtr()", "singleton: use PSltCtr.Slt(\"PLuaCtr\")"},
    };
    // The script is added to the failure text because all cases share this one expectation.
    for (const auto& c : cases) EXPECT_THAT(RunFails(c.code), HasSubstr(c.error)) << c.code;
}

// Class tables get their own metatables when a script first reaches them: whatever the first
// touch is, it gives what it gives in a state whose class tables are all complete.
TEST_F(Binding, AClassFirstReachedActsAsOneReachedBefore) {
    // Each entry is a function body that returns a value. Where an error is expected, pcall turns
    // it into its message so that it can be compared like any other result. Results are compared
    // between two separate Lua states, so an entry must not return text holding a memory address.
    const char* cases[] = {
        "return tostring(Gadget)",
        "return Gadget.version .. Gadget.Twice(2)",
        "return select(2, pcall(function() Gadget.nothing = 1 end))",
        "return Gadget({count = 2}).count",
        "return select(2, pcall(PLuaCtr))",
        "return tostring(getmetatable(LuaTest.Mood)) .. tostring(getmetatable(Gadget))",
        "return select(2, pcall(setmetatable, LuaTest.Widget, {}))",
        "local n = 0 for k in pairs(LuaTest.Widget) do n = n + 1 end return n",
        "return LuaTest.Mood.Angry",
        "return LuaTest.Mood.Nope == nil",
        "return select(2, pcall(function() LuaTest.Mood.Calm = 5 end))",
        "local t = {} for k, v in pairs(LuaTest.Mood) do t[v + 1] = k end return t[1] .. t[3]",
        "return setmetatable({}, {__index = Gadget}).Twice(3)",  // a table inheriting from a class
        // Argument checks name a class table by its class.
        "return select(2, pcall(base.Bytes, Gadget))",
        "return select(2, pcall(require('rapidjson').decode, Gadget))",
        "return select(2, pcall(require('rapidjson').load, LuaTest.Mood))",
        "return select(2, pcall(load, Gadget))",
        "return select(2, pcall(os.exit, Gadget))",
    };
    for (const char* code : cases) {
        // Wrapping the body in a function called on the spot makes one expression out of it, even
        // where it has locals and loops, and tostring gives both runs a comparable form.
        const std::string wrapped = "tostring((function() " + std::string(code) + " end)())";
        // Without a fresh state for every case, an earlier script would already have reached the
        // class and the first touch would go untested.
        env.reset();
        const std::string first = Eval(wrapped).AsString();
        env.reset();
        // The second run differs from the first only in this step, which completes the class
        // tables before the script starts.
        PModule::LuaProtected(
            *Env().Core(), [](lua_State* L) { PModule::LuaCore::Of(L)->binding->CompleteClasses(L); },
            nullptr);
        EXPECT_EQ(first, Eval(wrapped).AsString()) << code;
        // Two runs that both gave nil would agree, so equality alone would let a broken case pass.
        // This is also why the case for a missing enumeration name returns a comparison and not
        // the nil itself.
        EXPECT_NE(first, "nil") << code;
    }
}

TEST_F(Binding, RawReadsAndIterationSeeClassesNoScriptReachedYet) {
    // rawget and next bypass metatables, so the classes must be real entries of these tables
    // before anything has asked for them. The exact name list means that another type registered
    // under LuaTest has to be added here too.
    Run(R"(
        assert(rawget(_G, "Gadget") == rawget(LuaTest, "Gadget"))
        local names = {}
        for k, v in pairs(LuaTest) do
            assert(type(v) == "table")
            names[#names + 1] = k
        end
        table.sort(names)
        assert(table.concat(names, ",") == "Gadget,Mood,Widget", table.concat(names, ","))
        local k, v = next(LuaTest.Mood)
        assert(k == nil, "an enumeration's values are behind its metatable")
        -- A nested class is a plain entry of its owner's class table.
        assert(type(rawget(PModule.PSys, "IpApiData")) == "table")
        local found = false
        for name, cls in pairs(_G) do found = found or (name == "Widget" and cls == LuaTest.Widget) end
        assert(found)
    )");
}

TEST_F(Binding, AStrictGlobalsMetatableSetFirstLeavesEveryClassReachable) {
    // The script replaces the metatable of the globals before touching a class. Short names that
    // could only be found through an earlier metatable would now end in the "undeclared global"
    // error.
    Run(R"(
        setmetatable(_G, {
            __index = function(_, k) error("undeclared global " .. tostring(k), 2) end,
            __newindex = function(_, k) error("no new global " .. tostring(k), 2) end,
        })
        assert(Gadget.Twice(2) == 4 and LuaTest.Mood.Calm == 0 and tostring(PLuaCtr) == "class PModule.PLuaCtr")
    )");
    // These two show that the script's own metatable is still in force after the classes were
    // reached.
    EXPECT_THAT(RunFails("return Nope"), HasSubstr("undeclared global Nope"));
    EXPECT_THAT(RunFails("Nope = 1"), HasSubstr("no new global Nope"));
}

TEST_F(Binding, OverloadsDefaultsAndByReferenceParameters) {
    // With count at 1, Add(2) takes the default 10 for b and gives 2 + 10 + 1 = 13, while Add(2,
    // 3) gives 6.
    Run(R"(
        local g = Gadget({count = 1})
        assert(g:Add(2) == 13, "a trailing default")
        assert(g:Add(2, 3) == 6)
        assert(g:Add(2.0, 3) == 6, "a whole float is an integer")
        assert(g:Describe(7) == "int 7")
        assert(g:Describe("x") == "string x")
        assert(g:Describe({x = 1, y = 2, z = 3}) == "vector 6", "a table for a record")
        local even, half, rest = g:Split(7)
        assert(even == false and half == 3 and rest == 4, "by-reference parameters come back as results")
        assert(Gadget.Add(g, 1, 1) == 3, "an instance method through the class")
    )");
    // A method with one form names the offending parameter. An overloaded one has no single
    // parameter to blame, so its message lists the argument types it was given. The last case
    // shows a C++ exception arriving as a Lua error with the method name in front.
    struct Case {
        const char* code;
        const char* error;
    } cases[] = {
        {"Gadget():Add('x')", "bad argument #1 to 'Gadget.Add' (a: integer expected, got string)"},
        {"Gadget():Add(1.5)", "bad argument #1 to 'Gadget.Add' (a: integer expected, got number)"},
        {"Gadget():Add(1, 2, 3)", "no more than 2 arguments expected"},
        {"Gadget():Add()", "(a: integer expected, got no value)"},
        {"Gadget():Describe(true)", "no overload of 'Gadget.Describe' takes (boolean)"},
        {"Gadget.Add(PSltCtr, 1)", "calling 'Gadget.Add' on bad self"},
        {"Gadget():Throw()", "Gadget.Throw: gadget broke"},
    };
    for (const auto& c : cases) EXPECT_THAT(RunFails(c.code), HasSubstr(c.error)) << c.code;
}

// Plain arguments are read straight from the stack; every other form must come out as the
// general conversion gives it.
TEST_F(Binding, ArgumentsReadInPlaceAgreeWithTheGeneralConversion) {
    // Missing record members take the record's own defaults: zero for a vector, but 1 for a
    // colour's alpha. In the mixed case true counts as 1, the text "5" as 0 and z as 2, which
    // makes 3. Leaving the record out altogether is accepted as well, unlike a missing integer
    // without a default.
    Run(R"(
        local g = Gadget({count = 1})
        assert(g:Sum({x = 1, y = 2, z = 3}) == 6)
        assert(g:Sum({x = 1}) == 1, "members left out are zero")
        assert(g:Sum({1, 2, 4}) == 7, "a list in member order")
        assert(g:Sum({x = 1, y = 2, z = 3, w = 9}) == 6, "other keys are ignored")
        assert(g:Sum({x = true, y = "5", z = 2}) == 3, "a boolean counts as 1, text as nothing")
        assert(g:Sum({}) == 0 and g:Sum() == 0)
        assert(g:Tint({r = 1}) == 1 and g:Tint({a = 0.5}) == 0.5, "a colour's alpha defaults to 1")
        assert(g:Small(255) == 255 and g:Add(2.0, 3.0) == 6)
        assert(math.type(g:Big(3)) == "integer" and math.type(g:Sum({x = 1})) == "float")
        g.count = 2.0
        assert(g.count == 2 and math.type(g.count) == "integer", "a whole float is an integer")
        g.Label = 12
        assert(g.Label == "12", "a number for text")
        assert(Gadget.Twice(2.0) == 4)
    )");
    // Numbers out of range are refused and not wrapped: 256 and -1 lie just outside an unsigned
    // byte, and 2147483648 is one more than the largest 32-bit int. The message is the one used
    // for a wrong type, hence "got number".
    struct Case {
        const char* code;
        const char* error;
    } cases[] = {
        {"Gadget():Small(256)", "bad argument #1 to 'Gadget.Small' (v: integer expected, got number)"},
        {"Gadget():Small(-1)", "(v: integer expected, got number)"},
        {"Gadget():Add(2147483648, 1)", "(a: integer expected, got number)"},
        {"Gadget():Sum(5)", "bad argument #1 to 'Gadget.Sum' (point: table expected, got number)"},
        {"Gadget.Twice('x')", "bad argument #1 to 'Gadget.Twice' (v: integer expected, got string)"},
        {"Gadget().count = 'x'",
         "bad value for field 'count' of 'LuaTest.Gadget' (integer expected, got string)"},
        {"Gadget().count = 1.5", "(integer expected, got number)"},
    };
    for (const auto& c : cases) EXPECT_THAT(RunFails(c.code), HasSubstr(c.error)) << c.code;
}

TEST_F(Binding, IntegersReachTheNarrowestOverloadThatHoldsThem) {
    // A 64-bit value never goes to a 32-bit form.
    Run(R"(
        assert(SystemExt.ToBigEndian(0x0102030405060708) == 0x0807060504030201)
        assert(SystemExt.ToBigEndian(0x01020304) == 0x04030201)
        assert(SystemExt.FromBigEndian(SystemExt.ToBigEndian(0x0102030405060708)) == 0x0102030405060708)
    )");
}

TEST_F(Binding, ValuesCrossWithTheirShapes) {
    // 2^40 // 1 is still a float in Lua, so the first line also covers a whole float passed as
    // int64. Half of math.maxinteger rounds down to 2^62 - 1, which a double cannot hold exactly,
    // so a detour through floating point would spoil the result. On the shared list, writing index
    // 3 when there are two elements appends.
    Run(R"(
        local g = Gadget()
        assert(math.type(g:Big(2^40 // 1)) == "integer" and g:Big(2^40 // 1) == 2^41 // 1, "int64 as integers")
        assert(g:Big(math.maxinteger // 2) == math.maxinteger - 1)
        local bin = "a\0b\255"
        assert(g:Echo(bin) == bin, "bytes are binary-safe strings")
        local sq = g:Squares(3)
        assert(type(sq) == "table" and #sq == 3 and sq[3] == 9, "a typed list is a table copy")
        local ages = g:Ages()
        assert(type(ages) == "table" and ages.ann == 31 and ages.bo == 4)
        -- The shared list: one array, written through to C++.
        local s = g:Shared()
        assert(type(s) == "userdata" and s == g:Shared() and #s == 2 and s[1] == 1)
        s[1] = "one"; s[3] = 3
        local seen = {}
        for i, v in ipairs(s) do seen[i] = v end
        assert(#seen == 3 and seen[1] == "one")
        table.insert(s, 4)
        assert(#s == 4)
        g:Keep({10, 20})
        assert(g:Shared()[2] == 20, "a table given for a list is copied in")
    )");
    // Only the slot right after the end may be written to grow a list; index 9 of a two-element
    // list leaves a gap and is refused.
    EXPECT_THAT(RunFails("Gadget():Shared()[9] = 1"), HasSubstr("out of range"));
    // The table is copied into a list, so one that contains itself has to be detected, or the copy
    // would never end.
    EXPECT_THAT(RunFails("local t = {} t.self = t Gadget():Keep(t)"), HasSubstr("cyclic table"));
}

TEST_F(Binding, OneUserdataPerObjectAndDestroyedObjectsReadAsGone) {
    // Globals, so that GetPath can find the objects from C++ and the later scripts see the same
    // ones.
    Run("g = Gadget({count = 4}); other = Gadget({count = 9})");
    auto g = Env().GetPath("g").As<bindtest::Gadget>();
    auto other = Env().GetPath("other").As<bindtest::Gadget>();
    ASSERT_TRUE(g && other);
    Run(R"(
        local seen = {}
        seen[g] = true
        assert(seen[g] and rawequal(g, g), "one userdata per object")
        assert(g:CountOf(other) == 9)
        assert(IsLive(g) and not IsLive(nil))
    )");
    // The C++ pointer still holds the object, so what the script sees next comes from IsLive and
    // not from freed memory. Add(1, 1) would give 1 + 1 + 9 = 11 if its body ran; the 0 shows that
    // it did not.
    other->live = false;
    Run(R"(
        assert(not IsLive(other))
        assert(other.count == nil, "a destroyed object reads nil")
        assert(other:Add(1, 1) == 0, "its methods give their defaults")
        assert(g:CountOf(other) == -1, "C++ receives null")
        assert(tostring(other):find("destroyed"))
    )");
}

TEST_F(Binding, EngineObjectsOfUnregisteredClassesKeepTheirEngineMembersAndReadNilOnceDestroyed) {
    // Never registered with the binding, so a script can reach its objects only through members
    // known from the engine's base classes.
    struct Unlisted : engine::Component {};
    auto node = engine::Node::Create("crate");
    auto comp = node->AddComponent<Unlisted>();
    base::Value arg(std::static_pointer_cast<base::Object>(comp));
    // Keeps the component in a global, so the script still has it once the node is destroyed.
    Run("function take(c) held = c return c.node.name .. ':' .. tostring(c.enabled) end");
    base::Value r;
    ASSERT_TRUE(Env().CallPath("take", {&arg, 1}, &r));
    EXPECT_EQ(r.AsString(), "crate:true");
    // Destroys at once, with no frame step, so the next script already sees the component as gone.
    world.Engine().DestroyImmediate(node.get());
    Run("assert(not IsLive(held) and held.node == nil and held:IsActiveAndEnabled() == false)");
}

TEST_F(Binding, EventsTakeAndDropLuaHandlers) {
    // The function is kept in a variable because Remove needs the same function that was added; a
    // second literal with the same body would be a different one.
    Run(R"(
        g = Gadget()
        got = {}
        handler = function(v) got[#got + 1] = v end
        g.Changed:Add(handler)
        g:Fire(1)
        g.Changed:Remove(handler)
        g:Fire(2)
    )");
    // A failed removal would let the second Fire append 2 and make this count 2.
    EXPECT_EQ(Eval("#got").AsInt(), 1);
    EXPECT_EQ(Eval("got[1]").AsInt(), 1);
    EXPECT_THAT(RunFails("g.Changed:Add(5)"), HasSubstr("function expected, got number"));
}

TEST_F(Binding, LuaFunctionsBecomeCallbacksAndRoutines) {
    Run("assert(Gadget():Apply(function(v) return v + 1 end, 41) == 42)");
    // A function where a routine is expected runs as a coroutine driven by frames.
    Run(R"(
        steps = {}
        local crt = PSltCtr.Slt("PCoroutineCtr", true)
        crt:StartCRT(function()
            steps[#steps + 1] = "start"
            coroutine.yield()
            steps[#steps + 1] = "next frame"
            coroutine.yield(1.0)
            steps[#steps + 1] = "a second later"
        end)
    )");
    // StartCRT runs the function up to its first yield straight away, so one entry is there before
    // any frame has passed.
    EXPECT_EQ(Eval("#steps").AsInt(), 1);
    world.Step();
    EXPECT_EQ(Eval("steps[2]").AsString(), "next frame");
    // yield(1.0) waits a second of engine time. The checks need 30 steps to fall short of that and
    // 70 in total to reach it, so a change to the length of a step can break them.
    world.Steps(30);
    EXPECT_EQ(Eval("#steps").AsInt(), 2);
    world.Steps(40);
    EXPECT_EQ(Eval("steps[3]").AsString(), "a second later");

    // The error comes after a yield, so it is raised during a later frame when Run has already
    // returned. No caller is left to receive it, and it must show up in the log together with its
    // traceback.
    Run(R"(PSltCtr.Slt("PCoroutineCtr"):StartCRT(function() coroutine.yield() error("routine broke") end))");
    world.Step();
    EXPECT_TRUE(Logged("routine broke"));
    EXPECT_TRUE(Logged("stack traceback"));
}

TEST_F(Binding, SubclassesInheritMembersAndObjectsKeepTheirOwnClass) {
    // The fourth argument of find turns off patterns, as the dot in the class name would otherwise
    // match any character.
    Run(R"(
        local w = Widget({count = 2})
        assert(w:Kind() == "widget" and w:Add(1, 1) == 4 and w.count == 2)
        assert(tostring(w):find("LuaTest.Widget", 1, true))
        assert(Gadget.Add(w, 0, 0) == 2, "a base class method takes a subclass object")
    )");
    // The reverse direction fails: a Gadget is not a Widget, so it cannot be self for a method
    // that only Widget has.
    EXPECT_THAT(RunFails("Widget.Kind(Gadget())"), HasSubstr("bad self"));
}

TEST_F(Binding, ExplicitBytesTakeTheByteFormsOfOverloadedNames) {
    // The zero bytes in the data would cut it short if any step treated it as a C string, and
    // comparing the whole result after each round trip would show that.
    Run(R"(
        local data = "\0\1payload"
        -- A string takes the text form of a name; base.Bytes its byte-array form.
        local scrambled = PEncode.Encrypt(base.Bytes(data))
        assert(type(scrambled) == "string" and #scrambled == #data + 6)
        assert(PEncode.IsEncrypt(base.Bytes(scrambled)) and not PEncode.IsEncrypt(base.Bytes(data)))
        assert(PEncode.Decrypt(base.Bytes(scrambled)) == data)
        for _, codec in ipairs({GZipCompress, ZipCompress}) do
            local packed = codec.Compress(base.Bytes(data))
            assert(codec.Decompress(base.Bytes(packed)) == data)
        end
        local rec = MTCData()
        rec.totalNum = 3
        local bin = PFileCtr.BinarySerialize(rec)
        assert(PFileCtr.BinaryDeserialize("PModule.MTCData", base.Bytes(bin)).totalNum == 3)
        -- The value itself: its length, its bytes, equality by content; a string where one is
        -- expected.
        local b = base.Bytes("ab\0c")
        assert(#b == 4 and tostring(b) == "ab\0c" and b == base.Bytes(b) and b ~= base.Bytes("ab"))
        assert(PEncode.MD5Str(b) == PEncode.MD5Str("ab\0c") and Gadget():Echo(b) == "ab\0c")
    )");
    EXPECT_THAT(RunFails("base.Bytes({})"), HasSubstr("string expected"));
    // A text form given a long string takes it for a path; no message carries it whole.
    const std::string error = RunFails("PEncode.Decrypt(string.rep('x', 1 << 20))");
    EXPECT_THAT(error, HasSubstr("outside the folders scripts may read"));
    EXPECT_LT(error.size(), 2000u);
    // Empties the captured text so that the size check measures only what the next call writes.
    console.Clear();
    // Called directly from C++, the same input raises nothing: it returns null and reports to the
    // console, and that report must be shortened too.
    EXPECT_EQ(PModule::PEncode::Decrypt(std::string(1 << 20, 'x')), nullptr);
    EXPECT_THAT(console.Text(), HasSubstr("PEncode Decrypt FilePathError:"));
    EXPECT_LT(console.Text().size(), 2000u);
}

}  // namespace
