/*
 * Checks the analytics posts against a local HTTP server and a fake native part: their fields, how
 * failures are reported, where the address comes from and how logins are counted. The fixture sets
 * the server address and the native answers before it makes the controller, because the base
 * record is filled from those answers at initialisation. A test posts an event, steps the world
 * until the server or the callback has seen it, then decodes the last body and compares the fields
 * in the order they were sent.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "HttpServer.h"
#include "core/MPlayerPrefs.h"
#include "core/PTimeCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "native/AnalyCtr.h"
#include "native/NativeCommonFunc.h"
#include "native/NativeFixture.h"
#include "net/http/MURL.h"
#include "res/manager/PResCtr.h"
#include "support/HttpFixture.h"

namespace {

using namespace PModule;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Undoes form encoding: + becomes a space and %41 becomes the byte 0x41, A. A % with fewer than
// two characters after it is copied as it stands, and one followed by text such as zz makes
// std::stoi throw.
std::string Decode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+')
            out += ' ';
        else if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own increment skips the %.
            i += 2;
        } else
            out += s[i];
    }
    return out;
}

// Gives the pairs in the order sent and keeps repeated names, which a map would lose. a=1&b
// becomes a with 1 and b with an empty value; an empty body gives no pairs.
Fields Form(const std::string& body) {
    Fields out;
    std::size_t start = 0;
    // With <= a body that ends in & gets a last, empty pair: for a=1& start reaches 4, the size,
    // and one more round runs before it becomes 5 and the loop ends.
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string item = body.substr(start, end - start);
        const std::size_t eq = item.find('=');
        // Decoding comes after the split, so an encoded & or = inside a value is not taken for a
        // separator.
        out.push_back(
            {Decode(item.substr(0, eq)), eq == std::string::npos ? "" : Decode(item.substr(eq + 1))});
        start = end + 1;
    }
    return out;
}

// The server outlives the world, so that the engine closes its idle connections before the
// server stops (else the stop waits out the keep-alive time).
struct ServerFirst {
    test::HttpFixture http;
};

// ServerFirst has to stay the first base: bases are destroyed in reverse order, which is what
// takes the world down before the server.
struct Analytics : ServerFirst, test::NativeWorld {
    std::shared_ptr<AnalyCtr> analy;

    Analytics() {
        UseServer(http.Url(""));
        const char* cls = NativeCommonFunc::kJavaClass;
        fake.Class(cls)
            .Answer(cls, NativeCommonFunc::kGetDID, {"dev-7"})
            .Answer(cls, NativeCommonFunc::kGetClientVersion, {"1.0.3"});
        w.Engine().Device().deviceModel = "Pixel 9";
        auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true);
        // Removes a count that may be left in the preferences, before the controller is made.
        prefs->DeleteKey(MPlayerPrefs::analy_login_num);
        analy = PSltCtr::Slt<AnalyCtr>(true);
    }
    void UseServer(const std::string& base) {
        // The address is the fourth entry of the list, the one that AnalyUrl puts in front of its
        // path.
        w.Engine().SetSettings(
            base::MakeDict({{"URL_ResServerSetting", base::Value(base::MakeList({"", "", "", base}))}}));
    }
    Fields LastForm() { return Form(http.Last("/").body); }
    // The last three fields once the n-th post has been seen by the server.
    Fields TailOfPost(std::size_t n) {
        // If the post does not arrive in the time StepUntil allows, the result is empty and the
        // caller's comparison fails instead of reading an older post.
        if (!test::StepUntil(w, [&] { return http.Seen().size() >= n; })) return {};
        const Fields f = LastForm();
        // A shorter form is returned whole, since end() - 3 would point before its beginning.
        return f.size() < 3 ? f : Fields(f.end() - 3, f.end());
    }
};

TEST_F(Analytics, AnEventIsTheBaseRecordWithTheCallersFieldsMergedIn) {
    http.Answer("/", 200, "ok");
    std::vector<std::pair<int, std::string>> answers;
    analy->Log2Server("level_up", base::MakeDict({{"CurrentLevel", "12"}, {"Gold", "5"}}),
                      [&](int status, const base::Value& body) {
                          answers.push_back({status, body.AsString()});
                      });
    ASSERT_TRUE(test::StepUntil(w, [&] { return !answers.empty(); }));
    ASSERT_EQ(http.Seen().size(), 1u);
    EXPECT_EQ(answers, (std::vector<std::pair<int, std::string>>{{1, "ok"}}));
    // The order shows how the merge works: CurrentLevel is in the base record, so it keeps its
    // place and takes the new value 12, while Gold is new and goes to the end.
    EXPECT_EQ(LastForm(), (Fields{{"Event", "level_up"},
                                  {"Platform", "1"},
                                  {"DeviceID", "dev-7"},
                                  {"Device", "Pixel 9"},
                                  {"ResVersion", "0"},
                                  {"Version", "1.0.3"},
                                  {"CurrentLevel", "12"},
                                  {"Net", "2"},
                                  {"Gold", "5"}}));
    const test::SeenRequest seen = http.Last("/");
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/?CH=Api&Opt=AddEvents");
    EXPECT_EQ(seen.Header("Accept"), "application/json");
    EXPECT_EQ(http.Attempts("/"), 1);
    // The caller may override even the event's name; the base record stays as it was.
    w.Engine().Device().reachability = 1;
    int done = 0;
    // Level is passed as a number and arrives as the text 3.
    analy->Log2Server("x", base::MakeDict({{"Event", "renamed"}, {"Level", 3}}),
                      [&](int, const base::Value&) { ++done; });
    ASSERT_TRUE(test::StepUntil(w, [&] { return done == 1; }));
    const Fields f = LastForm();
    EXPECT_EQ(f.front(), (std::pair<std::string, std::string>{"Event", "renamed"}));
    // Net is read for each post: the first one carried 2, and this one carries the reachability of
    // 1 set just before it.
    EXPECT_EQ(f[7], (std::pair<std::string, std::string>{"Net", "1"}));
    EXPECT_EQ(f.back(), (std::pair<std::string, std::string>{"Level", "3"}));
    EXPECT_EQ(AnalyCtr::analyCfg->Get("Event").AsString(), "");
    // The resource version is the one the catalog configuration gave.
    auto res = PSltCtr::Slt<PResCtr>(true);
    ASSERT_TRUE(res);
    res->resVersion = "3.1";
    analy->Log2Server("x", base::MakeDict(), [&](int, const base::Value&) { ++done; });
    ASSERT_TRUE(test::StepUntil(w, [&] { return done == 2; }));
    EXPECT_EQ(LastForm()[4], (std::pair<std::string, std::string>{"ResVersion", "3.1"}));
}

TEST_F(Analytics, AServerThatFailsIsReportedOnceAndNeverRetried) {
    http.Answer("/", 500, "broken");
    std::vector<int> statuses;
    analy->Log2Server("e", base::MakeDict(), [&](int status, const base::Value& body) {
        statuses.push_back(status);
        EXPECT_TRUE(body.IsNull());
    });
    ASSERT_TRUE(test::StepUntil(w, [&] { return !statuses.empty(); }));
    // Gives a retry thirty more frames to show itself; one status and one attempt must remain.
    w.Steps(30);
    EXPECT_EQ(statuses, std::vector<int>{0});
    EXPECT_EQ(http.Attempts("/"), 1);
    UseServer("http://127.0.0.1:" + std::to_string(test::ClosedPort()));
    test::World next;  // a new run takes the new address
    test::FakeNative nextFake(next.Engine());
    // Settings belong to an engine, so the new world has to be given the address of the closed
    // port before its controller is made.
    next.Engine().SetSettings(w.Engine().Settings());
    nextFake.Class(NativeCommonFunc::kJavaClass);
    statuses.clear();
    PSltCtr::Slt<AnalyCtr>(true)->Log2Server(
        "e", base::MakeDict(), [&](int status, const base::Value&) { statuses.push_back(status); });
    ASSERT_TRUE(test::StepUntil(next, [&] { return !statuses.empty(); }));
    // A connection that cannot be made is reported with the same 0 as the answer 500 above.
    EXPECT_EQ(statuses, std::vector<int>{0});
}

// Start-up posts before the server list may be known: an address without its server is not kept.
TEST_F(Analytics, TheAddressIsLookedUpAgainUntilTheServerIsKnown) {
    w.Engine().SetSettings(base::MakeDict());
    EXPECT_EQ(AnalyCtr::AnalyUrl(), MURL::Opt_Analy);
    UseServer(http.Url(""));
    EXPECT_EQ(AnalyCtr::AnalyUrl(), http.Url("") + MURL::Opt_Analy);
    UseServer("http://elsewhere");
    // The full address found above is kept, so a later change of the setting has no effect in this
    // run.
    EXPECT_EQ(AnalyCtr::AnalyUrl(), http.Url("") + MURL::Opt_Analy);
}

TEST_F(Analytics, NullDataFailsBeforeAnythingIsSent) {
    // The exception comes out of the call itself, not through the callback, and the frames that
    // follow show that no post was queued.
    EXPECT_THROW(analy->Log2Server("e", nullptr, nullptr), std::invalid_argument);
    w.Steps(5);
    EXPECT_EQ(http.Attempts("/"), 0);
}

TEST_F(Analytics, LoginTimeEventsCarryTheStepItsSecondsAndTheSeriesStart) {
    http.Answer("/", 200, "ok");
    const std::int64_t startSec = PTimeCtr::GetTimeStampSec();
    auto time = PSltCtr::Slt<PTimeCtr>(true);
    time->ClearDebugTime();
    analy->Log2Server_LoginTime(3);  // no series yet: started here, at 0
    EXPECT_EQ(TailOfPost(1), (Fields{{"TrackID", "3"}, {"Duration", "0"}, {"StartTime", "0"}}));
    // The call above left a series that starts at 0. It has to be cleared first, so that the
    // series started next carries the current time.
    time->ClearDebugTime();
    time->DebugTimeStartSeries("LoginTime", false, false);
    analy->Log2Server_LoginTime(-1);
    EXPECT_EQ(TailOfPost(2),
              (Fields{{"TrackID", "-1"}, {"Duration", "0"}, {"StartTime", std::to_string(startSec)}}));
    EXPECT_EQ(LastForm().front().second, "login_time");
    // Advance takes milliseconds: 7000 makes the next Duration 7, while StartTime stays that of
    // the series.
    w.Wall().Advance(7000);
    analy->Log2Server_LoginTime(0);
    EXPECT_EQ(TailOfPost(3),
              (Fields{{"TrackID", "0"}, {"Duration", "7"}, {"StartTime", std::to_string(startSec)}}));
}

TEST_F(Analytics, TheLoginCounterCountsPerClientVersion) {
    struct Row {
        const char* stored;  // null: no preference
        int count;
        const char* after;
    };
    // The count goes on only if ver is the client's 1.0.3 and num is a whole number that can still
    // grow. A 4 gives 5 whether stored as text or as a number, and is written back as text with
    // other keys kept. 2147483647 is the largest 32-bit int, so adding one would overflow, and the
    // count starts again at 1. So it does for another version, for text that is no number and for
    // data that is no JSON object.
    const Row rows[] = {
        {nullptr, 1, R"({"ver":"1.0.3","num":"1"})"},
        {R"({"ver":"1.0.2","num":"7"})", 1, R"({"ver":"1.0.3","num":"1"})"},
        {R"({"ver":"1.0.3","num":"4","extra":"kept"})", 5, R"({"ver":"1.0.3","num":"5","extra":"kept"})"},
        {R"({"ver":"1.0.3","num":4})", 5, R"({"ver":"1.0.3","num":"5"})"},
        {R"({"ver":"1.0.3","num":"four"})", 1, R"({"ver":"1.0.3","num":"1"})"},
        {R"({"ver":"1.0.3","num":"2147483647"})", 1, R"({"ver":"1.0.3","num":"1"})"},
        {"not json", 1, R"({"ver":"1.0.3","num":"1"})"},
        {"[1,2]", 1, R"({"ver":"1.0.3","num":"1"})"},
    };
    auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true);
    for (const Row& r : rows) {
        if (r.stored)
            prefs->SetData(MPlayerPrefs::analy_login_num, r.stored);
        else
            prefs->DeleteKey(MPlayerPrefs::analy_login_num);
        analy->UpdateLoginNum();
        EXPECT_EQ(analy->GetLoginNum(), r.count) << (r.stored ? r.stored : "none");
        EXPECT_EQ(prefs->GetData(MPlayerPrefs::analy_login_num), r.after) << (r.stored ? r.stored : "none");
    }
    // The next start counts on; the count outlives a restart of the singletons.
    analy->UpdateLoginNum();
    // The last row left the count at 1, so one more start makes 2.
    EXPECT_EQ(analy->GetLoginNum(), 2);
    PSltCtr::RestartSltAll();
    // No UpdateLoginNum follows the restart, so this 2 comes from the preferences; making the
    // controller again does not count as a login.
    EXPECT_EQ(PSltCtr::Slt<AnalyCtr>(true)->GetLoginNum(), 2);
}

TEST_F(Analytics, WithoutTheNativeClassTheRecordHasWhatIsKnown) {
    test::World bare;
    bare.Engine().Device().deviceModel = "Bare";
    PSltCtr::RunOnStart();
    auto a = PSltCtr::Slt<AnalyCtr>(true);
    ASSERT_TRUE(a);
    // The failing native call is logged and goes no further: the controller still comes up, with
    // Device filled in from the engine.
    EXPECT_TRUE(LogMentions("AnalyCtr.InitAnalyCfg error:"));
    EXPECT_EQ(AnalyCtr::analyCfg->Get("DeviceID").AsString(), "");
    EXPECT_EQ(AnalyCtr::analyCfg->Get("Device").AsString(), "Bare");
}

TEST_F(Analytics, TheBaseRecordIsBuiltAgainAtEachInitialisation) {
    EXPECT_EQ(AnalyCtr::analyCfg->Get("DeviceID").AsString(), "dev-7");
    EXPECT_EQ(AnalyCtr::analyCfg->Keys(),
              (std::vector<std::string>{"Event", "Platform", "DeviceID", "Device", "ResVersion", "Version",
                                        "CurrentLevel", "Net"}));
    fake.Answer(NativeCommonFunc::kJavaClass, NativeCommonFunc::kGetDID, {"dev-8"});
    // The record is static, but the controller made after the restart fills it anew, which is how
    // the changed answer dev-8 gets in.
    PSltCtr::RestartSltAll();
    PSltCtr::Slt<AnalyCtr>(true);
    EXPECT_EQ(AnalyCtr::analyCfg->Get("DeviceID").AsString(), "dev-8");
}

}  // namespace
