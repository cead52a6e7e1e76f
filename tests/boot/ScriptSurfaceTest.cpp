/*
 * Reaches registered types by full name, as scripts do, passing arguments and results as boxed
 * values. Call joins the steps that a script call takes: find the type, pick an overload that
 * suits the arguments, invoke it. The tests use it together with direct field access, and a list
 * in a text file says which names must exist. Registry, singletons and logger are process-wide, so
 * the fixture restarts the singletons before and after each test and resets the logger at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/TypeRegistry.h"
#include "boot/Boot.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "support/World.h"

namespace {

using base::Value;

const base::TypeInfo* Type(const std::string& name) {
    return base::TypeRegistry::Instance().FindByFullName(name);
}

// Calls a registered method the way scripts do: by name, overloads chosen by the arguments.
Value Call(const std::string& type, const std::string& name, std::vector<Value> args, Value self = {}) {
    const base::TypeInfo* t = Type(type);
    if (!t) ADD_FAILURE() << "no type " << type;
    // ADD_FAILURE marks the test as failed but lets it run on, so an empty value is returned here
    // instead of using the null type.
    if (!t) return {};
    // The same args pick the overload and are then handed to it as a mutable span. They are this
    // function's own copy, so the caller's list stays as it was.
    auto m = base::SelectOverload(t->FindMethods(name, base::Bind::Static | base::Bind::Instance |
                                                           base::Bind::Public | base::Bind::FlattenHierarchy),
                                  args);
    if (!m) ADD_FAILURE() << "no overload of " << type << "." << name;
    return m ? m->Invoke(self, std::span<Value>(args)) : Value();
}

// Tries methods, fields, events and enum values in turn, non-public and inherited ones included,
// because a line of the list does not say which sort of member it names. The type must not be
// null.
bool HasMember(const base::TypeInfo* t, const std::string& member) {
    const unsigned all = base::Bind::Static | base::Bind::Instance | base::Bind::Public |
                         base::Bind::NonPublic | base::Bind::FlattenHierarchy;
    // EnumValue needs somewhere to write the number; only its yes or no counts here.
    std::int64_t ignored = 0;
    return !t->FindMethods(member, all).empty() || t->FindField(member, all) || t->FindEvent(member) ||
           t->EnumValue(member, ignored);
}

// The world and the console capture are members, so they exist before the constructor body runs
// and are still there while the destructor body restarts the singletons.
struct ScriptSurface : ::testing::Test {
    test::World w;
    test::ConsoleCapture console;
    ScriptSurface() {
        PModule::RegisterAllTypes();
        PModule::PSltCtr::RunOnStart();
    }
    ~ScriptSurface() override {
        PModule::PSltCtr::RunOnStart();
        // The logger's level is a static that LoggerAndItsLevel raises, and it would outlive the
        // fixture.
        PModule::PDebug::Reset();
    }
};

// Walks all modules rather than a fixed list, so a newly registered method is covered without a
// change here. The message counts parameters from 1.
TEST_F(ScriptSurface, EveryMethodWithParametersNamesThem) {
    auto& reg = base::TypeRegistry::Instance();
    for (const std::string& module : reg.Modules())
        for (const base::TypeInfo* t : reg.TypesOf(module))
            for (const base::MethodPtr& m : t->methods)
                for (std::size_t i = 0; i < m->params.size(); ++i)
                    EXPECT_FALSE(m->params[i].name.empty())
                        << t->fullName << "." << m->name << " parameter " << i + 1;
}

// The names the scripts are promised, one "Type" or "Type.Member" a line; later layers append.
TEST_F(ScriptSurface, EveryPromisedNameIsRegistered) {
    // Without the variable the list is looked up relative to the current directory, which then has
    // to be the source root.
    const char* root = std::getenv("PM_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/tests/fixtures/boot/script-names.txt");
    ASSERT_TRUE(in) << "the list of script-facing names is missing";
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # are not counted as checked.
        if (line.empty() || line[0] == '#') continue;
        ++checked;
        // The type is the longest registered prefix; the rest is the member.
        const base::TypeInfo* t = Type(line);
        std::string member;
        // Cuts one part off the end until a type matches. "PModule.PReflectCtr.MemberRef.SetValue"
        // is no type as a whole; cut at its last dot it gives the type
        // "PModule.PReflectCtr.MemberRef" and the member "SetValue". Starting with the shortest
        // prefix would stop at PReflectCtr and leave "MemberRef.SetValue" as the member.
        for (std::size_t dot = line.rfind('.'); !t && dot != std::string::npos;
             dot = line.rfind('.', dot - 1)) {
            t = Type(line.substr(0, dot));
            if (t) member = line.substr(dot + 1);
            // With the dot at position 0, dot - 1 would wrap round to npos, the search would start
            // again from the end of the line, and the loop would not finish.
            if (dot == 0) break;
        }
        if (!t) {
            ADD_FAILURE() << "no registered type for " << line;
            continue;
        }
        if (!member.empty()) {
            EXPECT_TRUE(HasMember(t, member)) << line;
        }
    }
    // A list holding nothing but comments would otherwise pass.
    EXPECT_GT(checked, 0);
}

TEST_F(ScriptSurface, LoggerAndItsLevel) {
    // The values for {0} and {1} travel as one list in the second argument, not as separate
    // arguments.
    EXPECT_EQ(Call("PDebuger.PDebug", "Log", {"a {0} {1}", base::MakeList({1, "x"})}), Value());
    EXPECT_NE(console.Text().find("a 1 x"), std::string::npos);
    const base::FieldInfo* level =
        Type("PDebuger.PDebug")->FindField("debugLevel", base::Bind::Static | base::Bind::Public);
    ASSERT_NE(level, nullptr);
    std::int64_t error = 0;
    ASSERT_TRUE(Type("PDebuger.DebugLevel")->EnumValue("Error", error));
    // Raises the threshold through the registered field: "hidden" is then dropped and "shown" gets
    // through, which leaves exactly one line.
    level->Set(Value(), Value(error));
    console.Clear();
    Call("PDebuger.PDebug", "Log", {"hidden"});
    Call("PDebuger.PDebug", "LogError", {"shown"});
    EXPECT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(level->Get(Value()), Value(1));
}

TEST_F(ScriptSurface, IdCountersAndSingletonsMadeByName) {
    const base::TypeInfo* ids = Type("PModule.PAutoId");
    ASSERT_NE(ids, nullptr);
    Value counter(ids->Create());
    Call("PModule.PAutoId", "Reset", {1, 3}, counter);
    const base::FieldInfo* next = ids->FindField("AutoId", base::Bind::Instance | base::Bind::Public);
    std::vector<std::int64_t> got;
    // Reading AutoId has a side effect: each Get hands out the next number. After Reset with 1 and
    // 3 the reads give 1, 2, 3 and wrap to 1, 2, so an extra read anywhere would shift the
    // results.
    for (int i = 0; i < 5; ++i) got.push_back(next->Get(counter).AsInt64());
    EXPECT_EQ(got, (std::vector<std::int64_t>{1, 2, 3, 1, 2}));
    Call("PModule.PAutoId", "Reset", {}, counter);
    EXPECT_EQ(next->Get(counter).AsInt64(), 1);

    // The two CreateNew methods serve different kinds of singleton. PSlt makes plain objects;
    // PSltMono makes components, each on a node named "singleton_" plus the full type name. Asking
    // PSlt for a component singleton yields null rather than an error.
    Value plain = Call("PModule.PSlt", "CreateNew", {"PModule.PCacheDataCtr"});
    EXPECT_TRUE(plain.IsObject());
    EXPECT_EQ(plain.AsObject()->Type(), Type("PModule.PCacheDataCtr"));
    Value mono = Call("PModule.PSltMono", "CreateNew", {"PModule.PMTDispatcher"});
    ASSERT_TRUE(mono.IsObject());
    auto c = mono.As<engine::Component>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetNode()->GetName(), "singleton_PModule.PMTDispatcher");
    EXPECT_TRUE(Call("PModule.PSlt", "CreateNew", {"PModule.PMTDispatcher"}).IsNull());  // not a plain one
}

TEST_F(ScriptSurface, MembersFoundByNameReadAndWrite) {
    Value rec(Type("PModule.MTCData")->Create());
    Value field = Call("PModule.PReflectCtr", "GetFieldInfo", {rec, "totalNum"});
    ASSERT_TRUE(field.IsObject());
    // The member found by name is itself an object: it is passed as self, and the record it acts
    // on is the first argument.
    Call("PModule.PReflectCtr.MemberRef", "SetValue", {rec, 7}, field);
    EXPECT_EQ(Call("PModule.PReflectCtr.MemberRef", "GetValue", {rec}, field), Value(7));
    Value prop = Call("PModule.PReflectCtr", "GetProperty", {rec, "versionOld"});
    ASSERT_TRUE(prop.IsObject());
    EXPECT_TRUE(Call("PModule.PReflectCtr", "GetProperty", {rec, "totalNum"}).IsNull());  // a field
    EXPECT_TRUE(Call("PModule.PReflectCtr", "GetFieldInfo", {rec, "missing"}).IsNull());
}

// The table form names its zone, so the result does not hang on the machine's. The form with four
// numbers takes hour, minute, second and a stamp that supplies the day: 86400 * 3 + 5 lies in day
// 3, its 5 seconds are dropped, and 08:30:00 is added to the start of that day.
TEST_F(ScriptSurface, DateFormsOfTheTimeStamps) {
    auto date = base::MakeDict({{"year", 2024},
                                {"month", 1},
                                {"day", 15},
                                {"hour", 10},
                                {"minute", 30},
                                {"second", 45},
                                {"millisecond", 123},
                                {"zone", "Utc"}});
    // Midnight of 2024-01-15 UTC is 1705276800; 10:30:45 adds 37845 seconds. The millisecond form
    // is that number times 1000, plus 123.
    EXPECT_EQ(Call("PModule.PTimeCtr", "GetTimeStampSec", {date}), Value(std::int64_t{1705314645}));
    EXPECT_EQ(Call("PModule.PTimeCtr", "GetTimeStampMSec", {date}), Value(std::int64_t{1705314645123}));
    // The other forms still take their numbers.
    EXPECT_EQ(Call("PModule.PTimeCtr", "GetTimeStampSec", {8, 30, 0, std::int64_t{86400 * 3 + 5}}),
              Value(std::int64_t{86400 * 3 + 8 * 3600 + 30 * 60}));
}

TEST_F(ScriptSurface, EndCallbacksOfUpdateItemsGivenAsTables) {
    std::vector<std::string> ends;
    // Records "id:flag", so the one list shows which callbacks ran, in what order, and whether
    // each was told of a normal end.
    auto cb = base::MakeFunction([&](std::span<const Value> a) {
        ends.push_back(std::to_string(a[0].AsInt64()) + ":" + std::to_string(a[1].AsInt64()));
    });
    Call("PModule.PNodeUpdateBdl", "RunCbEnd",
         {base::MakeDict({{"id", 4}, {"cbEnd", cb}, {"isNormalEnd", true}})});
    auto list = base::MakeList({base::MakeDict({{"id", 5}, {"cbEnd", cb}}), base::MakeDict({{"id", 6}}),
                                base::MakeDict({{"id", 7}, {"cbEnd", cb}, {"isNormalEnd", true}})});
    // The flag given for the whole list wins over the item's own: item 7 says true, yet its
    // callback gets 0 and its table is changed to false. Item 6 has no callback and is passed
    // over.
    Call("PModule.PNodeUpdateBdl", "DicRunCbEnd", {list, false});
    EXPECT_EQ(ends, (std::vector<std::string>{"4:1", "5:0", "7:0"}));
    EXPECT_EQ(list->at(2).AsDict()->Get("isNormalEnd"), Value(false));
}

TEST_F(ScriptSurface, RecordsRoundTripThroughTheBinaryForm) {
    Value rec(Type("PModule.MTCData")->Create());
    const unsigned inst = base::Bind::Instance | base::Bind::Public;
    Type("PModule.MTCData")->FindField("versionNew", inst)->Set(rec, Value("1.2.3"));
    // 2 to the power of 40 does not fit in 32 bits, so a size narrowed on the way would show.
    Type("PModule.MTCData")->FindField("totalSize", inst)->Set(rec, Value(std::int64_t{1} << 40));
    Value bytes = Call("PModule.PFileCtr", "BinarySerialize", {rec});
    ASSERT_TRUE(bytes.IsBytes());
    Value back = Call("PModule.PFileCtr", "BinaryDeserialize", {"PModule.MTCData", bytes});
    ASSERT_TRUE(back.IsObject());
    EXPECT_EQ(Type("PModule.MTCData")->FindField("versionNew", inst)->Get(back), Value("1.2.3"));
    EXPECT_EQ(Type("PModule.MTCData")->FindField("totalSize", inst)->Get(back), Value(std::int64_t{1} << 40));
    // A string that was never set has to come back as null, not as an empty text.
    EXPECT_TRUE(Type("PModule.MTCData")->FindField("versionOld", inst)->Get(back).IsNull());
    // Another type's name is the error of the form.
    EXPECT_ANY_THROW(Call("PModule.PFileCtr", "BinaryDeserialize", {"PModule.PCacheDataCtr", bytes}));
    EXPECT_NE(console.Text().find("Failed to deserialize. Reason: "), std::string::npos);
}

}  // namespace
