/*
 * Drives web requests from the address and method down to the decoded result, against servers on
 * this machine, raw socket peers and local files. A request moves only while the test runs the
 * world's frames, so the tests send it, step until it is done, and then read its result, status,
 * text or error. Where time matters they wait until the server holds the request and then move the
 * engine's clock by hand. Servers record what they saw, which lets a test check that something was
 * never asked for. State shared between tests, such as the body limit, has to be put back by the
 * test that changes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Limits.h"
#include "engine/object/Engine.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebTransport.h"
#include "support/HttpFixture.h"
#include "support/World.h"

namespace {

using engine::WebRequest;
using engine::WebResult;

// Copies char by char. A literal becomes a std::string first and would end at its first zero byte,
// so binary input passed here must not hold one.
base::Bytes B(const std::string& s) {
    return base::Bytes(s.begin(), s.end());
}

// An answer that closes its connection, for a server that stops before the world that asked it.
test::HttpFixture::Handler Closing(std::string body) {
    // The body is captured by value because the handler runs long after this function has
    // returned.
    return [body](const httplib::Request&, httplib::Response& res) {
        res.set_header("Connection", "close");
        res.set_content(body, "text/plain");
    };
}

// The server first: the world (and its connections) goes away before the server stops.
class WebRequestTest : public ::testing::Test {
protected:
    // Runs before each test, so the routes and their counts start fresh. The sizes come back in
    // the decoding test: the picture is 3 wide and 2 high, the sound has 2 channels at 8000 Hz and
    // 800 frames.
    void SetUp() override {
        server.Get("/echo", Echo());
        server.Post("/echo", Echo());
        server.Put("/echo", Echo());
        server.Answer("/text", 200, "hello");
        server.Answer("/missing", 404, "no such page");
        server.Answer("/png", 200, test::PngBytes(3, 2), "image/png");
        server.Answer("/wav", 200, test::WavBytes(2, 8000, 800), "audio/wav");
    }
    // Puts the method and the body into the answer, so one comparison of the text covers both. The
    // space stays when there is no body: a GET answers "GET " with the space at its end.
    static test::HttpFixture::Handler Echo() {
        return [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + " " + req.body, "text/plain");
        };
    }
    // Sends and runs frames until the request is done.
    void Run(const std::shared_ptr<WebRequest>& r) {
        r->Send();
        // ASSERT leaves only this helper, not the test that called it. After a request that never
        // finishes, the caller goes on and its own checks fail as well.
        ASSERT_TRUE(test::StepUntil(world, [&] { return r->IsDone(); }));
    }

    test::HttpFixture server;
    test::World world;
};

TEST_F(WebRequestTest, MethodsAndBodiesReachTheServerAsBuilt) {
    struct Case {
        const char* name;
        std::shared_ptr<WebRequest> request;
        std::string method, body, contentType;
    };
    std::string url = server.Url("/echo");
    // The form case shows the encoding: a space becomes +, & becomes %26, = becomes %3D, and é
    // becomes its two UTF-8 bytes %C3%A9. Key z stays ahead of a, so fields are sent as given and
    // not sorted. Raw bodies expect no Content-Type, since the caller named none.
    std::vector<Case> cases = {
        {"get", WebRequest::Get(url), "GET", "", ""},
        {"raw post", WebRequest::Post(url, B("{\"a\":1}")), "POST", "{\"a\":1}", ""},
        {"form in order", WebRequest::PostForm(url, {{"z", "1 2"}, {"a", "x&y=é"}}), "POST",
         "z=1+2&a=x%26y%3D%C3%A9", "application/x-www-form-urlencoded"},
        {"put", WebRequest::Put(url, B("raw")), "PUT", "raw", ""},
        {"empty put", WebRequest::Put(url, {}), "PUT", "", ""},
        // Finished exchanges leave their handles to the next: nothing of the put may stay.
        {"get after a put", WebRequest::Get(url), "GET", "", ""},
    };
    // The requests are all built beforehand but sent one at a time in table order, which is what
    // gives the last case its meaning: it must come after the puts.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c.request);
        EXPECT_EQ(c.request->Result(), WebResult::Success) << c.request->Error();
        EXPECT_EQ(c.request->ResponseCode(), 200);
        EXPECT_EQ(c.request->Text(), c.method + " " + c.body);
        test::SeenRequest seen = server.Last("/echo");
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.Header("Content-Type"), c.contentType);
        // No case sets these two headers, so their presence would mean that the HTTP layer added
        // defaults of its own.
        EXPECT_FALSE(seen.HasHeader("Accept"));
        EXPECT_FALSE(seen.HasHeader("Expect"));
    }
}

// Finished exchanges hand their handles to the next requests: what one asked for reaches no other.
TEST_F(WebRequestTest, ARequestCarriesNothingOfTheOnesBefore) {
    std::string url = server.Url("/echo");
    auto withHeader = WebRequest::Get(url);
    withHeader->SetRequestHeader("X-Once", "1");
    withHeader->SetRequestHeader("Accept", "text/plain");
    struct Step {
        const char* name;
        std::shared_ptr<WebRequest> request;
        std::string method, contentType;
        bool once, accept;
    };
    // The order is the test. The request with extra headers goes first and a form comes just
    // before the last GET, so a leftover X-Once, Accept or form type would show in a later step.
    std::vector<Step> steps = {
        {"get with headers", withHeader, "GET", "", true, true},
        {"plain get", WebRequest::Get(url), "GET", "", false, false},
        {"form", WebRequest::PostForm(url, {{"a", "1"}}), "POST", "application/x-www-form-urlencoded", false,
         false},
        {"get after a form", WebRequest::Get(url), "GET", "", false, false},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.name);
        Run(s.request);
        EXPECT_EQ(s.request->Result(), WebResult::Success) << s.request->Error();
        test::SeenRequest seen = server.Last("/echo");
        EXPECT_EQ(seen.method, s.method);
        EXPECT_EQ(seen.Header("Content-Type"), s.contentType);
        EXPECT_EQ(seen.HasHeader("X-Once"), s.once);
        EXPECT_EQ(seen.HasHeader("Accept"), s.accept);
        EXPECT_FALSE(seen.HasHeader("Expect"));
    }
}

TEST_F(WebRequestTest, MultipartPartsKeepTheirOrderNamesAndTypes) {
    // The peer sends this fixed answer and keeps the request's raw text, so the test can look at
    // the exact bytes. The zero length tells the client that the answer is complete without a
    // body.
    test::RawHttpPeer peer("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    auto r = WebRequest::PostMultipart(
        peer.Url("/up"), {{"RelPath", B("a/b.txt"), "", ""},
                          {"RTDir", B("dir"), "", ""},
                          {"ByteArr", B("\x01\x02"), "ByteArr.dat", "application/octet-stream"}});
    Run(r);
    ASSERT_EQ(r->Result(), WebResult::Success) << r->Error();
    std::string raw = peer.Request();
    EXPECT_NE(raw.find("\r\nContent-Type: multipart/form-data; boundary="), std::string::npos);
    // A part with neither file name nor type has its blank line right after the name: the search
    // text leaves no room for an extra filename or Content-Type.
    std::size_t relPath = raw.find("Content-Disposition: form-data; name=\"RelPath\"\r\n\r\na/b.txt\r\n");
    std::size_t rtDir = raw.find("Content-Disposition: form-data; name=\"RTDir\"\r\n\r\ndir\r\n");
    std::size_t file = raw.find(
        "Content-Disposition: form-data; name=\"ByteArr\"; filename=\"ByteArr.dat\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n\x01\x02\r\n");
    // Checking this one position is enough. npos is the largest size_t, so if rtDir were missing
    // it could not be less than file, and if relPath were missing it could not be less than rtDir.
    ASSERT_NE(file, std::string::npos) << raw;
    EXPECT_LT(relPath, rtDir);
    EXPECT_LT(rtDir, file);
}

TEST_F(WebRequestTest, OnTheWireOnlyTheProtocolsHeadersAndTheCallersInOrder) {
    test::RawHttpPeer peer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    auto r = WebRequest::Post(peer.Url("/a/b?x=1&y=%20z"), B("body"));
    // X-Second is set first and then again in lower case. The wire must show one header with the
    // first spelling, the first place and the last value: "X-Second: two" before "X-First: 1".
    r->SetRequestHeader("X-Second", "2");
    r->SetRequestHeader("X-First", "1");
    r->SetRequestHeader("x-second", "two");  // replaces in place
    Run(r);
    EXPECT_EQ(r->Result(), WebResult::Success) << r->Error();
    std::string raw = peer.Request();
    // Cuts before the blank line, so the last header loses its line end too. That is why the
    // expected text stops right after "Content-Length: 4", the length of "body".
    std::string head = raw.substr(0, raw.find("\r\n\r\n"));
    std::string expected = "POST /a/b?x=1&y=%20z HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(peer.Port()) +
                           "\r\nX-Second: two\r\nX-First: 1\r\nContent-Length: 4";
    EXPECT_EQ(head, expected);
    EXPECT_EQ(raw.substr(raw.find("\r\n\r\n") + 4), "body");
}

TEST_F(WebRequestTest, HeaderInjectionIsRefused) {
    auto r = WebRequest::Get(server.Url("/text"));
    // A line break inside a value would end the header there and put X-Evil on the wire as a
    // header of its own.
    EXPECT_THROW(r->SetRequestHeader("X-A", "1\r\nX-Evil: 1"), std::invalid_argument);
    EXPECT_THROW(r->SetRequestHeader("Bad Name", "1"), std::invalid_argument);
    EXPECT_THROW(r->SetRequestHeader("", "1"), std::invalid_argument);
    // A refused header must leave nothing behind, so the list is still empty after three throws.
    EXPECT_TRUE(r->RequestHeaders().empty());
}

TEST_F(WebRequestTest, OutcomesAreClassified) {
    test::TempDir dir;
    // The file exists, so when the redirect to it fails below, a missing file cannot be the cause.
    test::WriteFile(dir / "loop", "");
    server.Redirect("/hop", "/text");
    server.Redirect("/loop", "/loop");
    // The slash binds tighter than the plus, so the path is joined first and the scheme is put
    // before the whole of it.
    server.Redirect("/to-file", "file://" + dir / "loop");
    test::RawHttpPeer garbage("SPEAK FRIEND\r\n\r\n");
    struct Case {
        const char* name;
        std::string url;
        WebResult result;
        long status;
        std::string text;
    };
    // The status tells how far the exchange came. It is 0 where no valid HTTP answer arrived, and
    // stays 302 where a redirect arrived but was not followed to its end. A 404 is a complete
    // answer, so it counts as a protocol error and keeps its body. Names under .invalid are
    // reserved and never resolve.
    std::vector<Case> cases = {
        {"redirect followed", server.Url("/hop"), WebResult::Success, 200, "hello"},
        {"not found keeps its body", server.Url("/missing"), WebResult::ProtocolError, 404, "no such page"},
        {"refused", "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/",
         WebResult::ConnectionError, 0, ""},
        {"unknown host", "http://pmodule-test-host.invalid/", WebResult::ConnectionError, 0, ""},
        {"redirect loop", server.Url("/loop"), WebResult::ConnectionError, 302, ""},
        {"redirect to a file", server.Url("/to-file"), WebResult::ConnectionError, 302, ""},
        {"missing file", "file://" + dir / "none.txt", WebResult::ConnectionError, 0, ""},
        {"folder", dir.Path(), WebResult::ConnectionError, 0, ""},
        {"other scheme", "ftp://127.0.0.1/x", WebResult::ConnectionError, 0, ""},
        {"malformed status line", garbage.Url("/"), WebResult::ConnectionError, 0, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = WebRequest::Get(c.url);
        Run(r);
        EXPECT_EQ(r->Result(), c.result) << r->Error();
        EXPECT_EQ(r->ResponseCode(), c.status);
        EXPECT_EQ(r->Text(), c.text);
        // The error text is empty exactly on success, so the 404 must carry one as well although
        // its body arrived whole.
        EXPECT_EQ(r->Error().empty(), c.result == WebResult::Success);
    }
    // The first request comes on top of the redirects followed: a limit of 5 would mean 6
    // attempts. The cast keeps the comparison between signed numbers.
    EXPECT_EQ(server.Attempts("/loop"), 1 + static_cast<int>(base::GetLimits().httpRedirects));
}

TEST_F(WebRequestTest, ABodyOverTheLimitIsAConnectionError) {
    test::TempDir dir;
    test::WriteFile(dir / "big.bin", std::string(64, 'x'));
    server.Answer("/big", 200, std::string(64, 'x'));
    // Limits are set through a free function and not on the fixture's world, so this test must
    // reach the call at its end that undoes the change. An ASSERT placed directly in between could
    // return early and skip it.
    base::ApplyLimits(std::make_shared<base::Dict>(base::Dict{{"httpBodyBytes", 16}}));
    // Both bodies have 64 bytes against a limit of 16. The second address is a plain path, which
    // shows that local files are held to the same limit as HTTP answers.
    std::vector<std::string> urls = {server.Url("/big"), dir / "big.bin"};
    for (const auto& url : urls) {
        auto r = WebRequest::Get(url);
        Run(r);
        EXPECT_EQ(r->Result(), WebResult::ConnectionError) << url;
        EXPECT_NE(r->Error().find("limit"), std::string::npos) << r->Error();
    }
    base::ApplyLimits(nullptr);
}

TEST_F(WebRequestTest, TimeOutIsJudgedOnTheEnginesClock) {
    server.Hold("/slow");
    auto timed = WebRequest::Get(server.Url("/slow"));
    timed->SetTimeout(5);
    auto patient = WebRequest::Get(server.Url("/slow"));
    timed->Send();
    patient->Send();
    // Both requests must have reached the server before the clock moves, so that what is timed is
    // the wait for an answer.
    ASSERT_TRUE(test::StepUntil(world, [&] { return server.Attempts("/slow") == 2; }));
    // The two steps add up to the 5 set above: the request must still be open after 4.5 and have
    // ended after the other 0.5. The time passes on the engine's clock, so the test does not wait
    // for it.
    world.Step(4.5);
    EXPECT_FALSE(timed->IsDone());
    world.Step(0.5);
    ASSERT_TRUE(timed->IsDone());
    EXPECT_EQ(timed->Result(), WebResult::ConnectionError);
    EXPECT_EQ(timed->Error(), "Request timeout");
    // Without a time-out the request waits as long as the peer takes.
    world.Step(1000);
    EXPECT_FALSE(patient->IsDone());
    server.Release();
    ASSERT_TRUE(test::StepUntil(world, [&] { return patient->IsDone(); }));
    EXPECT_EQ(patient->Text(), "late");
}

// A served file of `size` bytes whose bytes tell their position.
std::string Patterned(std::size_t size) {
    std::string s(size, '\0');
    // 7i mod 26 alone would repeat every 26 bytes and hide a lost piece of that length, so i / 251
    // shifts the letters by one every 251 bytes. Byte 0 is 'a', byte 1 is 'h', and byte 251 is
    // (1757 + 1) % 26 = 16, 'q', where it would otherwise be 'p'. The two together repeat after
    // 251 × 26 = 6526 bytes.
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

TEST_F(WebRequestTest, ABodyGoesToItsSinkInPiecesNotIntoMemory) {
    test::TempDir dir;
    // 3145745 bytes, large enough to arrive in several pieces. The odd 17 keeps the size off any
    // round buffer size, so the last piece is a short one.
    const std::string body = Patterned(3 * 1024 * 1024 + 17);
    test::WriteFile(dir / "files/big.bin", body);
    server.Server().ServeFolder("/files", dir / "files");

    std::string sunk;
    int pieces = 0;
    auto r = WebRequest::Get(server.Url("/files/big.bin"));
    // A sink is three functions: one takes a piece and may refuse it with a reason, one drops what
    // was taken so far, and one tells whether there is room. With the last left null, as here, the
    // transfer is not held back.
    r->SetBodySink({[&](const std::uint8_t* p, std::size_t n, std::string&) {
                        sunk.append(reinterpret_cast<const char*>(p), n);
                        ++pieces;
                        return true;
                    },
                    [&] { sunk.clear(); }, nullptr});
    Run(r);
    ASSERT_EQ(r->Result(), WebResult::Success) << r->Error();
    EXPECT_TRUE(sunk == body);
    EXPECT_GT(pieces, 1);
    // With a sink, Data is still an object but stays empty, while the byte count goes on as usual.
    EXPECT_TRUE(r->Data()->empty());
    EXPECT_EQ(r->DownloadedBytes(), body.size());

    // A sink that refuses ends the transfer with its reason; so does a body over the request's cap.
    auto refused = WebRequest::Get(server.Url("/files/big.bin"));
    refused->SetBodySink({[](const std::uint8_t*, std::size_t, std::string& error) {
                              error = "disk full";
                              return false;
                          },
                          nullptr, nullptr});
    auto capped = WebRequest::Get(server.Url("/files/big.bin"));
    // One byte less than the body, so just the last byte goes over the cap. The error must name
    // this number, 3145744, which tells the request's own cap from the general limit.
    capped->SetMaxBodyBytes(body.size() - 1);
    for (const auto& req : {refused, capped}) Run(req);
    EXPECT_EQ(refused->Result(), WebResult::ConnectionError);
    EXPECT_EQ(refused->Error(), "disk full");
    EXPECT_EQ(capped->Result(), WebResult::ConnectionError);
    EXPECT_NE(capped->Error().find("limit of " + std::to_string(body.size() - 1)), std::string::npos)
        << capped->Error();
}

TEST_F(WebRequestTest, AFullSinkPausesTheTransferWhileTheFramesGoOn) {
    test::TempDir dir;
    const std::string body = Patterned(3 * 1024 * 1024 + 17);
    test::WriteFile(dir / "files/big.bin", body);
    server.Server().ServeFolder("/files", dir / "files");
    std::string sunk;
    bool full = false;
    auto r = WebRequest::Get(server.Url("/files/big.bin"));
    // Shorter than the two seconds of hold below, so a pause counted as silence would end the
    // request and fail the test.
    r->SetInactivityTimeout(1);
    // Each piece marks the sink as full, and the third function then reports no room. The sink
    // refers to sunk and full, which are declared before the request and therefore outlive it.
    r->SetBodySink({[&](const std::uint8_t* p, std::size_t n, std::string&) {
                        sunk.append(reinterpret_cast<const char*>(p), n);
                        full = true;
                        return true;
                    },
                    [&] { sunk.clear(); }, [&] { return !full; }});
    r->Send();
    ASSERT_TRUE(test::StepUntil(world, [&] { return full; }));
    const std::size_t held = sunk.size();
    // Two seconds of frames: nothing more is taken, and the hold is no silence of the peer's.
    world.Steps(120);
    EXPECT_FALSE(r->IsDone()) << r->Error();
    EXPECT_EQ(sunk.size(), held);
    EXPECT_LT(held, body.size());
    full = false;
    // Each check of the condition opens the sink again and the next piece closes it, so the rest
    // of the body goes through many pauses and resumes instead of one long run.
    ASSERT_TRUE(test::StepUntil(world, [&] {
        full = false;
        return r->IsDone();
    }));
    ASSERT_EQ(r->Result(), WebResult::Success) << r->Error();
    EXPECT_TRUE(sunk == body);
}

TEST_F(WebRequestTest, EveryRedirectIsJudgedByTheRequestsCheckBeforeItIsFollowed) {
    test::HttpFixture other;
    other.Get("/text", Closing("elsewhere"));
    server.Redirect("/hop", "/text");
    server.Redirect("/two", "/hop");
    server.Redirect("/away", other.Url("/text"));
    server.Redirect("/late", other.Url("/text"));
    server.Redirect("/via", "/late");
    // The slash at the end makes the prefix cover the whole port. Without it, a home on port 4000
    // would also match an address on port 40001.
    const std::string home = server.Url("/");
    struct Case {
        const char* path;
        WebResult result;
        std::string text;
    };
    // /two makes two hops that stay on this server. /away leaves at its first hop and /via only at
    // its second, after /late, so a check made just once would let /via through.
    for (const Case& c :
         {Case{"/two", WebResult::Success, "hello"}, Case{"/away", WebResult::ConnectionError, ""},
          Case{"/via", WebResult::ConnectionError, ""}}) {
        SCOPED_TRACE(c.path);
        auto r = WebRequest::Get(server.Url(c.path));
        r->SetAddressCheck([&](const std::string& url) { return url.starts_with(home); });
        Run(r);
        EXPECT_EQ(r->Result(), c.result) << r->Error();
        EXPECT_EQ(r->Text(), c.text);
        if (c.result != WebResult::Success) {
            EXPECT_EQ(r->Error(), "Redirect refused: " + other.Url("/text"));
        }
    }
    EXPECT_EQ(other.Attempts("/text"), 0) << "a refused address is never asked";
    // Without a check the same redirect is followed.
    auto free = WebRequest::Get(server.Url("/away"));
    Run(free);
    EXPECT_EQ(free->Text(), "elsewhere");
}

TEST_F(WebRequestTest, ServedFilesAnswerAsTheirKnobsSay) {
    using Knob = servers::HttpServer::Knob;
    test::TempDir dir;
    const std::string body = Patterned(200000);
    // The four files hold the same bytes, so any difference in an answer comes from the knob on
    // its path.
    for (const char* name : {"plain", "cut", "gone", "bent"}) test::WriteFile(dir / name, body);
    auto& srv = server.Server();
    srv.ServeFolder("/t", dir.Path());
    srv.SetKnob("/t/cut", Knob::Partial);
    srv.SetKnob("/t/gone", Knob::NotFound);
    srv.SetKnob("/t/bent", Knob::WrongHash);
    struct Case {
        const char* path;
        WebResult result;
        bool sameBytes;
    };
    // A cut body fails the transfer itself, while a bent one arrives whole, with the right size
    // and other bytes. In the last path %2e%2e stands for "..": it would lead back to the plain
    // file, yet must be answered as not found.
    for (const Case& c :
         {Case{"/t/plain", WebResult::Success, true}, Case{"/t/cut", WebResult::ConnectionError, false},
          Case{"/t/gone", WebResult::ProtocolError, false}, Case{"/t/bent", WebResult::Success, false},
          Case{"/t/%2e%2e/t/plain", WebResult::ProtocolError, false}}) {
        SCOPED_TRACE(c.path);
        auto r = WebRequest::Get(server.Url(c.path));
        Run(r);
        EXPECT_EQ(r->Result(), c.result) << r->Error();
        // The pattern holds only the letters a to z, so Text gives it back unchanged and this
        // compares the bytes themselves.
        EXPECT_EQ(r->Text() == body, c.sameBytes);
        if (c.result == WebResult::Success) {
            EXPECT_EQ(r->Data()->size(), body.size());
        }
    }
    // The path with the dots was not counted as a request for the plain file. It was the last one
    // sent, so it is the one whose 404 is checked next.
    EXPECT_EQ(srv.Count("/t/plain"), 1);
    EXPECT_EQ(srv.Requests().back().status, 404);
    // A scripted answer can change while the server runs.
    srv.Script("/settings", 200, "{\"Err\":0}");
    auto first = WebRequest::Get(server.Url("/settings"));
    Run(first);
    srv.Script("/settings", 500, "down", "text/plain");
    auto second = WebRequest::Get(server.Url("/settings"));
    Run(second);
    // Read after the second exchange on purpose: a finished request keeps its own answer when the
    // script changes.
    EXPECT_EQ(first->Text(), "{\"Err\":0}");
    EXPECT_EQ(second->ResponseCode(), 500);
}

TEST_F(WebRequestTest, InactivityEndsAStalledTransferAsATimeOut) {
    test::TempDir dir;
    test::WriteFile(dir / "slow.bin", Patterned(400000));
    auto& srv = server.Server();
    srv.ServeFolder("/s", dir.Path());
    srv.SetKnob("/s/slow.bin", servers::HttpServer::Knob::Stall);
    auto r = WebRequest::Get(server.Url("/s/slow.bin"));
    r->SetInactivityTimeout(30);
    r->Send();
    // Half the body arrives, then nothing.
    ASSERT_TRUE(
        test::StepUntil(world, [&] { return srv.StallsHeld() == 1 && r->DownloadedBytes() == 200000; }));
    // The clock moves only once the 200000 bytes, half of 400000, are in and the server is holding
    // back, since bytes still arriving would break the silence. 29.5 + 0.5 makes the 30 set above.
    // The stall is released afterwards, so the time-out alone ended the request.
    world.Step(29.5);
    EXPECT_FALSE(r->IsDone());
    world.Step(0.5);
    ASSERT_TRUE(r->IsDone());
    EXPECT_EQ(r->Result(), WebResult::ConnectionError);
    EXPECT_EQ(r->Error(), "Request timeout");
    srv.ReleaseStalls();
}

TEST_F(WebRequestTest, AnAbortedOrDroppedRequestCompletesNothing) {
    server.Hold("/slow");
    int calls = 0;
    auto aborted = WebRequest::Get(server.Url("/slow"));
    aborted->OnCompleted([&](WebRequest&) { ++calls; });
    aborted->Send();
    auto dropped = WebRequest::Get(server.Url("/slow"));
    dropped->OnCompleted([&](WebRequest&) { ++calls; });
    dropped->Send();
    ASSERT_TRUE(test::StepUntil(world, [&] { return server.Attempts("/slow") == 2; }));
    EXPECT_EQ(world.Engine().Web().InFlight(), 2u);
    aborted->Abort();
    // This was the last reference. The count falling to 0 shows that the engine does not keep a
    // request alive for its caller: whoever wants the answer must hold on to the request.
    dropped.reset();
    EXPECT_EQ(world.Engine().Web().InFlight(), 0u);
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->Result(), WebResult::ConnectionError);
    // The held answers are let go only now, and the frames that follow give a late completion the
    // chance to show itself in calls.
    server.Release();
    world.Steps(10);
    EXPECT_EQ(calls, 0);
    // Dropped before it was pumped at all.
    WebRequest::Get(server.Url("/text"))->Send();
    world.Steps(3);
    EXPECT_EQ(world.Engine().Web().InFlight(), 0u);
}

// Sends its request from its first Update and notes the frame numbers of sending and completion,
// so a test can compare the two.
class Sender : public engine::Component {
public:
    std::shared_ptr<WebRequest> request;
    // -1 means not yet. sentIn is also what keeps later Updates from sending again.
    std::int64_t sentIn = -1, doneIn = -1;
    int calls = 0;
    void Update() override {
        if (sentIn >= 0) return;
        sentIn = engine::GetTime().frames;
        // Registered before Send, so no completion can be missed. It captures this, so the node
        // has to live until the request is done or dropped.
        request->OnCompleted([this](WebRequest&) {
            ++calls;
            doneIn = engine::GetTime().frames;
        });
        request->Send();
    }
};

TEST_F(WebRequestTest, CompletionComesOnceInALaterFrameAndResumesARoutine) {
    test::TempDir dir;
    test::WriteFile(dir / "a b.txt", "file text");
    // The same completion rule for HTTP, a file address with its space escaped, and a plain path
    // with a real space. Local files could be read at once, but must not complete in the frame
    // that sent them.
    std::vector<std::string> urls = {server.Url("/text"), "file://" + dir / "a%20b.txt", dir / "a b.txt"};
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        auto node = engine::Node::Create("sender");
        auto sender = node->AddComponent<Sender>();
        sender->request = WebRequest::Get(url);
        ASSERT_TRUE(test::StepUntil(world, [&] { return sender->calls > 0; }));
        // Three more frames, so that a second call would be counted before the check for exactly
        // one.
        world.Steps(3);
        EXPECT_EQ(sender->calls, 1);
        EXPECT_GT(sender->doneIn, sender->sentIn);
        EXPECT_EQ(sender->request->Result(), WebResult::Success) << sender->request->Error();
        engine::DestroyImmediate(node.get());
    }

    std::string seen;
    auto node = engine::Node::Create("waiter");
    auto host = node->AddComponent<engine::Component>();
    // The address and the output pointer are parameters and not captures. The lambda object dies
    // at the end of this statement while the routine is still waiting; parameters are copied into
    // the routine's own frame and live on with it.
    host->StartRoutine([](std::string url, std::string* out) -> engine::Routine {
        // The routine's frame holds this reference across the wait. Without it the request would
        // be dropped and never complete.
        auto r = WebRequest::Get(url);
        const auto sent = r->Send();
        co_await sent;
        *out = r->Text();
    }(server.Url("/text"), &seen));
    ASSERT_TRUE(test::StepUntil(world, [&] { return !seen.empty(); }));
    EXPECT_EQ(seen, "hello");
}

TEST_F(WebRequestTest, TextOfIllFormedBytesIsReplaced) {
    test::TempDir dir;
    // 0xFF never occurs in UTF-8. The literal is split because b is a hex digit, and "\xffb" would
    // be read as one escape.
    test::WriteFile(dir / "bad.txt",
                    "a\xff"
                    "b");
    auto r = WebRequest::Get(dir / "bad.txt");
    Run(r);
    EXPECT_EQ(r->Text(),
              "a\xEF\xBF\xBD"
              "b");
    // The replacement character EF BF BD makes the text 5 bytes long, while the raw data keeps its
    // 3.
    EXPECT_EQ(r->Data()->size(), 3u);
}

TEST_F(WebRequestTest, DownloadsDecodeIntoTexturesAndSounds) {
    std::string hugePng = test::PngBytes(1, 1);
    // IHDR width and height sit at bytes 16..23; claim 100000 × 100000.
    for (int i : {16, 20}) {
        // 100000 is 0x000186A0, written highest byte first as PNG wants it: 00 01 86 A0. At 4
        // bytes a pixel such a picture would take 40 GB, so it has to fail as an error and not by
        // trying to allocate that.
        hugePng[i] = 0;
        hugePng[i + 1] = 0x01;
        hugePng[i + 2] = static_cast<char>(0x86);
        hugePng[i + 3] = static_cast<char>(0xA0);
    }
    server.Answer("/huge.png", 200, hugePng, "image/png");

    auto tex = WebRequest::Get(server.Url("/png"));
    tex->SetContent(engine::WebContent::Texture);
    Run(tex);
    ASSERT_EQ(tex->Result(), WebResult::Success) << tex->Error();
    ASSERT_TRUE(tex->Texture());
    EXPECT_EQ(tex->Texture()->Width(), 3);
    EXPECT_EQ(tex->Texture()->Height(), 2);
    EXPECT_TRUE(tex->Texture()->IsReadable());

    auto clip = WebRequest::Get(server.Url("/wav"));
    clip->SetContent(engine::WebContent::AudioClip, 20);
    Run(clip);
    ASSERT_EQ(clip->Result(), WebResult::Success) << clip->Error();
    EXPECT_EQ(clip->Clip()->Channels(), 2);
    EXPECT_EQ(clip->Clip()->Frequency(), 8000);
    EXPECT_EQ(clip->Clip()->Frames(), 800u);

    struct Bad {
        const char* name;
        std::string path;
        engine::WebContent content;
        int audioType;
    };
    // The transfers themselves succeed here; what fails is the decoding, which has a result of its
    // own. The /wav bytes that decode above with type 20 must fail with 14 and 10, so the type the
    // caller gives counts, not just what the bytes are.
    std::vector<Bad> bad = {
        {"text as image", "/text", engine::WebContent::Texture, 0},
        {"huge image", "/huge.png", engine::WebContent::Texture, 0},
        {"wav as ogg", "/wav", engine::WebContent::AudioClip, 14},
        {"no decoder for tracker music", "/wav", engine::WebContent::AudioClip, 10},
        {"text as sound", "/text", engine::WebContent::AudioClip, 0},
    };
    for (auto& b : bad) {
        SCOPED_TRACE(b.name);
        auto r = WebRequest::Get(server.Url(b.path));
        r->SetContent(b.content, b.audioType);
        Run(r);
        EXPECT_EQ(r->Result(), WebResult::DataProcessingError);
        EXPECT_FALSE(r->Texture());
        EXPECT_FALSE(r->Clip());
        EXPECT_FALSE(r->Error().empty());
    }
    // A failed status is not decoded.
    auto missing = WebRequest::Get(server.Url("/missing"));
    missing->SetContent(engine::WebContent::Texture);
    Run(missing);
    EXPECT_EQ(missing->Result(), WebResult::ProtocolError);
}

TEST(WebAddress, AbsoluteAddresses) {
    struct Case {
        const char* in;
        bool ok;
        const char* out;
    };
    // Escaping must not be applied twice: %20 stays as it is, while a % with no hex digits after
    // it becomes %25. Outer spaces are cut, inner ones escaped, and an absolute path turns into a
    // file address. Relative paths, a missing scheme or host, a port that is not a number and a
    // space in the host are refused.
    const Case cases[] = {
        {"http://example.test/a b/ü?q=1 2#f", true, "http://example.test/a%20b/%C3%BC?q=1%202#f"},
        {"https://h.test:8443/x%20y", true, "https://h.test:8443/x%20y"},
        {"  http://h.test/  ", true, "http://h.test/"},
        {"http://h.test/100%", true, "http://h.test/100%25"},
        {"/data/a b.png", true, "file:///data/a%20b.png"},
        {"file:///data/x.png", true, "file:///data/x.png"},
        {"relative/path.png", false, ""},
        {"", false, ""},
        {"http:/h.test/x", false, ""},
        {"http://", false, ""},
        {"http://h.test:80x/", false, ""},
        {"http://bad host/", false, ""},
        {"//h.test/x", false, ""},
        {"1http://h.test/", false, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(WebRequest::ToAbsoluteAddress(c.in, out), c.ok) << c.in;
        // After a refusal the output is left unchecked, so callers should go by the returned bool.
        if (c.ok) {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
}

class WebTlsTest : public ::testing::Test {
protected:
    void SetUp() override { server.Answer("/hello", 200, "secure"); }
    void UseCa(const std::string& file) {
        world.Engine().SetSettings(std::make_shared<base::Dict>(base::Dict{{"tlsCAFile", file}}));
    }
    std::shared_ptr<WebRequest> Fetch(const std::string& url) {
        auto r = WebRequest::Get(url);
        r->Send();
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one. The request is handed back even if it never finished.
        EXPECT_TRUE(test::StepUntil(world, [&] { return r->IsDone(); }));
        return r;
    }
    test::HttpFixture server{true};
    test::World world;
};

TEST_F(WebTlsTest, TheServerIsVerifiedAgainstTheConfiguredAuthority) {
    auto untrusted = Fetch(server.Url("/hello"));
    EXPECT_EQ(untrusted->Result(), WebResult::ConnectionError);
    // The handshake fails before any HTTP is sent, so the server must not have counted a request.
    EXPECT_EQ(server.Attempts("/hello"), 0);

    UseCa(server.CaFile());
    auto trusted = Fetch(server.Url("/hello"));
    EXPECT_EQ(trusted->Result(), WebResult::Success) << trusted->Error();
    EXPECT_EQ(trusted->Text(), "secure");
    // The same server by name: its certificate has to cover localhost as well as the host that Url
    // gives.
    auto byName = Fetch("https://localhost:" + std::to_string(server.Server().Port()) + "/hello");
    EXPECT_EQ(byName->Result(), WebResult::Success) << byName->Error();
}

TEST_F(WebTlsTest, HttpsStaysHttpsThroughRedirectsUnlessPlainHttpIsAllowed) {
    test::HttpFixture plain;
    plain.Get("/text", Closing("in the clear"));
    server.Redirect("/down", plain.Url("/text"));
    // A relative target keeps the scheme of the address it came from, so this redirect stays on
    // https.
    server.Redirect("/up", "/hello");
    UseCa(server.CaFile());
    auto kept = Fetch(server.Url("/up"));
    EXPECT_EQ(kept->Text(), "secure") << kept->Error();
    auto down = Fetch(server.Url("/down"));
    EXPECT_EQ(down->Result(), WebResult::ConnectionError);
    EXPECT_EQ(down->Error(), "Redirect refused: " + plain.Url("/text"));
    EXPECT_EQ(plain.Attempts("/text"), 0);

    // The settings are handed over as a whole dictionary, so the authority is named again beside
    // the new flag. Without it the first hop to the TLS server could not be verified.
    world.Engine().SetSettings(std::make_shared<base::Dict>(
        base::Dict{{"tlsCAFile", server.CaFile()}, {"allowInsecureHttp", true}}));
    auto allowed = Fetch(server.Url("/down"));
    EXPECT_EQ(allowed->Text(), "in the clear") << allowed->Error();
}

TEST(WebTls, ACertificateForAnotherNameIsRefused) {
    test::TestTls tls;
    // Issued by the same authority that the world is told to trust below, so the name is what is
    // left to refuse: the certificate is for other.test, not for the host in the server's address.
    auto leaf = tls.IssueLeaf("other", {"other.test"}, false);
    servers::HttpServer::Options options;
    options.certFile = leaf.certFile;
    options.keyFile = leaf.keyFile;
    servers::HttpServer server(options);
    server.Routes().Get(
        "/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    ASSERT_TRUE(server.Start());
    {
        // The inner block ends the world and its connections before the server goes. tls is
        // declared before the server and so outlives it.
        test::World world;
        world.Engine().SetSettings(std::make_shared<base::Dict>(base::Dict{{"tlsCAFile", tls.CaFile()}}));
        auto r = WebRequest::Get(server.BaseUrl() + "/x");
        r->Send();
        ASSERT_TRUE(test::StepUntil(world, [&] { return r->IsDone(); }));
        EXPECT_EQ(r->Result(), WebResult::ConnectionError);
        EXPECT_FALSE(r->Error().empty());
    }
}

TEST(WebShutdown, RequestsOutlivingTheEngineEndAborted) {
    test::HttpFixture server;
    server.Hold("/slow");
    std::shared_ptr<WebRequest> r;
    {
        test::World world;
        r = WebRequest::Get(server.Url("/slow"));
        r->Send();
        // Makes sure the request is really under way when the block ends and takes the engine with
        // it.
        ASSERT_TRUE(test::StepUntil(world, [&] { return server.Attempts("/slow") == 1; }));
    }
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->Result(), WebResult::ConnectionError);
    // Destroys the request after its engine is gone, which must work without reaching back into
    // the engine.
    r.reset();
}

}  // namespace
