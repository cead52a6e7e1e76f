/*
 * Checks how the language controller picks its language at start-up, where it finds a text, and
 * how it tells others about a change. Inner texts come from packaged JSON tables that are loaded
 * per language and cached in `localData`; other requests go out over the notification bus, where a
 * script listener answers by writing into an array passed with the event. The chosen id is kept in
 * the player preferences, so tests that need a fresh start destroy the controller and fetch it
 * again. The fixture sets the device language before the controller is first used, which makes EN,
 * id 10, the starting point.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "core/PNotifyCtr.h"
#include "scene/SceneFixture.h"
#include "scene/ui/PMLangCtr.h"

namespace {

using PModule::PMLangCtr;
using PModule::PSltCtr;

// Inner tables of the list "ML_T.js.txt" in "EN" and "CN", packaged; a Lua side that answers
// text requests with "lua:" + the request and records them in `asked`.
struct LangFixture : scenetest::SceneFixture {
    LangFixture() {
        // A request names a list without its key, so ML_T.js.txt loads ENML_T.js.txt or
        // CNML_T.js.txt. The other tables exist only in English and each covers one special case:
        // text that is not JSON, an array in place of an object, and tips with a missing number.
        Packaged({{"ENML_T.js.txt", "lang/ENML_T.js"},
                  {"CNML_T.js.txt", "lang/CNML_T.js"},
                  {"ENML_Bad.js.txt", "lang/ENML_Bad.js"},
                  {"ENML_Arr.js.txt", "lang/ENML_Arr.js"},
                  {"ENML_Gap.js.txt", "lang/ENML_Gap.js"}},
                 {{"lang/ENML_T.js.txt",
                   R"({"Hello": "Hello", "Fmt": "[{0}|{1}]", "One": "<{0}>", "Odd": "{5} {x} {", "N": 7,
                       "LoginTips_1": "tip one", "LoginTips_2": "tip two", "LoginTips_3": "tip three"})"},
                  {"lang/ENML_Gap.js.txt", R"({"LoginTips_1": "first", "LoginTips_3": "third"})"},
                  {"lang/CNML_T.js.txt", R"({"Hello": "你好"})"},
                  {"lang/ENML_Bad.js.txt", "{not json"},
                  {"lang/ENML_Arr.js.txt", R"(["Hello"])"}});
        // The controller looks at the device when it is created, so this must be set before a
        // test's first Lang().
        world.Engine().Device().systemLanguage = 10;
    }
    std::shared_ptr<PMLangCtr> Lang() { return PSltCtr::Slt<PMLangCtr>(); }
    void LuaAnswers() {
        // args[1] is the request string and args[2] the reply array, whose first slot the listener
        // fills. The Lua table `asked` also serves Asked(), which fails if this has not run.
        Run(R"(asked = {}
          PSltCtr.Slt("PNotifyCtr"):AddNotify("sys_mlangctr_gettextsplit", function(name, id, args)
            table.insert(asked, args[1]); args[2][1] = "lua:" .. args[1] end))");
    }
    // Reading empties the record, so each call returns only the requests made since the one
    // before.
    std::string Asked() {
        Run("__asked = table.concat(asked, ',') asked = {}");
        return Lua()->luaState->GetPath("__asked").AsString();
    }
    // An empty optional means that the key does not exist, which is not the same as a stored empty
    // string.
    std::optional<std::string> StoredId() {
        return PSltCtr::Slt<PModule::PlayerPrefsCtr>()->GetData(PMLangCtr::kPrefKey);
    }
};

TEST_F(LangFixture, StartUpLanguageFromPreferenceDeviceAndFallback) {
    struct Case {
        std::optional<std::string> stored;
        int device;
        int id;
        std::string key, storedAfter;
    };
    // With nothing stored, or an empty string, the device decides: 40 gives CN, while 42 is
    // unknown, falls back to 10 and is stored as 10. A stored value wins over the device even when
    // it is unusable: "99" gives EN although device 6 would have given CN, and "99" stays in the
    // preferences.
    const Case cases[] = {
        {std::nullopt, 40, 40, "CN", "40"}, {std::nullopt, 42, 10, "EN", "10"}, {"", 27, 27, "PL", "27"},
        {"27", 6, 27, "PL", "27"},          {"99", 6, 10, "EN", "99"},          {"abc", 6, 10, "EN", "abc"},
        {"-6", 6, 10, "EN", "-6"},
    };
    for (const Case& c : cases) {
        auto prefs = PSltCtr::Slt<PModule::PlayerPrefsCtr>();
        if (c.stored)
            prefs->SetData(PMLangCtr::kPrefKey, *c.stored);
        else
            prefs->DeleteKey(PMLangCtr::kPrefKey);
        world.Engine().Device().systemLanguage = c.device;
        // Preference and device are read only while the controller is being created, so both are
        // set first and the old instance is dropped before Lang() makes a new one.
        PSltCtr::DestroySlt<PMLangCtr>();
        auto lang = Lang();
        EXPECT_EQ(lang->langId, c.id) << c.storedAfter;
        EXPECT_EQ(lang->langKey, c.key) << c.storedAfter;
        EXPECT_EQ(StoredId(), c.storedAfter);
    }
}

TEST_F(LangFixture, TextsComeFromTheSourceTheTypeNames) {
    LuaAnswers();
    auto lang = Lang();
    // Type 2 looks only in the packaged table and answers a missing id with an empty text.
    EXPECT_EQ(lang->GetText("ML_T.js.txt", "Hello", 2), "Hello");
    EXPECT_EQ(lang->GetText("ML_T.js.txt", "Missing", 2), "");
    EXPECT_EQ(Asked(), "");  // the inner side never asks the scripts
    // Type 3 tries the packaged table first and asks the scripts only when the id is missing
    // there. The request then carries list, id and arguments joined by @.
    EXPECT_EQ(lang->GetText("ML_T.js.txt", "Hello", 3), "Hello");
    EXPECT_EQ(lang->GetText("ML_T.js.txt", "Missing", 3, {"a", "b"}), "lua:ML_T.js.txt@Missing@a@b");
    EXPECT_EQ(lang->GetText("ML_Other.txt", "Hello", 0), "lua:ML_Other.txt@Hello");
    // "Hello" of type 3 is absent from the record because the packaged table already had it.
    EXPECT_EQ(Asked(), "ML_T.js.txt@Missing@a@b,ML_Other.txt@Hello");
    // The table was cached by the calls above; emptying the cache makes it visible whether type 1
    // loads one.
    lang->localData.clear();
    EXPECT_EQ(lang->GetText("ML_T.js.txt", "Hello", 1), "lua:ML_T.js.txt@Hello");
    EXPECT_TRUE(lang->localData.empty());  // the scripts' side loads no table
}

TEST_F(LangFixture, SplitRequestsAndFormatting) {
    auto lang = Lang();
    struct Case {
        std::string str, text;
    };
    // The first part is the list, the second the id, the rest the arguments: ML_T.js.txt@Fmt@x@y
    // finds "[{0}|{1}]" and fills it with x and y to "[x|y]".
    const Case cases[] = {
        {"no separator", ""},
        {"ML_T.js.txt@Hello", "Hello"},
        {"ML_T.js.txt@Hello@x", "Hello"},  // formatted, and nothing to fill
        {"ML_T.js.txt@Fmt@x@y", "[x|y]"},
        {"ML_T.js.txt@One@", "<>"},          // one empty argument
        {"ML_T.js.txt@Fmt@x", "[x|{1}]"},    // a placeholder past the arguments stays
        {"ML_T.js.txt@Odd@a", "{5} {x} {"},  // and so do stray braces
        {"ML_T.js.txt@Fmt", "[{0}|{1}]"},    // no arguments: not formatted
    };
    for (const Case& c : cases) EXPECT_EQ(lang->GetTextSplit(c.str, 2), c.text) << c.str;
    // Arguments given in the call replace those in the string, so "ignored" does not show up.
    EXPECT_EQ(lang->GetTextSplitByArgs("ML_T.js.txt@Fmt@ignored", 2, {"p", "q"}), "[p|q]");
    // Without an @ there is no id, and the result is empty whatever the arguments are.
    EXPECT_EQ(lang->GetTextSplitByArgs("ML_T.js.txt", 2, {"p"}), "");
}

TEST_F(LangFixture, BadTablesAreCachedAsAbsentAndNonTextMembersSkipped) {
    LuaAnswers();
    auto lang = Lang();
    // A table that cannot be parsed counts as one without the id, so type 3 moves on to the
    // scripts.
    EXPECT_EQ(lang->GetText("ML_Bad.js.txt", "Hello", 3), "lua:ML_Bad.js.txt@Hello");
    EXPECT_EQ(lang->GetText("ML_Arr.js.txt", "Hello", 2), "");
    EXPECT_EQ(lang->GetText("ML_None.js.txt", "Hello", 2), "");
    for (const char* list : {"ML_Bad.js.txt", "ML_Arr.js.txt", "ML_None.js.txt"}) {
        // The list has an entry, but the entry is null: this marks a table that was tried and
        // found unusable, as opposed to one that was never asked for.
        ASSERT_TRUE(lang->localData.count(list)) << list;
        EXPECT_FALSE(lang->localData.at(list)) << list;
    }
    // N is the number 7 in the table. Only that member is dropped; the texts beside it stay
    // usable.
    EXPECT_EQ(lang->GetText("ML_T.js.txt", "N", 2), "");
    EXPECT_EQ(lang->GetLocalData("ML_T.js.txt")->count("Hello"), 1u);
    EXPECT_TRUE(Logged("members of ENML_T.js.txt are not texts"));
}

TEST_F(LangFixture, ChangingTheLanguageStoresPostsAndReloads) {
    Run(R"(changes = {}
      PSltCtr.Slt("PNotifyCtr"):AddNotify("sys_mlangctr_changelangid", function(name, id, args)
        table.insert(changes, args[1] .. args[2]) end))");
    auto lang = Lang();
    EXPECT_EQ(lang->GetText("ML_T.js.txt", "Hello", 2), "Hello");
    // The id alone decides whether something changes, so the different key XX has no effect.
    lang->ChangeLangId(10, "XX");  // the current id: nothing
    lang->ChangeLangId(77, "");    // unknown id without a key: nothing
    EXPECT_EQ(Eval("#changes").AsInt(), 0);
    EXPECT_EQ(StoredId(), "10");

    lang->ChangeLangId(6, "");
    EXPECT_EQ(lang->langKey, "CN");
    EXPECT_EQ(StoredId(), "6");
    // The same request now reads the Chinese table, so the English one cached above must not
    // outlive the change.
    EXPECT_EQ(lang->GetText("ML_T.js.txt", "Hello", 2), "你好");
    lang->ChangeLangId(77, "ZZ");  // an explicit key is taken for an id outside the table
    EXPECT_EQ(lang->langKey, "ZZ");
    EXPECT_EQ(Eval("table.concat(changes, ',')").AsString(), "6CN,77ZZ");

    PSltCtr::DestroySlt<PMLangCtr>();  // the next start does not know 77
    // 77 was accepted only because a key came with it. The preference holds just the id, so the
    // new controller falls back to EN and leaves "77" stored.
    EXPECT_EQ(Lang()->langKey, "EN");
    EXPECT_EQ(StoredId(), "77");
}

TEST_F(LangFixture, AChangeInsideAChangeListenerEndsInTheLastLanguage) {
    Run(R"(seen = {}
      PSltCtr.Slt("PNotifyCtr"):AddNotify("sys_mlangctr_changelangid", function(name, id, args)
        table.insert(seen, args[2])
        if args[1] == 6 then PSltCtr.Slt("PMLangCtr"):ChangeLangId(27) end end))");
    // The listener asks for id 27 while the change to 6 is still being posted. The outer call must
    // therefore store 6 before it posts and write nothing afterwards, or it would overwrite the
    // newer 27. The test for 6 in the script keeps the nesting to one level.
    Lang()->ChangeLangId(6, "");
    EXPECT_EQ(Lang()->langKey, "PL");
    EXPECT_EQ(StoredId(), "27");
    EXPECT_EQ(Eval("table.concat(seen, ',')").AsString(), "CN,PL");
}

TEST_F(LangFixture, KeysAndIdsFromTheScriptsSide) {
    auto lang = Lang();
    // Type 1 asks the scripts. With no listener the key is empty, but the id falls back to the
    // controller's own 10.
    EXPECT_EQ(lang->GetLangKey(1), "");  // nobody answers
    EXPECT_EQ(lang->GetLangId(1), 10);
    EXPECT_EQ(lang->GetResName("bg.png", 2), "ENbg.png");
    Run(R"(PSltCtr.Slt("PNotifyCtr"):AddNotify("sys_mlangctr_getlangkey", function(name, id, args)
        args[1][1] = "PL"; args[1][2] = "27" end))");
    // One event serves both questions: the first slot of the reply is the key, the second the id
    // as text, which comes back as the number 27.
    EXPECT_EQ(lang->GetLangKey(1), "PL");
    // Type 3 stays with the controller's own key although a listener is now there.
    EXPECT_EQ(lang->GetLangKey(3), "EN");
    EXPECT_EQ(lang->GetLangId(1), 27);
    EXPECT_EQ(lang->GetResName("bg.png", 1), "PLbg.png");
    EXPECT_EQ(Eval(R"(PSltCtr.Slt("PMLangCtr"):GetResName("x"))").AsString(), "ENx");  // resType 2 by default
    EXPECT_EQ(Eval(R"(PSltCtr.Slt("PMLangCtr"):GetTextSplit("ML_T.js.txt@Hello"))").AsString(), "Hello");
}

TEST_F(LangFixture, ListenersThatRaiseOrNestGiveTheDocumentedAnswers) {
    auto bus = PSltCtr::Slt<PModule::PNotifyCtr>();
    auto lang = Lang();
    // An exception in a listener must not reach the caller: the request ends as if nobody had
    // answered, and the message is logged under the name of the asking method.
    bus->AddNotify("sys_mlangctr_gettextsplit", [](const std::string&, std::uint32_t, const base::Args&) {
        throw std::runtime_error("boom");
    });
    bus->AddNotify("sys_mlangctr_getlangkey", [](const std::string&, std::uint32_t, const base::Args&) {
        throw std::runtime_error("bang");
    });
    EXPECT_EQ(lang->GetText("L", "x", 1), "");
    EXPECT_EQ(lang->GetLangKey(1), "");
    EXPECT_EQ(lang->GetLangId(1), 10);
    EXPECT_TRUE(Logged("PMLangCtr.GetTextFromLua error:boom"));
    EXPECT_TRUE(Logged("PMLangCtr.GetLangKeyOuter error:bang"));
    // Key and id are both requested through the same event, which is why one failing listener
    // shows up under two names.
    EXPECT_TRUE(Logged("PMLangCtr.GetLangIdOuter error:bang"));

    // A listener that asks again before it answers shares the one reply array: its own answer,
    // written last, is what the outer request reads.
    bus->RemoveNotifyByName("sys_mlangctr_gettextsplit");
    // The request "L@outer" triggers "L@inner", which leaves "<L@inner>" in the shared slot. Only
    // then does the outer run write "<L@outer>" over it.
    Run(R"(PSltCtr.Slt("PNotifyCtr"):AddNotify("sys_mlangctr_gettextsplit", function(name, id, args)
        if args[1] == "L@outer" then PSltCtr.Slt("PMLangCtr"):GetText("L", "inner", 1) end
        args[2][1] = "<" .. args[1] .. ">" end))");
    EXPECT_EQ(lang->GetText("L", "outer", 1), "<L@outer>");
}

TEST_F(LangFixture, RepeatedRequestsSeeTheirOwnTextAndNoStaleAnswer) {
    // The listener answers only requests for ids starting with "a", and records what it saw.
    Run(R"(seen = {}
      PSltCtr.Slt("PNotifyCtr"):AddNotify("sys_mlangctr_gettextsplit", function(name, id, args)
        table.insert(seen, args[1] .. "#" .. tostring(args[2][1]))
        if args[1]:find("@a") then args[2][1] = string.rep("x", #args[1]) end end))");
    auto lang = Lang();
    // Long and short requests alternate, and answered ones are followed by unanswered ones, so
    // leftovers of an earlier request or reply would show.
    struct Case {
        const char* list;
        const char* id;
        PMLangCtr::Strings args;
        bool answered;
    } cases[] = {
        {"A_very_long_list_name.js.txt", "a_long_identifier", {"1", "22"}, true},
        {"L", "a", {}, true},
        {"L", "b", {}, false},  // nothing left over from the answer before
        {"L", "a", {"", ""}, true},
        {"A_very_long_list_name.js.txt", "b_long_identifier", {}, false},
    };
    std::string expectSeen;
    for (const auto& c : cases) {
        // The expected answer is as long as the request: L and a give "L@a", three characters, and
        // so "xxx".
        const std::string request = PMLangCtr::RequestString(c.list, c.id, c.args);
        SCOPED_TRACE(request);
        EXPECT_EQ(lang->GetText(c.list, c.id, 1, c.args), c.answered ? std::string(request.size(), 'x') : "");
        if (!expectSeen.empty()) expectSeen += ",";
        // Nothing follows the #, because the listener must find an empty text in the reply slot
        // each time, not nil and not the previous answer.
        expectSeen += request + "#";
    }
    Run("__seen = table.concat(seen, ',')");
    EXPECT_EQ(Lua()->luaState->GetPath("__seen").AsString(), expectSeen);
    // A slot the listener fills with a number, then text over it, reads back as text.
    Run(R"(PSltCtr.Slt("PNotifyCtr"):RemoveNotifyByName("sys_mlangctr_gettextsplit")
      PSltCtr.Slt("PNotifyCtr"):AddNotify("sys_mlangctr_gettextsplit", function(name, id, args)
        args[2][1] = 42; args[2][1] = "long answer text " .. args[1]; args[2][1] = "ok" .. #args[1] end))");
    EXPECT_EQ(lang->GetText("L", "x", 1), "ok3");
    // "ListName@identifier" has 8 + 1 + 10 = 19 characters, where "L@x" above has 3.
    EXPECT_EQ(lang->GetText("ListName", "identifier", 1), "ok19");
}

TEST_F(LangFixture, LoginTipsComeInAUniformOrder) {
    auto lang = Lang();
    std::map<std::vector<std::string>, int> orders;
    // 600 draws over 3! = 6 orders give about 100 each with a standard deviation near 9, so the
    // limit of 50 leaves a wide margin for chance.
    for (int i = 0; i < 600; ++i) orders[lang->GetLoginTips("ML_T.js.txt")]++;
    ASSERT_EQ(orders.size(), 6u);  // every permutation of the three tips
    for (const auto& [order, n] : orders) {
        // Three different texts in each order mean that shuffling neither loses nor repeats a tip.
        EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 3u);
        EXPECT_GT(n, 50) << "expected about 100 of each";
    }
    // Tips are numbered without gaps: the first missing number ends them.
    EXPECT_EQ(lang->GetLoginTips("ML_Gap.js.txt"), std::vector<std::string>{"first"});
    EXPECT_TRUE(lang->GetLoginTips("ML_None.js.txt").empty());
}

}  // namespace
