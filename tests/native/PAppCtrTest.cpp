/*
 * Drives the app controller through engine focus, pause, scene and shutdown calls and through raw
 * native messages, then checks what it posts on the notification bus, what it logs and how the
 * singletons are torn down. A test adds its bus listeners first, triggers the engine or the
 * controller, and compares the recorded posts afterwards. Tests that run several cases on one bus
 * remove the listeners in between, so that a case starts with its own recorder.
 */
#include <gtest/gtest.h>

#include "base/Bind.h"
#include "base/Limits.h"
#include "engine/object/SceneFormat.h"
#include "native/NativeFixture.h"
#include "native/PAppCtr.h"

namespace {

using PModule::PAppCtr;
using PModule::PSltCtr;

// A controller that counts its teardowns, to see how often destroy-all reaches it.
class Counted : public PModule::PSlt {
public:
    // Static, so the count can still be read after destroy-all has taken the instance; the AppCtr
    // constructor resets it because it also carries over between tests.
    static inline int destroyed = 0;
    void OnDestroySlt() override { ++destroyed; }
};

// The fixture is built anew for every test while the flag lasts for the whole process, so the
// class is registered a single time.
void RegisterCounted() {
    static bool done = false;
    if (done) return;
    done = true;
    base::ClassBuilder<Counted>("PModule.Test.Counted", base::TypeKind::Singleton).Base<PModule::PSlt>();
}

struct AppCtr : test::NativeWorld {
    std::shared_ptr<PAppCtr> app;
    AppCtr() {
        RegisterCounted();
        Counted::destroyed = 0;
        app = PSltCtr::Slt<PAppCtr>(true);
    }
    // Starts a new, empty record for the named events. A post becomes one line, the name followed
    // by its arguments, as in "sys_appctr_scenechanged A B". Listeners of an earlier call stay on
    // the bus but keep filling their own older record, which they co-own.
    void Events(const std::vector<std::string>& names) {
        auto out = std::make_shared<std::vector<std::string>>();
        for (const std::string& n : names)
            Bus()->AddNotify(n, [out](const std::string& e, std::uint32_t, const base::Args& a) {
                std::string line = e;
                // The argument list is null for an event posted without arguments; the line is
                // then the bare name.
                if (a)
                    for (const base::Value& v : *a) line += " " + v.AsString();
                out->push_back(line);
            });
        events_ = out;
    }
    // Valid only after Events() was called, as the pointer is null until then.
    const std::vector<std::string>& Seen() const { return *events_; }

private:
    std::shared_ptr<std::vector<std::string>> events_;
};

TEST_F(AppCtr, LivesOnItsOwnNodeUnderItsFixedId) {
    ASSERT_TRUE(app);
    EXPECT_EQ(app->GetNode()->GetName(), "singleton_PModule.PAppCtr");
    EXPECT_TRUE(app->GetNode()->SurvivesSceneLoad());
    EXPECT_EQ(app->GetSltId(), 4u);
    // The controller starts out focused, so a first focus notification at start-up is no
    // transition.
    EXPECT_TRUE(app->GetFocusState());
}

TEST_F(AppCtr, OneEventPerTransitionWhicheverNotificationComesFirst) {
    struct Row {
        const char* name;
        std::vector<std::pair<char, bool>> steps;  // 'p' pause(paused), 'f' focus(hasFocus)
        std::vector<std::string> events;
    };
    const std::string bg = "sys_appctr_background", fg = "sys_appctr_foreground";
    // Whichever notification comes first flips the state and posts; its partner finds the state
    // already flipped and stays silent. In "back: resumed, then focus", the pause posts
    // background, the focus loss nothing, the resume posts foreground and the focus gain nothing.
    const Row rows[] = {
        {"start-up notifications", {{'f', true}, {'p', false}}, {}},
        {"focus lost, then paused", {{'f', false}, {'p', true}}, {bg}},
        {"paused, then focus lost", {{'p', true}, {'f', false}}, {bg}},
        {"back: resumed, then focus", {{'p', true}, {'f', false}, {'p', false}, {'f', true}}, {bg, fg}},
        {"back: focus, then resumed", {{'f', false}, {'p', true}, {'f', true}, {'p', false}}, {bg, fg}},
        {"paused twice", {{'p', true}, {'p', true}}, {bg}},
    };
    for (const Row& r : rows) {
        // Several rows end in the background state, so the flag is put back before the next one;
        // otherwise its first pause would post nothing.
        app->SetFocusState(true);
        Events({bg, fg});
        for (auto [kind, v] : r.steps) {
            if (kind == 'p')
                w.Engine().SetPaused(v);
            else
                w.Engine().SetFocused(v);
        }
        EXPECT_EQ(Seen(), r.events) << r.name;
        Bus()->RemoveNotifyAll();
    }
    // The setter only moves the flag.
    Events({bg, fg});
    app->SetFocusState(false);
    EXPECT_TRUE(Seen().empty());
    // No focus loss came from the engine after the setter ran; the lowered flag alone makes this
    // gain count as a return.
    w.Engine().SetFocused(true);
    EXPECT_EQ(Seen(), std::vector<std::string>{fg});
}

TEST_F(AppCtr, QuitPostsOnceThenDestroysEverySingletonOnce) {
    PSltCtr::Slt<Counted>(true);
    // Minus one tells "never posted" apart from "posted while nothing was destroyed yet".
    int destroyedWhenQuitPosted = -1;
    int quits = 0;
    Bus()->AddNotify("sys_appctr_quit", [&](const std::string&, std::uint32_t, const base::Args& a) {
        ++quits;
        EXPECT_FALSE(a);
        destroyedWhenQuitPosted = Counted::destroyed;
    });
    w.Engine().Shutdown();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(destroyedWhenQuitPosted, 0);
    // Losing the node also leads to a destroy-all, as the next test shows, so quitting must not
    // add a second round.
    EXPECT_EQ(Counted::destroyed, 1);
    // The fixture's own pointer keeps the object in memory, so it can still be asked after its
    // teardown.
    EXPECT_FALSE(app->IsLive());
    EXPECT_EQ(PSltCtr::Count(), 0u);
}

TEST_F(AppCtr, ItsNodeDestroyedWithoutQuitDestroysAllOnceWithoutAnEvent) {
    PSltCtr::Slt<Counted>(true);
    auto quits = Listen("sys_appctr_quit");
    engine::DestroyImmediate(app->GetNode());
    EXPECT_TRUE(quits->empty());
    EXPECT_EQ(Counted::destroyed, 1);
    EXPECT_EQ(PSltCtr::Count(), 0u);
}

TEST_F(AppCtr, ARestartOfTheRegistryIsNotTurnedIntoADestroyAll) {
    PSltCtr::Slt<Counted>(true);
    // The restart tears the controller down along with the rest. If that teardown started a
    // destroy-all, the count could exceed one or creation could be left closed, and the new
    // controller below could not be made.
    PSltCtr::RestartSltAll();
    EXPECT_EQ(Counted::destroyed, 1);  // once, by its own restart
    EXPECT_TRUE(PSltCtr::IsCreationOpen());
    auto again = PSltCtr::Slt<PAppCtr>(true);
    ASSERT_TRUE(again);
    // The old instance is still held by the fixture, so the new one cannot reuse its address and
    // the comparison is meaningful.
    EXPECT_NE(again, app);
    EXPECT_TRUE(again->GetFocusState());
}

TEST_F(AppCtr, SceneEventsOncePerNotificationEvenAfterRepeatedInit) {
    // The repeated calls would leave extra scene handlers behind if each one simply subscribed
    // again, and every line in the expected list would then appear more than once.
    app->OnInitSlt();
    app->OnInitSlt();
    for (const char* name : {"A", "B"}) {
        auto tpl = std::make_shared<engine::NodeTemplate>();
        tpl->name = name;
        tpl->nodes.push_back({});
        tpl->nodes.back().name = std::string("root") + name;
        w.Engine().RegisterScene(name, tpl);
    }
    // Loaded before recording starts, so this first load is not in the expected list.
    ASSERT_TRUE(w.Engine().LoadScene("A"));
    Events({"sys_appctr_sceneloaded", "sys_appctr_sceneunloaded", "sys_appctr_scenechanged"});
    ASSERT_TRUE(w.Engine().LoadScene("B", engine::SceneLoadMode::Additive));
    engine::Scene* a = nullptr;
    engine::Scene* b = nullptr;
    for (engine::Scene* s : w.Engine().LoadedScenes()) (s->GetName() == "A" ? a : b) = s;
    ASSERT_TRUE(a && b);
    // The additive load left A active, so these two calls give "A B" and then "B A".
    w.Engine().SetActiveScene(b);
    w.Engine().SetActiveScene(a);
    // Without the additive mode the load replaces both scenes: A and B are unloaded, a new A is
    // loaded, and the active scene changes from the old A to the new one, hence "A A".
    ASSERT_TRUE(w.Engine().LoadScene("A"));
    EXPECT_EQ(Seen(), (std::vector<std::string>{
                          "sys_appctr_sceneloaded B",
                          "sys_appctr_scenechanged A B",
                          "sys_appctr_scenechanged B A",
                          "sys_appctr_sceneunloaded A",
                          "sys_appctr_sceneunloaded B",
                          "sys_appctr_sceneloaded A",
                          "sys_appctr_scenechanged A A",
                      }));
    // Torn down, it hears nothing more.
    app->OnDestroySlt();
    Bus()->RemoveNotifyAll();
    // A fresh listener is in place, so the silence below comes from the controller and not from a
    // missing recorder.
    Events({"sys_appctr_sceneloaded"});
    ASSERT_TRUE(w.Engine().LoadScene("B"));
    EXPECT_TRUE(Seen().empty());
}

struct Message {
    std::string text;
    std::string event;   // empty: nothing is posted
    std::string logged;  // the "ReceiveNativeMsg msg:" line, or empty when none is written
    bool error;          // an error line follows
};

TEST_F(AppCtr, NativeMessagesPostTheEventTheyName) {
    // A hundred nested lists are well-formed JSON, yet the message is expected to fail with an
    // error line, so nesting depth counts as well as syntax.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // Posting nothing is not always an error: an object without "notify" passes quietly, while a
    // null or an object as its value is reported. The number 5 is accepted and posts event "5".
    // For the two login events the log carries just the event name, because their payload holds
    // tokens.
    const Message rows[] = {
        {R"({"notify":"x","k":1})", "x", R"(ReceiveNativeMsg msg:{"notify":"x","k":1})", false},
        {R"(  {"k":1,"notify":"y"}  )", "y", R"(ReceiveNativeMsg msg:  {"k":1,"notify":"y"}  )", false},
        {"", "", "ReceiveNativeMsg msg:", false},
        {R"({"k":1})", "", R"(ReceiveNativeMsg msg:{"k":1})", false},
        {"not json", "", "ReceiveNativeMsg msg:not json", true},
        {"[1,2]", "", "ReceiveNativeMsg msg:[1,2]", true},
        {R"({"notify":"x"} trailing)", "", R"(ReceiveNativeMsg msg:{"notify":"x"} trailing)", true},
        {R"({"notify":"x")", "", R"(ReceiveNativeMsg msg:{"notify":"x")", true},
        {R"({"notify":"x","v":)" + deep + "}", "", R"(ReceiveNativeMsg msg:{"notify":"x","v":)" + deep + "}",
         true},
        {R"({"notify":5})", "5", R"(ReceiveNativeMsg msg:{"notify":5})", false},
        {R"({"notify":{"a":1}})", "", R"(ReceiveNativeMsg msg:{"notify":{"a":1}})", true},
        {R"({"notify":null})", "", R"(ReceiveNativeMsg msg:{"notify":null})", true},
        {R"({"notify":"sys_fbctr_login","token":"secret"})", "sys_fbctr_login",
         "ReceiveNativeMsg msg:sys_fbctr_login", false},
        {R"({"notify":"sys_nativelogion_googlelogin","idToken":"secret"})", "sys_nativelogion_googlelogin",
         "ReceiveNativeMsg msg:sys_nativelogion_googlelogin", false},
    };
    for (const Message& r : rows) {
        // The log checks are per row; an error line left from an earlier row would satisfy the
        // search below.
        console.Clear();
        auto posts = std::make_shared<std::vector<std::pair<std::string, base::Args>>>();
        // Listens to every event name a row can post, so a post under the wrong name is caught
        // too.
        for (const char* e : {"x", "y", "5", "sys_fbctr_login", "sys_nativelogion_googlelogin"})
            Bus()->AddNotify(e, [posts](const std::string& n, std::uint32_t, const base::Args& a) {
                posts->push_back({n, a});
            });
        EXPECT_NO_THROW(app->ReceiveNativeMsg(r.text)) << r.text;
        if (r.event.empty()) {
            EXPECT_TRUE(posts->empty()) << r.text;
        } else {
            // Must stop the test on failure, since front() on an empty list is undefined.
            ASSERT_EQ(posts->size(), 1u) << r.text;
            EXPECT_EQ(posts->front().first, r.event);
            ASSERT_TRUE(posts->front().second);
            ASSERT_EQ(posts->front().second->size(), 1u);
            const base::DictPtr& obj = posts->front().second->front().AsDict();
            ASSERT_TRUE(obj) << r.text;
            EXPECT_TRUE(obj->Contains("notify"));
        }
        EXPECT_TRUE(WasLogged(r.logged)) << r.text << "\n" << console.Text();
        EXPECT_EQ(LogMentions("ReceiveNativeMsg Error:"), r.error) << r.text;
        EXPECT_FALSE(LogMentions("secret")) << r.text;
        Bus()->RemoveNotifyAll();
    }
}

TEST_F(AppCtr, TheWholeObjectGoesToTheListener) {
    auto posts = Listen("x");
    app->ReceiveNativeMsg(R"({"notify":"x","k":{"n":[1,2]},"s":"t"})");
    ASSERT_EQ(posts->size(), 1u);
    const base::DictPtr& obj = (*posts)[0]->front().AsDict();
    // "notify" itself stays in the object, and the keys keep the order of the message text.
    EXPECT_EQ(obj->Keys(), (std::vector<std::string>{"notify", "k", "s"}));
    EXPECT_EQ(obj->Get("k").AsDict()->Get("n").AsList()->size(), 2u);
}

TEST_F(AppCtr, OversizedMessagesAreDroppedWithoutLoggingThem) {
    // The padding alone is as long as the limit, so the JSON around it takes the total over
    // whatever the limit is set to. The text is otherwise valid, which leaves its length as the
    // reason for dropping it.
    std::string big = R"({"notify":"x","pad":")" +
                      std::string(static_cast<std::size_t>(base::GetLimits().nativeMessageBytes), 'a') +
                      "\"}";
    auto posts = Listen("x");
    app->ReceiveNativeMsg(big);
    EXPECT_TRUE(posts->empty());
    EXPECT_TRUE(LogMentions("ReceiveNativeMsg Error:"));
    // Tells that the padding was not echoed as long as the limit itself is above 1000 bytes.
    EXPECT_LT(console.Text().size(), 1000u);
}

TEST_F(AppCtr, AnswersArriveThroughTheEngineOnALaterFrame) {
    auto posts = Listen("late");
    // With a delay of 2 the message is still absent after two steps and arrives in the third.
    fake.Send(R"({"notify":"late"})", 2);
    w.Steps(2);
    EXPECT_TRUE(posts->empty());
    w.Step();
    EXPECT_EQ(posts->size(), 1u);
}

TEST_F(AppCtr, AnAnswerAfterARestartReachesOnlyTheNewBus) {
    int old = 0;
    Bus()->AddNotify("x", [&](const std::string&, std::uint32_t, const base::Args&) { ++old; });
    // Sent before the restart and delivered after it, so it is in flight while the old bus and
    // controller go away.
    fake.Send(R"({"notify":"x"})");
    PSltCtr::RestartSltAll();
    w.Step();  // no controller: the message is dropped
    EXPECT_EQ(old, 0);
    auto fresh = PSltCtr::Slt<PAppCtr>(true);
    // The restart replaced the bus, so a listener has to be added again to hear the second
    // message.
    auto posts = Listen("x");
    fake.Send(R"({"notify":"x"})");
    w.Step();
    EXPECT_EQ(old, 0);
    EXPECT_EQ(posts->size(), 1u);
}

}  // namespace
