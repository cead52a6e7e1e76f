/*
 * Drives the opened login panel through its own methods and buttons and checks what the player
 * would see or what goes out to the native side. The View tests start with the panel open, step
 * the world by hand, and read results from widgets, the captured log, the clipboard or the
 * recorded native calls. Frames advance through world.Step, so timed behaviour such as the
 * crawling bar can be counted in exact frames. Panels and buttons are looked up by node name, so
 * renaming a node breaks these tests.
 */
#include <nlohmann/json.hpp>

#include "LoginFixture.h"
#include "engine/device/Clipboard.h"
#include "login/Script_LoginLayer_TopBtn.h"
#include "lua/PLuaCtr.h"
#include "native/PDeviceCtr.h"
#include "scene/ui/widgets/SlicedFilledImage.h"

namespace {

using logintest::Click;
using PModule::PSltCtr;
using PModule::Script_Login_Special;

// The login panel waiting at the policy box: the view stands, nothing else runs.
struct View : logintest::LoginFixture {
    Script_Login_Special* view = nullptr;
    // EXPECT_ is used because the fatal ASSERT_ macros return from the function and do not compile
    // in a constructor. The step between Open and View gives the panel a frame before its pointer
    // is taken.
    View() {
        EXPECT_TRUE(Open());
        world.Step();
        view = logintest::LoginFixture::View();
        EXPECT_TRUE(view);
    }
    std::string Bar() { return view->barPercentText.Get()->GetText(); }
    float Fill() { return view->barImage.Get()->GetFillAmount(); }
    std::string TextOf(const std::string& child) {
        auto* t = PModule::PUICtr::GetTextTmp(Panel("LoginLayerInner"), child);
        return t ? t->GetText() : "<none>";
    }
};

// With a total above 0, a report that is not real is spread over what is left above a base: base +
// percent * (1 - base). With the cap 0.05 as base, 0.5 gives 0.05 + 0.5 * 0.95 = 0.525; after a
// real 0.4 it gives 0.4 + 0.5 * 0.6 = 0.7.
TEST_F(View, TheBarNeverMovesBackAndMapsDownloadsAboveTheFakeProgress) {
    struct Report {
        float percent;
        std::int64_t downloaded, total;
        bool real;
        float shown;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<Report> reports;
    } cases[] = {
        {"a later lower report is not shown",
         {{0.5f, 1, 10, false, 0.525f, "53%"}, {0.3f, 1, 10, false, 0.525f, "53%"}}},
        {"completion shows the top", {{1, 0, 10, false, 1, "100%"}}},
        {"bytes keep it below the top", {{1, 10, 10, false, 0.99f, "99%"}}},
        {"a new phase starts where the bar stands",
         {{0.4f, 4, 10, true, 0.4f, "40%"},
          {0, 0, 10, false, 0.4f, "40%"},
          {0.5f, 5, 10, false, 0.7f, "70%"}}},
        {"real percents may go down", {{0.6f, 6, 10, true, 0.6f, "60%"}, {0.2f, 2, 10, true, 0.2f, "20%"}}},
        {"a total of 0 shows the fraction rounded down", {{0.257f, 0, 0, false, 0.257f, "25%"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one view, and the bar holds its highest value, so without this reset the
        // case that ends at 100% would hide the lower values of the next one.
        view->OneWayPercentReset(0);
        view->fakeProgressCap = 0.05f;
        for (const auto& r : c.reports) {
            view->ProgressUpdate(r.percent, r.downloaded, r.total, r.real);
            EXPECT_FLOAT_EQ(Fill(), r.shown);
            EXPECT_EQ(Bar(), r.text);
        }
    }
    EXPECT_TRUE(
        Logged("LoginLayerInner ProgressUpdate:percentReal:0.5,percent:0.525,donwload:1, "
               "total:10,oneWayPercent:0.525"));
    const float width = view->barWidth;
    EXPECT_GT(width, 0);
    // This overload takes a text instead of byte counts. The animated node follows the fill edge,
    // so half progress puts it at half the bar width.
    view->ProgressUpdate(0.5f, "");
    EXPECT_FLOAT_EQ(view->animNode.Get()->GetComponent<engine::RectTransform>()->GetAnchoredPosition().x,
                    width / 2);
}

// A megabyte is 1,000,000 bytes here: 67108864 reads 67.11MB, and half of it, 33.554432, reads
// 33.55MB. The left number comes from the shown fraction, not from the byte count, which is why
// 400000 downloaded bytes still read 0.52MB.
TEST_F(View, TheSizeLineShowsTheShownShareOfTheTotalInTwoDecimalsHalvesToEven) {
    view->ProgressUpdate(0.5f, 400000, 1000000, false);
    EXPECT_EQ(view->tipText.Get()->GetText(), "Downloading 0.52MB/1MB");
    view->ProgressUpdate(0.5f, 1, 67108864, true);
    EXPECT_EQ(view->tipText.Get()->GetText(), "Downloading 33.55MB/67.11MB");
    // 0.125 and 0.375 are exact in binary, so they are true halves and test the tie rule: one goes
    // down to 0.12, the other up to 0.38. Trailing zeros are dropped, as 2 and 0.004 show.
    for (auto [v, text] : std::vector<std::pair<double, const char*>>{
             {0.125, "0.12"}, {0.375, "0.38"}, {2, "2"}, {67.108864, "67.11"}, {0.004, "0"}})
        EXPECT_EQ(Script_Login_Special::TwoDecimals(v), text) << v;
}

TEST_F(View, TheFakeProgressCrawlsToItsCapAndStopsForARealReport) {
    view->FakeProgress(false);
    ASSERT_NE(view->fakeProgressId, 0u);
    int frames = 0;
    // The frame limit turns a crawl that does not stop into a failed count instead of an endless
    // loop.
    while (view->fakeProgressId != 0 && frames < 100) {
        world.Step(1.0);
        ++frames;
    }
    // After n one-second steps p is 1 - 0.995^n: 0.0489 after ten and 0.0536 after eleven, so the
    // eleventh passes the cap. The text still reads 4% because the percentage is rounded down.
    EXPECT_EQ(frames, 11) << "p grows by (1 - p) / 200 a second until it reaches 5 %";
    EXPECT_EQ(Bar(), "4%");
    EXPECT_TRUE(Logged("FakeProgress UnscheduleUpdate"));

    view->FakeProgress(false);
    world.Step(1.0);
    view->ProgressUpdate(0.2f, 1, 10, true);
    world.Step(1.0);
    EXPECT_EQ(view->fakeProgressId, 0u) << "a real report ends it";
    EXPECT_EQ(Bar(), "20%");
}

// The limit is inclusive: exactly 10000000 bytes are answered with 1 at once, and one byte more
// opens the box. Button_0 answers 0, and with reachability 2 even 50000000 bytes pass without a
// question.
TEST_F(View, LargeDownloadsOnAMobileNetworkAskFirst) {
    world.Engine().Device().reachability = 1;
    std::vector<int> answers;
    auto answer = [&](int a) { answers.push_back(a); };
    view->WifiCheck(10000000, answer);
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_FALSE(Panel("Bp_tipsgl1_inner"));
    view->WifiCheck(10000001, answer);
    ASSERT_TRUE(Panel("Bp_tipsgl1_inner"));
    EXPECT_EQ(TipText("Text_Content"), "The download needs 10 MB. Go on over the mobile network?");
    ASSERT_TRUE(Click(TipButton("Bp_tipsgl1_inner", "Button_0")));
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
    world.Engine().Device().reachability = 2;
    view->WifiCheck(50000000, answer);
    EXPECT_EQ(answers, (std::vector<int>{1, 0, 1}));
}

TEST_F(View, TheNativeServicesStartInOrderWithTheChildSetting) {
    for (int age : {0, 3}) {
        // The fake keeps the calls of the whole test, so each round looks only at what was
        // recorded from this index on.
        const std::size_t before = fake.Calls().size();
        view->SdkInit(1, age);
        std::vector<std::string> classes;
        const auto calls = fake.Calls();
        for (std::size_t i = before; i < calls.size(); ++i)
            if (calls[i].className != PModule::NativeCommonFunc::kJavaClass)
                classes.push_back(calls[i].className);
        EXPECT_EQ(classes, (std::vector<std::string>{
                               PModule::NativePrivayCtr::kJavaClass, PModule::NativeCSAihelp::kJavaClass,
                               PModule::NativeFirebase::kJavaClass, PModule::NativeAdSys::kJavaClass,
                               PModule::NativeAppsflyerCtr::kJavaClass}));
        // Read from the unfiltered list, so the very first call of SdkInit must already carry the
        // child flag: age 0 gives isChild, age 3 gives notChild.
        EXPECT_NE(calls[before].Arg().find(age == 0 ? "isChild" : "notChild"), std::string::npos)
            << calls[before].Arg();
    }
}

TEST_F(View, TheVersionLabelsShowTheClientAndTheContent) {
    EXPECT_EQ(TextOf("Text_ClientVer"), "Client 1.2.3.7");
    view->InitResVer("2.0.0");
    EXPECT_EQ(TextOf("Text_ResVer"), "Content 2.0.0");
    EXPECT_EQ(view->resVersion, "2.0.0");
}

TEST_F(View, TheInfoBoxShowsOneBoxAndCopiesOnEitherButton) {
    view->resVersion = "2.0.0";
    engine::Node* top = Panel("LoginLayer_TopBtn");
    ASSERT_TRUE(top);
    const std::string text = "STORE VERSION:google1.2.3\nVER:2.0.0\nDEVICE ID:\ndev-1";
    ASSERT_TRUE(Click(PModule::EngineExt::GetNodeFromChild(top, "Button_Setting")));
    // A second click while the box is open must not stack another one, which the panel count below
    // checks.
    ASSERT_TRUE(Click(PModule::EngineExt::GetNodeFromChild(top, "Button_Setting")));
    world.Step();
    EXPECT_EQ(pnl->GetPanelsByName("Bp_tipsgl1_inner").size(), 1u);
    EXPECT_EQ(TipText("Text_Content"), text);
    EXPECT_EQ(pnl->GetPanelByName("Bp_tipsgl1_inner")->GetParent(), pnl->GetLayer(10));
    ASSERT_TRUE(Click(TipButton("Bp_tipsgl1_inner", "Button_0")));
    EXPECT_EQ(world.Engine().Service<engine::Clipboard>().Text(), text);
    // Emptied so that the second check can pass only if Button_1 copies the text itself.
    world.Engine().Service<engine::Clipboard>().SetText("");
    ASSERT_TRUE(Click(PModule::EngineExt::GetNodeFromChild(top, "Button_Setting")));
    ASSERT_TRUE(Click(TipButton("Bp_tipsgl1_inner", "Button_1")));
    EXPECT_EQ(world.Engine().Service<engine::Clipboard>().Text(), text);
}

TEST_F(View, FeedbackDescribesThePlayerInItsMemberOrder) {
    engine::Node* top = Panel("LoginLayer_TopBtn");
    // Returns the nested text untouched. Parsing it and writing it out again would sort the
    // members, and the order is what this test compares. The non-throwing parse lets an argument
    // that is no JSON come back as it is.
    auto sent = [&] {
        std::string last;
        for (const auto& c : fake.Calls(PModule::NativeCSAihelp::kJavaClass)) last = c.Arg();
        // The bridge hands the text on as the request's "fields".
        auto j = nlohmann::json::parse(last, nullptr, false);
        return j.is_object() && j.contains("fields") ? j["fields"].get<std::string>() : last;
    };
    const std::string zone = PSltCtr::Slt<PModule::PDeviceCtr>()->GetLocalServer();
    ASSERT_TRUE(Click(PModule::EngineExt::GetNodeFromChild(top, "Button_Feedback")));
    EXPECT_EQ(sent(),
              R"({"resVersion":"","tagServer":")" + (zone.empty() ? "null" : zone) +
                  R"(","showType":"CS","uid":"Android_dev-1_DID","DID":"dev-1","ClientVersion":"1.2.3"})");

    // With the scripts running, their server name; values are written as JSON texts.
    Module("AccountCtr", R"(AccountCtr = {getServerName = function() return 'S"1' end} return AccountCtr)");
    Lua();
    // The C++ literal is u\7 with one backslash, and the expected JSON text doubles it. A set uid
    // also replaces the device form with its _DID ending.
    Flow()->uid = "u\\7";
    ASSERT_TRUE(Click(PModule::EngineExt::GetNodeFromChild(top, "Button_Feedback")));
    EXPECT_EQ(
        sent(),
        R"({"resVersion":"","tagServer":"S\"1","showType":"CS","uid":"Android_u\\7","DID":"dev-1","ClientVersion":"1.2.3"})");
}

// Only ASCII letters are lowered, so the umlaut stays while the B after it changes. Duplicates and
// empty entries are kept, so an index into the result still matches the input.
TEST(LoginLists, ListToLowKeepsPositionsAndCount) {
    EXPECT_EQ(PModule::Script_LoginLayerInner::ListToLow({"Map_A", "map_a", "", "ÄB"}),
              (std::vector<std::string>{"map_a", "map_a", "", "Äb"}));
}

}  // namespace
