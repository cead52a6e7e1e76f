/*
 * Checks the HTTP operations of PWebCtr against a test server, with the test itself stepping the
 * engine's time. Operations that return a routine do nothing visible until it is run; their
 * callbacks bump the fixture's counters, which the tests poll with Until and then compare with the
 * server's attempt counts and the captured log lines. The counters belong to the fixture and add
 * up within a test, so a test that makes several requests resets them or allows for the earlier
 * ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/PDataParse.h"
#include "engine/web/WebTransport.h"
#include "net/http/HttpError.h"
#include "net/http/HttpNetFixture.h"
#include "net/http/PWebCtr.h"

namespace {

using base::Value;
using PModule::PWebCtr;

base::BytesPtr Bytes(const std::string& s) {
    return std::make_shared<base::Bytes>(s.begin(), s.end());
}

base::DictPtr Form(std::initializer_list<base::Dict::Entry> entries) {
    return std::make_shared<base::Dict>(entries);
}

class PWebCtrTest : public nettest::NetTest {
public:
    PWebCtr web;
    int calls = 0;
    int delivered = 0;  // calls with something other than null
    Value json;

    PWebCtr::ResponseCb OnResponse() {
        return [this](std::shared_ptr<engine::WebResponse> r) {
            ++calls;
            delivered += r != nullptr;
        };
    }
    PWebCtr::JsonCb OnJson() {
        return [this](const Value& v) {
            ++calls;
            delivered += !v.IsNull();
            json = v;
        };
    }
};

// Every operation: a failed attempt is retried after waitT of real time, the error line comes
// where the operation puts it, and the callback hears null once, after the last attempt.
TEST_F(PWebCtrTest, EveryOperationRetriesOnceAfterTheWaitAndCallsBackNullOnce) {
    struct Case {
        const char* op;
        // True when each failed attempt logs its error, giving two lines for one retry; false when
        // the error is logged once for the whole operation.
        bool errorEveryAttempt;
        // Takes the test as a parameter so the table's lambdas need no captures, and builds the
        // routine only when its case is reached.
        std::function<engine::Routine(PWebCtrTest&, const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"WebRequestGet", true,
         [](PWebCtrTest& t, auto& u) { return t.web.WebRequestGet(u, t.OnResponse(), 1); }},
        {"WebRequestGetJSONCB", true,
         [](PWebCtrTest& t, auto& u) { return t.web.WebRequestGetJSONCB(u, t.OnJson(), 1); }},
        {"WebRequestPost", true,
         [](PWebCtrTest& t, auto& u) {
             return t.web.WebRequestPost(u, Form({{"a", "1"}}), t.OnResponse(), 1);
         }},
        {"WebRequestPostJSONCB", true,
         [](PWebCtrTest& t, auto& u) {
             return t.web.WebRequestPostJSONCB(u, Form({{"a", "1"}}), t.OnJson(), 1);
         }},
        {"WebRequestPostJSONCB", true,
         [](PWebCtrTest& t, auto& u) { return t.web.WebRequestPostJSONCB(u, Value(1), t.OnJson(), 1); }},
        {"WebRequestPut", false,
         [](PWebCtrTest& t, auto& u) { return t.web.WebRequestPut(u, Bytes("x"), t.OnResponse(), 1); }},
        {"WebRequestPutJSONCB", false,
         [](PWebCtrTest& t, auto& u) { return t.web.WebRequestPutJSONCB(u, Bytes("x"), t.OnJson(), 1); }},
        {"WebRequestPutJSONCB", true,
         [](PWebCtrTest& t, auto& u) { return t.web.WebRequestPutJSONCB(u, Value("v"), t.OnJson(), 1); }},
        {"WebRequestPostFile", true,
         [](PWebCtrTest& t, auto& u) {
             return t.web.WebRequestPostFile(u, Bytes("data"), "a.txt", "dir", t.OnJson(), 1);
         }},
    };
    // Server attempts are not reset between cases, so this carries the running total: each case
    // adds two, the first attempt and its one retry.
    int attempts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        calls = delivered = 0;
        console.Clear();
        // With one retry allowed, the line after the first failure already reports 0 left.
        const std::string retryLine = std::string("PWebCtr.") + c.op + " timeout, retry left num:0";
        Run(c.make(*this, Url("/missing")));
        ASSERT_TRUE(Until([&] { return !LinesWith(retryLine).empty(); }));
        EXPECT_EQ(server.Attempts("/missing"), attempts + 1);
        // Two half steps make up the one-second wait. The zero-length steps between them let the
        // engine run without time passing, so a retry that started early would show up in the
        // attempt count.
        world.Step(0.5);
        world.Steps(3, 0);
        EXPECT_EQ(server.Attempts("/missing"), attempts + 1) << "the retry waits for waitT";
        world.Step(0.5);
        ASSERT_TRUE(Until([&] { return calls > 0; }));
        attempts += 2;
        EXPECT_EQ(server.Attempts("/missing"), attempts);
        // Further steps give a wrong second callback the chance to arrive before the count is
        // checked.
        world.Steps(3);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(delivered, 0);
        // The last failure has no retry after it, so it must not log this line again.
        EXPECT_EQ(LinesWith(retryLine).size(), 1u);
        auto errors =
            LinesWith(std::string(c.op) + " url: " + Url("/missing") + " error: HTTP/1.1 404 Not Found");
        EXPECT_EQ(errors.size(), c.errorEveryAttempt ? 2u : 1u);
    }
}

TEST_F(PWebCtrTest, AttemptsAreOnePlusTheRetriesAndRetryLinesCountDown) {
    std::string closed = Closed();
    Run(web.WebRequestGet(closed, OnResponse(), 2));
    // Two retries count down as 1, then 0. Each line appears before its wait, and the callback
    // must still be silent at that point.
    for (int retry : {1, 0}) {
        std::string line = "PWebCtr.WebRequestGet timeout, retry left num:" + std::to_string(retry);
        ASSERT_TRUE(Until([&] { return !LinesWith(line).empty(); }));
        EXPECT_EQ(calls, 0);
        world.Step(PWebCtr::waitT);
    }
    ASSERT_TRUE(Until([&] { return calls > 0; }));
    // Three error lines are the first attempt plus two retries. The match stops at "error:"
    // because the text after it is not pinned here.
    EXPECT_EQ(LinesWith("WebRequestGet url: " + closed + " error:").size(), 3u);
    EXPECT_EQ(delivered, 0);

    // Zero and negative retry counts both still make the first attempt. Five one-second steps are
    // long enough for an unwanted retry to reach the server.
    for (int n : {0, -3}) {
        SCOPED_TRACE(n);
        calls = 0;
        int before = server.Attempts("/missing");
        Run(web.WebRequestGet(Url("/missing"), OnResponse(), n));
        ASSERT_TRUE(Until([&] { return calls > 0; }));
        world.Steps(5, 1.0);
        EXPECT_EQ(server.Attempts("/missing"), before + 1);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(PWebCtrTest, OnlyAJsonObjectIsDeliveredAndOtherBodiesAreNotRetried) {
    server.Answer("/empty", 200, "");
    server.Answer("/bad", 200, "{not json");
    struct Case {
        const char* path;
        bool object;
    };
    for (const Case& c :
         {Case{"/object", true}, Case{"/array", false}, Case{"/empty", false}, Case{"/bad", false}}) {
        SCOPED_TRACE(c.path);
        calls = delivered = 0;
        // Three retries are on offer, so a single attempt shows that an unusable body with status
        // 200 ends the operation instead of using them up.
        Run(web.WebRequestGetJSONCB(Url(c.path), OnJson(), 3));
        ASSERT_TRUE(Until([&] { return calls > 0; }));
        world.Steps(3, 2.0);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(delivered, c.object ? 1 : 0);
        EXPECT_EQ(server.Attempts(c.path), 1);
    }
    Run(web.WebRequestGetJSONCB(Url("/object"), OnJson()));
    // calls is still 1 from the loop, so it cannot signal this answer. json was last set to null
    // by the "/bad" case, which makes IsDict the condition that really waits.
    ASSERT_TRUE(Until([&] { return calls > 0 && json.IsDict(); }));
    EXPECT_EQ(json.AsDict()->Get("b").AsString(), "x");
}

TEST_F(PWebCtrTest, BodiesAndHeadersAreSentAsEachOperationBuildsThem) {
    // Runs one request to its callback and returns what the server received. It resets calls but
    // not delivered, which therefore keeps growing over the test.
    auto seen = [&](engine::Routine r) {
        calls = 0;
        Run(std::move(r));
        EXPECT_TRUE(Until([&] { return calls > 0; }));
        return server.Last("/echo");
    };
    test::SeenRequest put = seen(web.WebRequestPutJSONCB(Url("/echo"), Value(), OnJson()));
    EXPECT_EQ(put.method, "PUT");
    // A null value is sent as an empty body, not as the text "null", and still carries the JSON
    // content type.
    EXPECT_EQ(put.body, "");
    EXPECT_EQ(put.Header("Content-Type"), "application/json; charset=utf-8");
    // Holds only here, after the first request, since seen does not reset delivered.
    EXPECT_EQ(delivered, 1);

    auto list = std::make_shared<base::List>(base::List{Value(1), Value("é")});
    test::SeenRequest post = seen(web.WebRequestPostJSONCB(Url("/echo"), Value(list), OnJson()));
    EXPECT_EQ(post.method, "POST");
    // Compared with the serializer's own output, so the test does not depend on how "é" is
    // escaped.
    EXPECT_EQ(post.body, PModule::PDataParse::JSONStringify(Value(list)));
    EXPECT_EQ(post.Header("Content-Type"), "application/json; charset=utf-8");

    test::SeenRequest form =
        seen(web.WebRequestPostJSONCB(Url("/echo"), Form({{"z", "2"}, {"a", "1 1"}}), OnJson()));
    // Fields keep the order they were added in, z before a, and the space in "1 1" is encoded as a
    // plus.
    EXPECT_EQ(form.body, "z=2&a=1+1");
    EXPECT_EQ(form.Header("Content-Type"), "application/x-www-form-urlencoded");

    // Byte content picks the raw overload: it goes out as it is, with no content type, unlike the
    // Value overload above.
    test::SeenRequest raw = seen(web.WebRequestPutJSONCB(Url("/echo"), Bytes("\x01raw"), OnJson()));
    EXPECT_EQ(raw.body, "\x01raw");
    EXPECT_FALSE(raw.HasHeader("Content-Type"));

    struct FileCase {
        std::string bytes;
        const char* name;
        const char* type;
    };
    // The eight-byte PNG signature. Followed by "x" it is sent as a .png, but the bare signature
    // is sent as .dat, so detection needs at least one byte beyond these eight.
    const std::string png = "\x89PNG\r\n\x1a\n";
    for (const FileCase& c : {FileCase{png + "x", "ByteArr.png", "image/png"},
                              FileCase{png, "ByteArr.dat", "application/octet-stream"},
                              FileCase{"plain", "ByteArr.dat", "application/octet-stream"}}) {
        test::SeenRequest file =
            seen(web.WebRequestPostFile(Url("/echo"), Bytes(c.bytes), "r/p.txt", "TCDir", OnJson()));
        ASSERT_EQ(file.parts.size(), 3u);
        // Parts are recognised by name, so their order is free. Whatever is neither RelPath nor
        // RTDir is checked as the file, whose sent name depends on its bytes and not on the
        // "r/p.txt" passed in.
        for (const auto& p : file.parts) {
            if (p.name == "RelPath") {
                EXPECT_EQ(p.content, "r/p.txt");
            } else if (p.name == "RTDir") {
                EXPECT_EQ(p.content, "TCDir");
            } else {
                EXPECT_EQ(p.fileName, c.name);
                EXPECT_EQ(p.contentType, c.type);
                EXPECT_EQ(p.content, c.bytes);
            }
        }
    }
}

TEST_F(PWebCtrTest, BodiesTimeOutAfterTimeOutTWhilePlainGetsWait) {
    server.Hold("/slow");
    Run(web.WebRequestGet(Url("/slow"), OnResponse()));
    Run(web.WebRequestPost(Url("/slow"), Form({{"a", "1"}}), OnResponse()));
    // Both requests must have reached the server before time is moved, so that the steps below
    // measure the wait for an answer.
    ASSERT_TRUE(Until([&] { return server.Attempts("/slow") == 2; }));
    // Stops one second short of the limit; the zero-length steps then show that neither request
    // has ended early.
    world.Step(PWebCtr::timeOutT - 1);
    world.Steps(3, 0);
    EXPECT_EQ(calls, 0);
    world.Step(1);
    ASSERT_TRUE(Until([&] { return calls == 1; }));
    EXPECT_EQ(delivered, 0);
    // WebRequestPost logs an error per failed attempt, so one line means the time-out came on a
    // single attempt, with no retry by default.
    EXPECT_EQ(LinesWith("WebRequestPost url: " + Url("/slow") + " error: Request timeout").size(), 1u);
    world.Step(1000);
    world.Steps(3, 0);
    EXPECT_EQ(calls, 1) << "a plain GET has no time-out of its own";
    // The held GET is still alive after the long wait and now completes, which makes it the one
    // delivered response.
    server.Release();
    ASSERT_TRUE(Until([&] { return calls == 2; }));
    EXPECT_EQ(delivered, 1);
}

TEST_F(PWebCtrTest, ARoutineStoppedFromOutsideCallsNobodyAndAbortsItsTransfer) {
    server.Hold("/slow");
    auto node = engine::Node::Create("host");
    auto host = node->AddComponent<engine::Component>();
    // Started on a component of its own node instead of through Run, so that destroying the node
    // is what stops the routine.
    host->StartRoutine(web.WebRequestGet(Url("/slow"), OnResponse(), 5));
    ASSERT_TRUE(Until([&] { return server.Attempts("/slow") == 1; }));
    EXPECT_EQ(world.Engine().Web().InFlight(), 1u);
    engine::DestroyImmediate(node.get());
    // Checked with no step in between: the transfer has to be dropped during the destroy call
    // itself.
    EXPECT_EQ(world.Engine().Web().InFlight(), 0u);
    server.Release();
    // Ten seconds would be enough for several of the five allowed retries, so silence here means
    // the whole routine is gone, not just its current request.
    world.Steps(10, 1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.Attempts("/slow"), 1);
}

TEST_F(PWebCtrTest, WrappersHandTheBodyText) {
    std::vector<Value> texts;
    auto onText = [&](const Value& v) { texts.push_back(v); };
    web.Get(Url("/text"), onText);
    ASSERT_TRUE(Until([&] { return texts.size() == 1; }));
    EXPECT_EQ(texts[0].AsString(), "hello");

    // Text that is not a JSON object: null at once, nothing sent.
    web.Post(Url("/echo"), std::string("[1,2]"), onText);
    // No step or wait comes before this check, so the callback must run inside Post.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[1].IsNull());
    world.Steps(3);
    EXPECT_EQ(server.Attempts("/echo"), 0);

    web.Post(Url("/echo"), std::string("{\"k\":\"v\",\"n\":2}"), onText);
    ASSERT_TRUE(Until([&] { return texts.size() == 3; }));
    // The wrapper passes on the response text unparsed, even though it is JSON.
    EXPECT_EQ(texts[2].AsString(), "{\"method\":\"POST\"}");
    // The JSON object is turned into form fields, with the number 2 written as plain text.
    EXPECT_EQ(server.Last("/echo").body, "k=v&n=2");

    web.Get(Closed(), onText);
    ASSERT_TRUE(Until([&] { return texts.size() == 4; }));
    EXPECT_TRUE(texts[3].IsNull());
}

TEST_F(PWebCtrTest, RequiredArgumentsAndTheNullForm) {
    // Neither routine is handed to Run, so the exception must come from the call itself and not
    // from a later step.
    EXPECT_THROW((void)web.WebRequestPostJSONCB(Url("/echo"), base::DictPtr(), OnJson()), PModule::HttpError);
    EXPECT_THROW((void)web.WebRequestPostFile(Url("/echo"), nullptr, "a", "b", OnJson()), PModule::HttpError);
    // A null form calls back null at once; nothing is sent or logged.
    Run(web.WebRequestPost(Url("/echo"), nullptr, OnResponse(), 3));
    // Counted straight after Run, without a step. The three retries passed in must not turn the
    // null form into more callbacks.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(delivered, 0);
    world.Steps(5, 1.0);
    EXPECT_EQ(server.Attempts("/echo"), 0);
    EXPECT_TRUE(LinesWith("WebRequestPost").empty());
    // A null callback is allowed; the request still runs.
    Run(web.WebRequestGet(Url("/text"), nullptr));
    ASSERT_TRUE(Until([&] { return server.Attempts("/text") == 1; }));
}

TEST_F(PWebCtrTest, SchemesAndReachability) {
    // Each occurrence is replaced, including those inside the path and the query, not just the
    // leading scheme.
    EXPECT_EQ(PWebCtr::https_to_http("https://a/https://b?x=https://c"), "http://a/http://b?x=http://c");
    // The address that is already https stays as it is and does not become "httpss".
    EXPECT_EQ(PWebCtr::http_to_https("http://a/?u=http://b&v=https://c"),
              "https://a/?u=https://b&v=https://c");
    struct Case {
        int reachability;
        bool available, wifi;
    };
    // 0 means no network, 1 a network that is not wifi, and 2 wifi.
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
        world.Engine().Device().reachability = c.reachability;
        EXPECT_EQ(PWebCtr::NetAvailable(), c.available) << c.reachability;
        EXPECT_EQ(PWebCtr::IsWifi(), c.wifi) << c.reachability;
    }
}

}  // namespace
