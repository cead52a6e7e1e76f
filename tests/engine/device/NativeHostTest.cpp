#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/Bind.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "support/FakeNative.h"
#include "support/FakeNet.h"
#include "support/HttpFixture.h"
#include "support/World.h"

namespace {

using engine::NativeError;
using engine::NativeReturn;

// A component that takes native messages.
class Inbox : public engine::Component {
public:
    std::vector<std::string> got;
    void Take(const std::string& text) {
        // Throws before the text is stored, so got lists only the messages that were taken without
        // failure.
        if (text == "boom") throw std::runtime_error("receiver failed");
        got.push_back(text);
    }
};

void RegisterInbox() {
    // Several tests call this in one process, and the flag keeps the class from being registered
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentClass<Inbox>("test.Inbox", "test").Method("Take", &Inbox::Take).Params({"text"});
}

TEST(NativeHost, CallsReachTheirHandlerAndAreRecorded) {
    test::World w;
    engine::NativeHost& host = w.Engine().Native();
    // Defining a method is enough to make its class known: OpenClass below succeeds with no
    // DefineClass call.
    host.DefineMethod("com.x.A", "echo", [](const engine::NativeCall& c) { return base::Value(c.Arg()); });
    auto a = host.OpenClass("com.x.A");
    EXPECT_EQ(host.CallStatic(a, "echo", {"hi"}, NativeReturn::Text).AsString(), "hi");
    host.CallStatic(a, "echo", {}, NativeReturn::Nothing);
    ASSERT_EQ(host.Calls().size(), 2u);
    EXPECT_EQ(host.Calls()[0].className, "com.x.A");
    EXPECT_EQ(host.Calls()[0].method, "echo");
    EXPECT_EQ(host.Calls()[0].args, std::vector<std::string>{"hi"});
    EXPECT_TRUE(host.Calls()[1].args.empty());
    EXPECT_EQ(host.OpenCount("com.x.A"), 1);
}

TEST(NativeHost, FailuresAreNativeErrors) {
    test::World w;
    engine::NativeHost& host = w.Engine().Native();
    // The handler throws a plain runtime_error; the host must turn it into a NativeError that
    // still carries the original text.
    host.DefineMethod("com.x.A", "boom", [](const engine::NativeCall&) -> base::Value {
        throw std::runtime_error("java exploded");
    });
    host.DefineMethod("com.x.A", "flag", [](const engine::NativeCall&) { return base::Value(true); });
    EXPECT_THROW(host.OpenClass("com.x.Missing"), NativeError);
    auto a = host.OpenClass("com.x.A");
    EXPECT_THROW(host.CallStatic(a, "nope", {}, NativeReturn::Nothing), NativeError);
    try {
        host.CallStatic(a, "boom", {}, NativeReturn::Nothing);
        ADD_FAILURE() << "no error";
    } catch (const NativeError& e) {
        EXPECT_NE(std::string(e.what()).find("java exploded"), std::string::npos);
    }
    // The handler never looks at its arguments, so the refusal of two of them comes from the host.
    EXPECT_THROW(host.CallStatic(a, "flag", {"1", "2"}, NativeReturn::Bool), NativeError);
    // A handle opened on another host (an earlier run) is refused.
    engine::NativeHost other;
    other.DefineClass("com.x.A");
    EXPECT_THROW(host.CallStatic(other.OpenClass("com.x.A"), "flag", {}, NativeReturn::Bool), NativeError);
}

TEST(NativeHost, AnswersMustBeOfTheExpectedKind) {
    struct Row {
        base::Value answer;
        NativeReturn ret;
        bool ok;
    };
    // Null passes as Text but not as Bool, the number 1 is not taken for a Bool, and a caller that
    // expects Nothing accepts whatever comes back.
    const Row rows[] = {
        {true, NativeReturn::Bool, true},
        {7, NativeReturn::Int, true},
        {"t", NativeReturn::Text, true},
        {base::Value(), NativeReturn::Text, true},
        {base::Value(), NativeReturn::Bool, false},
        {"t", NativeReturn::Int, false},
        {1, NativeReturn::Bool, false},
        {3.5, NativeReturn::Nothing, true},
    };
    test::World w;
    engine::NativeHost& host = w.Engine().Native();
    // The comma operator defines the class first and then yields its name, so the class exists by
    // the time it is opened.
    auto a = host.OpenClass((host.DefineClass("com.x.A"), "com.x.A"));
    for (const Row& r : rows) {
        // Each row defines the same method again; the handle opened before the loop must reach the
        // newest handler.
        host.DefineMethod("com.x.A", "m", [v = r.answer](const engine::NativeCall&) { return v; });
        if (r.ok)
            EXPECT_NO_THROW(host.CallStatic(a, "m", {}, r.ret));
        else
            EXPECT_THROW(host.CallStatic(a, "m", {}, r.ret), NativeError);
    }
    EXPECT_EQ(engine::NativeHost::DefaultAnswer(NativeReturn::Bool), base::Value(false));
    EXPECT_EQ(engine::NativeHost::DefaultAnswer(NativeReturn::Int), base::Value(0));
    EXPECT_TRUE(engine::NativeHost::DefaultAnswer(NativeReturn::Text).IsNull());
}

TEST(NativeMessages, DeliveredOnTheMainThreadOncePerFrameInOrder) {
    RegisterInbox();
    test::World w;
    auto node = engine::Node::Create("receiver");
    auto inbox = node->AddComponent<Inbox>();
    auto& messages = w.Engine().Native().Messages();
    std::thread plugin([&] {
        messages.Send("receiver", "Take", "one");
        messages.Send("receiver", "Take", "two");
    });
    // Joining first fixes the order of the queue: "one" and "two" are in it before "late" is sent.
    plugin.join();
    // The 2 holds the message back for two further frames: the first step delivers "one" and
    // "two", the second nothing, the third "late".
    messages.Send("receiver", "Take", "late", 2);
    EXPECT_TRUE(inbox->got.empty());
    w.Step();
    EXPECT_EQ(inbox->got, (std::vector<std::string>{"one", "two"}));
    w.Step();
    EXPECT_EQ(inbox->got.size(), 2u);
    w.Step();
    EXPECT_EQ(inbox->got.back(), "late");
    EXPECT_EQ(messages.Pending(), 0u);
}

TEST(NativeMessages, MissingReceiversAndFailingOnesLoseOnlyTheirMessage) {
    RegisterInbox();
    test::World w;
    test::ConsoleCapture console;
    auto root = engine::Node::Create("root");
    // The receiver is a child node, so this also shows that messages find nodes below the root by
    // name.
    auto inner = engine::Node::Create("deep", root.get());
    auto inbox = inner->AddComponent<Inbox>();
    auto& messages = w.Engine().Native().Messages();
    messages.Send("nobody", "Take", "a");
    messages.Send("deep", "Absent", "b");
    messages.Send("deep", "Take", "boom");
    messages.Send("deep", "Take", "c");
    w.Step();
    EXPECT_EQ(inbox->got, std::vector<std::string>{"c"});
    // Only the receiver that threw counts as an error. The missing node and the missing method are
    // just written to the console, and "c", sent last, still arrives.
    EXPECT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(console.Text().find("missing node \"nobody\""), std::string::npos);
    EXPECT_NE(console.Text().find("no receiver \"Absent\""), std::string::npos);
    // A receiver destroyed between two frames is not called again.
    engine::DestroyImmediate(inner.get());
    // The node is gone by now, so got must still hold just "c" after the step.
    messages.Send("deep", "Take", "d");
    w.Step();
    EXPECT_EQ(inbox->got, std::vector<std::string>{"c"});
}

TEST(PopUpPlugin, EachPopUpAnswersOnceInTheNextFrame) {
    test::World w;
    auto& popUps = w.Engine().Native().PopUps();
    std::vector<std::pair<int, int>> answers;  // (pop-up, button)
    const int a = popUps.Show({0, engine::PopUpKind::Dialog, "t", "m", {"Yes", "No"}, ""}, [&](int b) {
        answers.push_back({1, b});
    });
    const int b = popUps.Show({0, engine::PopUpKind::Message, "t", "m", {"OK"}, ""}, [&](int btn) {
        answers.push_back({2, btn});
    });
    EXPECT_EQ(popUps.Showing().size(), 2u);
    // Two buttons have the indices 0 and 1, so 2 is refused and the pop-up stays open for the
    // valid press below.
    EXPECT_FALSE(popUps.Press(a, 2));
    // A press may come from another thread; its answer still waits for the step on the main
    // thread.
    std::thread player([&] { EXPECT_TRUE(popUps.Press(b, 0)); });
    player.join();
    EXPECT_TRUE(popUps.Press(a, 1));
    // The pop-up was answered by the press above, so a second one is refused and cannot add
    // another answer.
    EXPECT_FALSE(popUps.Press(a, 0));
    EXPECT_TRUE(answers.empty());
    w.Step();
    // Answers come in the order of the presses, not of showing: the second pop-up was pressed
    // first.
    EXPECT_EQ(answers, (std::vector<std::pair<int, int>>{{2, 0}, {1, 1}}));
    w.Steps(2);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_TRUE(popUps.Showing().empty());
}

TEST(PopUpPlugin, RateUsOpensItsLinkBeforeTheFirstButtonReports) {
    test::World w;
    auto& native = w.Engine().Native();
    std::vector<std::size_t> linksSeen;
    // Each call shows a new pop-up and returns its id. The callback notes how many links had been
    // opened by the time it ran.
    auto rate = [&] {
        return native.PopUps().Show(
            {0, engine::PopUpKind::RateUs, "t", "m", {"Rate", "Later", "No"}, "store://app"},
            [&](int) { linksSeen.push_back(native.Urls().Opened().size()); });
    };
    native.PopUps().Press(rate(), 1);
    native.PopUps().Press(rate(), 0);
    w.Step();
    // "Later" was pressed first and opens nothing, yet its callback already sees one link. So the
    // link of the second pop-up opens before either answer is delivered; opening it during
    // delivery would give 0 for the first.
    EXPECT_EQ(linksSeen, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(native.Urls().Opened(), std::vector<std::string>{"store://app"});
}

TEST(PopUpPlugin, ThePhoneCanPressByItself) {
    test::World w;
    test::FakeNative fake(w.Engine());
    // Button 5 does not exist on a pop-up with two, so the answer is index 1. It is absent after
    // two steps and there after the third.
    fake.Press(5, 2);
    std::vector<int> got;
    w.Engine().Native().PopUps().Show({0, engine::PopUpKind::Dialog, "t", "m", {"Yes", "No"}, ""},
                                      [&](int b) { got.push_back(b); });
    w.Steps(2);
    EXPECT_TRUE(got.empty());
    w.Step();
    EXPECT_EQ(got, std::vector<int>{1});  // the last button when there are fewer
}

TEST(Pinger, IcmpEchoOfTheLoopback) {
    auto pinger = engine::MakeIcmpPinger();
    // No pinger is returned where the system refuses the socket, which is a property of the
    // machine and not a failure.
    if (!pinger) GTEST_SKIP() << "this machine permits no ICMP sockets";
    auto ping = pinger->Start("127.0.0.1");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ping->IsDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(ping->IsDone());
    EXPECT_GE(ping->Time(), 0);
    auto bad = pinger->Start("not an address");
    // Text that is no address fails at once: the ping is already done, with a negative time, and
    // needs no polling.
    EXPECT_TRUE(bad->IsDone());
    EXPECT_LT(bad->Time(), 0);
}

TEST(Pinger, TcpConnectTimesAnAnswerAcceptedOrRefused) {
    test::LoopbackListener listener;
    const int closed = test::ClosedPort();
    // A refusal also proves that the host answered, so the closed port must give a time of zero or
    // more just like the listening one.
    for (int port : {listener.Port(), closed}) {
        auto ping = engine::MakeTcpPinger(port)->Start("127.0.0.1");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ping->IsDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        ASSERT_TRUE(ping->IsDone()) << port;
        EXPECT_GE(ping->Time(), 0) << port;
    }
    auto bad = engine::MakeTcpPinger(80)->Start("no-such-address");
    EXPECT_TRUE(bad->IsDone());
    EXPECT_LT(bad->Time(), 0);
}

TEST(NameResolver, SystemLookUpsCompleteInTheBackground) {
    auto resolver = engine::MakeSystemResolver();
    auto numeric = resolver->Resolve("127.0.0.1");
    // A numeric address and an empty name need no look-up, so both are complete as soon as Resolve
    // returns.
    EXPECT_TRUE(numeric->IsDone());
    EXPECT_EQ(numeric->Addresses(), std::vector<std::string>{"127.0.0.1"});
    auto empty = resolver->Resolve("");
    EXPECT_TRUE(empty->IsDone());
    EXPECT_TRUE(empty->Addresses().empty());
    auto local = resolver->Resolve("localhost");
    // A real name may take a while, so this one is waited for; the time limit keeps a stuck
    // resolver from hanging the test.
    ASSERT_TRUE(local->WaitFor(std::chrono::seconds(30)));
    ASSERT_FALSE(local->Addresses().empty());
}

}  // namespace
