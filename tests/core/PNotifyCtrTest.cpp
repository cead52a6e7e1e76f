/*
 * Checks the notification bus: the ids and order keys it gives listeners, its uniqueness modes,
 * its removal results, and how a send behaves when listeners change the bus, throw, or answer
 * through the argument list. Listeners made by Record push their ids into one vector of the
 * fixture, so an expected vector states both who was called and in what order. The fixture takes
 * the singleton bus from PSltCtr, while tests in which a listener may drop the bus create one they
 * own. Literal ids such as 999 hold only because each test begins with a newly started bus.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/Bind.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "support/World.h"

namespace {

using PModule::NotifyKey;
using PModule::PNotifyCtr;
using PModule::PSltCtr;

// The lambdas from Record capture this fixture by pointer, so no send may reach them after it is
// destroyed.
struct PNotifyCtrTest : ::testing::Test {
    test::World w;
    std::shared_ptr<PNotifyCtr> bus;
    std::vector<std::uint32_t> calls;

    PNotifyCtrTest() {
        PModule::RegisterBusTimeUtilTypes();
        // Must run before the bus is fetched: a bus taken earlier would belong to the previous
        // start, and the ids expected below would no longer begin at 999.
        PSltCtr::RunOnStart();
        bus = PSltCtr::Slt<PNotifyCtr>();
    }
    // Listeners of the finished test still point at this fixture, so the singletons are started
    // anew before it goes away.
    ~PNotifyCtrTest() override { PSltCtr::RunOnStart(); }

    // A listener that records its id.
    PModule::NotifyCallback Record() {
        return [this](const std::string&, std::uint32_t id, const base::Args&) { calls.push_back(id); };
    }
};

TEST_F(PNotifyCtrTest, OrderKeysAreUnsignedAndZeroMeansTheId) {
    // Ids count up by one from 999 across all names, and AddNotify returns the id it assigned.
    EXPECT_EQ(bus->AddNotify("e", Record()), 999u);
    EXPECT_EQ(bus->AddNotify("e", Record()), 1000u);
    EXPECT_EQ(bus->AddNotify("e", Record(), 5), 1001u);
    // The largest key sorts last: keys compare as unsigned numbers.
    EXPECT_EQ(bus->AddNotify("e", Record(), 0xFFFFFFFFu), 1002u);
    EXPECT_EQ(bus->AddNotify("e", Record(), 10), 1003u);
    EXPECT_EQ(bus->AddNotify("e", Record(), 10), 1004u);
    bus->SendNotify("e");
    // Sorted by key: 5 (1001), then 10 twice (1003 and 1004, in the order they were added), then
    // the two zero keys, which count as 999 and 1000, and last 0xFFFFFFFF (1002). Read as a signed
    // number, that last key would be -1 and come first.
    EXPECT_EQ(calls, (std::vector<std::uint32_t>{1001, 1003, 1004, 999, 1000, 1002}));
}

TEST_F(PNotifyCtrTest, UniquenessModes) {
    ASSERT_EQ(bus->AddNotify("e", Record()), 999u);
    // Refused: no id is taken.
    EXPECT_EQ(bus->AddNotify("e", Record(), 0, 1), 0u);
    // Getting 1000 here proves that the refused call before it did not use up an id.
    EXPECT_EQ(bus->AddNotify("other", Record()), 1000u);
    // Mode 1 on a new name, and on a name whose list was emptied, registers.
    EXPECT_EQ(bus->AddNotify("new", Record(), 0, 1), 1001u);
    ASSERT_TRUE(bus->RemoveNotifyByName("new"));
    // The emptied list still exists under this name, so mode 1 has to look at the listeners in it
    // and not just at whether the name is known.
    EXPECT_EQ(bus->AddNotify("new", Record(), 0, 1), 1002u);

    // Replace: three listeners become one.
    const std::uint32_t a = bus->AddNotify("r", Record());
    const std::uint32_t b = bus->AddNotify("r", Record());
    const std::uint32_t c = bus->AddNotify("r", Record());
    // Mode 2 removes the listeners already under the name before adding the new one, which still
    // gets an id of its own.
    const std::uint32_t d = bus->AddNotify("r", Record(), 0, 2);
    for (std::uint32_t old : {a, b, c}) EXPECT_FALSE(bus->IsExistNotify(old));
    EXPECT_TRUE(bus->IsExistNotify(d));
    bus->SendNotify("r");
    // One entry shows that the replaced listeners are gone from the list that a send walks, not
    // only from the lookup by id.
    EXPECT_EQ(calls, (std::vector<std::uint32_t>{d}));

    // Any other mode admits every listener.
    calls.clear();
    // Mode 7 neither refuses nor replaces, so d stays and e is called after it.
    const std::uint32_t e = bus->AddNotify("r", Record(), 0, 7);
    bus->SendNotify("r");
    EXPECT_EQ(calls, (std::vector<std::uint32_t>{d, e}));
}

TEST_F(PNotifyCtrTest, RemovalResults) {
    const std::uint32_t id = bus->AddNotify("e", Record());
    EXPECT_TRUE(bus->IsExistNotify(id));
    EXPECT_TRUE(bus->RemoveNotify(id));
    // Removal reports whether something was removed, so the second call with the same id answers
    // false, as an id that was never given out does.
    EXPECT_FALSE(bus->RemoveNotify(id));
    EXPECT_FALSE(bus->IsExistNotify(id));
    EXPECT_FALSE(bus->RemoveNotify(12345));
    EXPECT_FALSE(bus->RemoveNotifyByName("nobody"));
    // An emptied name keeps its list, so removing it again still succeeds.
    EXPECT_TRUE(bus->RemoveNotifyByName("e"));
    EXPECT_TRUE(bus->RemoveNotifyByName("e"));
    bus->AddNotify("x", Record());
    bus->RemoveNotifyAll();
    // Unlike removal by name, RemoveNotifyAll forgets the names too, so x now counts as unknown.
    EXPECT_FALSE(bus->RemoveNotifyByName("x"));
    EXPECT_FALSE(bus->IsExistNotify(1001));
    // Sending to a forgotten or never used name is a quiet no-op.
    bus->SendNotify("x");
    bus->SendNotify("never registered");
    EXPECT_TRUE(calls.empty());
    // An empty callback registers nothing.
    EXPECT_EQ(bus->AddNotify("e", PModule::NotifyCallback{}), 0u);
    // A null script function is refused the same way as an empty C++ callback, with id 0.
    EXPECT_EQ(bus->AddNotify("e", base::FunctionPtr{}), 0u);
}

TEST_F(PNotifyCtrTest, ASendWalksASnapshotOfItsListeners) {
    // Both are captured by reference because the first listener is registered before the second
    // one has an id. It reads them only when a send runs, and by then second is set.
    std::uint32_t second = 0, added = 0;
    const std::uint32_t first =
        bus->AddNotify("e", [&](const std::string&, std::uint32_t id, const base::Args&) {
            calls.push_back(id);
            // Limits the changes to the first send; without this check each later send would add
            // one more listener.
            if (added == 0) {
                bus->RemoveNotify(second);
                added = bus->AddNotify("e", Record());
            }
        });
    second = bus->AddNotify("e", Record());
    const std::uint32_t third = bus->AddNotify("e", Record());
    bus->SendNotify("e");
    // The removed listener is skipped, the added one waits for the next send.
    EXPECT_EQ(calls, (std::vector<std::uint32_t>{first, third}));
    calls.clear();
    bus->SendNotify("e");
    // The ids are 999, 1001 and 1002: the new listener was added with key 0, so it sorts by its
    // own id, after the third.
    EXPECT_EQ(calls, (std::vector<std::uint32_t>{first, third, added}));
}

// The first listener removes everything, itself included, while two more are waiting. Removal by
// name stops the send after 1 call; RemoveNotifyAll lets the send finish the listeners it started
// with, giving 3 calls.
TEST_F(PNotifyCtrTest, RemovingByNameEndsTheSendButRemovingAllDoesNot) {
    struct Case {
        const char* what;
        bool byName;
        std::size_t expectedCalls;
    } cases[] = {{"by name", true, 1}, {"all", false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        // Both cases share one bus, so leftovers from the case before must go or they would add to
        // the count.
        bus->RemoveNotifyAll();
        bus->AddNotify("e", [&](const std::string&, std::uint32_t id, const base::Args&) {
            calls.push_back(id);
            if (c.byName)
                bus->RemoveNotifyByName("e");
            else
                bus->RemoveNotifyAll();
        });
        bus->AddNotify("e", Record());
        bus->AddNotify("e", Record());
        bus->SendNotify("e");
        EXPECT_EQ(calls.size(), c.expectedCalls);
    }
}

TEST_F(PNotifyCtrTest, ASendSurvivesTheBusBeingDroppedByAListener) {
    // A bus made directly has its own id counter, which is why 999 and 1000 are expected whatever
    // the singleton has given out.
    auto own = std::make_shared<PNotifyCtr>();
    own->AddNotify("e", [&](const std::string&, std::uint32_t id, const base::Args&) {
        calls.push_back(id);
        own->RemoveNotifyAll();
        own.reset();
    });
    own->AddNotify("e", Record());
    // The raw pointer owns nothing, so own.reset() inside the listener drops the test's only
    // reference while SendNotify is still running. The send has to keep the bus and its listeners
    // alive by itself until it has called the second one.
    PNotifyCtr* raw = own.get();
    raw->SendNotify("e");
    EXPECT_EQ(calls, (std::vector<std::uint32_t>{999, 1000}));
}

TEST_F(PNotifyCtrTest, ALoneListenerThatRemovesItselfOrTheBusFinishesItsCall) {
    // The running listener is the last one, so removing it could destroy the callback in the
    // middle of its own call. The three rounds do this by id, by name, and by dropping the whole
    // bus.
    for (int byWhat = 0; byWhat < 3; ++byWhat) {
        SCOPED_TRACE(byWhat);
        auto own = std::make_shared<PNotifyCtr>();
        // Shared with the listener by value, so the test can still read the result after the
        // listener has been destroyed.
        auto said = std::make_shared<std::vector<std::string>>();
        own->AddNotify("e",
                       [&own, said, byWhat](const std::string& name, std::uint32_t id, const base::Args&) {
                           if (byWhat == 0) own->RemoveNotify(id);
                           if (byWhat == 1) own->RemoveNotifyByName("e");
                           if (byWhat == 2) own.reset();
                           // The listener's own state and the name it was given outlive its removal.
                           said->push_back(name + std::to_string(id));
                       });
        PNotifyCtr* raw = own.get();
        raw->SendNotify("e");
        EXPECT_EQ(*said, (std::vector<std::string>{"e999"}));
        // In the third round own is null and raw may dangle, so the bus is used again only in the
        // first two.
        if (own) {
            raw->SendNotify("e");
            // Still 1: the second send found no listener to call.
            EXPECT_EQ(said->size(), 1u);
            EXPECT_EQ(own->ListenerCount(), 0u);
        }
    }
}

TEST_F(PNotifyCtrTest, SendsNestAndErrorsReachTheSender) {
    std::vector<std::string> order;
    bus->AddNotify("outer", [&](const std::string& name, std::uint32_t, const base::Args&) {
        order.push_back(name + "1");
        bus->SendNotify("inner");
    });
    bus->AddNotify("outer", [&](const std::string& name, std::uint32_t, const base::Args&) {
        order.push_back(name + "2");
    });
    bus->AddNotify("inner",
                   [&](const std::string& name, std::uint32_t, const base::Args&) { order.push_back(name); });
    bus->SendNotify("outer");
    // A nested send runs to its end inside the listener that started it, so inner comes before the
    // remaining outer listener.
    EXPECT_EQ(order, (std::vector<std::string>{"outer1", "inner", "outer2"}));

    bus->AddNotify(
        "boom", [](const std::string&, std::uint32_t, const base::Args&) { throw std::runtime_error("x"); });
    bus->AddNotify("boom", Record());
    EXPECT_THROW(bus->SendNotify("boom"), std::runtime_error);
    // The exception leaves SendNotify at once, so the second listener of boom is not called.
    EXPECT_TRUE(calls.empty());
    // The bus is intact afterwards.
    bus->AddNotify("after", Record());
    bus->SendNotify("after");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PNotifyCtrTest, ArgsArePassedThroughAndAnswersComeBack) {
    std::vector<bool> sawNull;
    bus->AddNotify("q", [&](const std::string&, std::uint32_t, const base::Args& args) {
        sawNull.push_back(args == nullptr);
        // The push goes to the sender's own list, so listeners can answer by appending to it. The
        // null check is needed because the first two sends bring no list.
        if (args) args->push_back(base::Value(42));
    });
    bus->AddNotify("q", [&](const std::string&, std::uint32_t, const base::Args& args) {
        sawNull.push_back(args == nullptr);
    });
    bus->SendNotify("q");
    bus->SendNotifyByArgs("q", nullptr);
    // Two sends to two listeners give four entries: SendNotify and an explicit null argument list
    // look the same to a listener.
    EXPECT_EQ(sawNull, (std::vector<bool>{true, true, true, true}));

    auto args = base::MakeArgs({"question"});
    bus->SendNotifyByArgs("q", args);
    // The question plus one answer; only the first listener appends.
    ASSERT_EQ(args->size(), 2u);
    EXPECT_EQ((*args)[1], base::Value(42));
}

TEST_F(PNotifyCtrTest, ScriptListenersGetNameIdAndTheListItself) {
    // The shape of "sys_appctr_c2lua": [key, result list, argument list]; the listener fills the
    // result list in place.
    std::vector<base::Value> seen;
    auto fn = base::MakeFunction([&](std::span<const base::Value> a) {
        seen.assign(a.begin(), a.end());
        // The list is reached through shared pointers, so writing to slot 0 of the nested result
        // list changes ret itself. The condition skips the send at the end of this test, which
        // passes null here.
        if (const base::ListPtr& args = a[2].AsList()) (*(*args)[1].AsList())[0] = base::Value("answer");
    });
    const std::uint32_t id = bus->AddNotify(NotifyKey::sys_appctr_c2lua, fn);
    auto ret = base::MakeList({base::Value()});
    auto args = base::MakeArgs({"key", ret, base::MakeList()});
    bus->SendNotifyByArgs(NotifyKey::sys_appctr_c2lua, args);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], base::Value("sys_appctr_c2lua"));
    EXPECT_EQ(seen[1], base::Value(id));
    // Compared with the sender's own pointer: the script gets that very list.
    EXPECT_EQ(seen[2].AsList(), args);
    EXPECT_EQ((*ret)[0], base::Value("answer"));

    // A send without arguments hands the script a null third argument.
    bus->SendNotify(NotifyKey::sys_appctr_c2lua);
    EXPECT_TRUE(seen[2].IsNull());
}

TEST_F(PNotifyCtrTest, TheBusIsSingletonOneAndARestartStartsAFreshOne) {
    EXPECT_EQ(bus->GetSltId(), 1u);
    // Looking the singleton up by its class name must give the same object as the typed lookup.
    EXPECT_EQ(PSltCtr::Slt("PNotifyCtr", false), bus);
    bus->AddNotify("e", Record());
    bus->AddNotify("e", Record());
    PSltCtr::RestartSltAll();
    // The fixture's pointer keeps the old bus object alive after the restart, but its listeners
    // have been cleared.
    EXPECT_FALSE(bus->IsExistNotify(999));
    auto fresh = PSltCtr::Slt<PNotifyCtr>();
    ASSERT_NE(fresh, bus);
    EXPECT_EQ(fresh->AddNotify("e", Record()), 999u);
    fresh->SendNotify("e");
    // One call, not three: the two listeners of the old bus were not carried over.
    EXPECT_EQ(calls, (std::vector<std::uint32_t>{999}));
}

TEST_F(PNotifyCtrTest, ScriptsReachTheBusThroughTheRegistry) {
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("PModule.PNotifyCtr");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, base::TypeKind::Singleton);
    EXPECT_EQ(t->base->fullName, "PModule.PSlt");
    const base::Value self(bus);
    int called = 0;
    // Only the name and the function are given; the order key and the mode are left to the
    // defaults of the registered method.
    std::vector<base::Value> add{
        "e", base::Value(base::MakeFunction([&](std::span<const base::Value>) { ++called; }))};
    const base::Value id =
        t->FindMethods("AddNotify", base::Bind::Instance | base::Bind::Public)[0]->Invoke(self, add);
    EXPECT_EQ(id, base::Value(999));
    std::vector<base::Value> send{"e"};
    t->FindMethods("SendNotify", base::Bind::Instance | base::Bind::Public)[0]->Invoke(self, send);
    EXPECT_EQ(called, 1);

    const base::TypeInfo* keys = base::TypeRegistry::Instance().FindByFullName("PModule.NotifyKey");
    ASSERT_NE(keys, nullptr);
    for (std::string_view key : NotifyKey::All) {
        const base::FieldInfo* f = keys->FindField(key, base::Bind::Static | base::Bind::Public);
        ASSERT_NE(f, nullptr) << key;
        // Each key is exposed as a static field whose name and value are the same text, so a null
        // object is enough to read it.
        EXPECT_EQ(f->Get(base::Value()), base::Value(key));
    }
}

}  // namespace
