/*
 * Checks that a string download races a delay, and that its task ends as succeeded, failed or
 * cancelled depending on which finishes first. Tests hold a route on the server to let the delay
 * win, or answer quickly to let the download win, while stepping engine time by hand. A client
 * carries one download at a time, so those sharing a client run one after another. The last test
 * covers server addresses built from the engine settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/web/WebTransport.h"
#include "net/http/HttpError.h"
#include "net/http/HttpNetFixture.h"
#include "net/http/MURL.h"
#include "net/http/WebClientWithTimeout.h"

namespace {

using PModule::WebClientWithTimeout;
using PModule::WebTask;

class WebClientTest : public nettest::NetTest {
protected:
    std::shared_ptr<WebClientWithTimeout> client = std::make_shared<WebClientWithTimeout>();
};

TEST_F(WebClientTest, AWinningDelayCancelsAndTheTaskFailsAsCancelled) {
    server.Hold("/slow");
    // Timeout is in milliseconds while steps are in seconds: 10000 is reached by the 9.5 and 0.5
    // below.
    EXPECT_EQ(client->Timeout, 10000);
    auto task = client->DownloadStringTaskAsync(Url("/slow"));
    ASSERT_TRUE(Until([&] { return server.Attempts("/slow") == 1; }));
    world.Step(9.5);
    world.Steps(3, 0);
    EXPECT_FALSE(task->IsCompleted());
    // The request's own time-out ends at the same moment; the delay is seen first.
    world.Step(0.5);
    // Asserted without waiting, so the cancellation must be complete within the step that reaches
    // the limit.
    ASSERT_TRUE(task->IsCompleted());
    EXPECT_TRUE(task->IsCanceled());
    // Cancelled and failed are separate outcomes: a cancelled task carries an error text but does
    // not report failure.
    EXPECT_FALSE(task->HasFailed());
    EXPECT_EQ(task->Error(), WebTask::kCanceled);
    EXPECT_EQ(task->Result(), "");
    EXPECT_FALSE(client->IsBusy());
    EXPECT_EQ(world.Engine().Web().InFlight(), 0u);
    server.Release();
}

TEST_F(WebClientTest, AQuickAnswerWinsAndTheDelayHasNoEffect) {
    auto task = client->DownloadStringTaskAsync(Url("/text"));
    ASSERT_TRUE(Until([&] { return task->IsCompleted(); }));
    EXPECT_EQ(task->GetStatus(), WebTask::Status::Succeeded);
    EXPECT_EQ(task->Result(), "hello");
    // Goes well past the ten-second delay, which must not turn a finished task into a cancelled
    // one.
    world.Step(20);
    world.Steps(3);
    EXPECT_EQ(task->GetStatus(), WebTask::Status::Succeeded);

    // A second download on the same client, awaited in a routine.
    std::string seen;
    // The lambda is a temporary that is gone once this statement ends, so the coroutine takes its
    // data as parameters, which are kept in its frame; captures would dangle. out points at seen,
    // which must outlive the routine.
    Run([](std::shared_ptr<WebClientWithTimeout> c, std::string url, std::string* out) -> engine::Routine {
        auto t = c->DownloadStringTaskAsync(url);
        co_await *t;
        *out = t->Result();
    }(client, Url("/object"), &seen));
    ASSERT_TRUE(Until([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, "{\"a\":1,\"b\":\"x\"}");
}

TEST_F(WebClientTest, TheTimeoutBoundsBothTheRequestAndTheDelay) {
    server.Hold("/slow");
    client->Timeout = 2000;
    // The request takes seconds, so 2000 milliseconds become 2.0. The delay uses the same setting,
    // which the 1.5 and 0.5 steps below confirm.
    EXPECT_DOUBLE_EQ(client->GetWebRequest(Url("/slow"))->Timeout(), 2.0);
    auto task = client->DownloadStringTaskAsync(Url("/slow"));
    ASSERT_TRUE(Until([&] { return server.Attempts("/slow") == 1; }));
    world.Step(1.5);
    EXPECT_FALSE(task->IsCompleted());
    world.Step(0.5);
    EXPECT_TRUE(task->IsCanceled());
    server.Release();
}

TEST_F(WebClientTest, DownloadFailuresReachTheTaskUnchanged) {
    auto missing = client->DownloadStringTaskAsync(Url("/missing"));
    ASSERT_TRUE(Until([&] { return missing->IsCompleted(); }));
    EXPECT_TRUE(missing->HasFailed());
    EXPECT_FALSE(missing->IsCanceled());
    EXPECT_EQ(missing->Error(), "HTTP/1.1 404 Not Found");

    auto refused = client->DownloadStringTaskAsync(Closed());
    ASSERT_TRUE(Until([&] { return refused->IsCompleted(); }));
    EXPECT_TRUE(refused->HasFailed());

    // A malformed address throws at the call instead of giving a failed task, and the client can
    // still start the next download.
    EXPECT_THROW(client->DownloadStringTaskAsync("relative/path"), PModule::HttpError);
    server.Hold("/slow");
    auto pending = client->DownloadStringTaskAsync(Url("/slow"));
    // A second download while one is pending throws and leaves the first untouched, so
    // CancelPending still finds it to cancel.
    EXPECT_THROW(client->DownloadStringTaskAsync(Url("/text")), PModule::HttpError);
    client->CancelPending();
    EXPECT_TRUE(pending->IsCanceled());
    server.Release();
}

TEST_F(WebClientTest, ServerAddressesComeFromTheSettings) {
    using PModule::MURL;
    // Before any settings are given, the list still has four entries, all empty, so indexing up to
    // 3 stays valid. The release address is then just its suffix.
    EXPECT_EQ(MURL::URL_ResServerSetting(), std::vector<std::string>(4));
    EXPECT_EQ(MURL::HFURL_RELEASE(), "/Android_Release");
    auto settings = std::make_shared<base::Dict>();
    auto bases = std::make_shared<base::List>(
        base::List{base::Value("http://test.example"), base::Value("http://test.example"),
                   base::Value("http://rel.example"), base::Value("http://live.example")});
    settings->Set("URL_ResServerSetting", base::Value(bases));
    settings->Set("APP_LINK", "https://maker.example/ai/");
    settings->Set("HFURL_ROOT", "http://dev.example:8080/Root");
    // The same getters were called above without settings, so the new values can only appear if
    // they are read at each call and not cached.
    world.Engine().SetSettings(settings);
    // Index 3 selects the live entry; the option constant brings its own "/?", so the base is
    // stored without a trailing slash.
    EXPECT_EQ(MURL::URL_ResServerSetting()[3] + MURL::Opt_GameInit,
              "http://live.example/?CH=Api&Opt=GetVerConfig&Debug=0");
    EXPECT_EQ(MURL::URL_ResServerSetting()[3] + MURL::Opt_Analy, "http://live.example/?CH=Api&Opt=AddEvents");
    EXPECT_EQ(MURL::APP_LINK(), "https://maker.example/ai/");
    EXPECT_EQ(MURL::HFURL_RELEASE_NORMAL(), "http://dev.example:8080/Root/Android_Release/HotFix_Normal");
    EXPECT_EQ(MURL::HFURL_QA_PRELOAD(), "http://dev.example:8080/Root/Android_QA/HotFix_Preload");
    EXPECT_EQ(MURL::HFURL_UPLOAD_QA(), MURL::HFURL_UPLOAD_RELEASE());
    EXPECT_EQ(MURL::HFURL_MODIFYCFG_RELEASE(), "http://dev.example:8080/Root/ResPhp/HFCfgModify");
}

}  // namespace
