#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/web/WebTransport.h"
#include "net/http/HttpError.h"
#include "net/http/HttpNetFixture.h"
#include "net/http/PHttpCtr.h"
#include "res/codec/PEncode.h"

namespace {

using base::Value;
using PModule::HttpError;
using PModule::PHttpCtr;

base::DictPtr Dict(std::initializer_list<base::Dict::Entry> entries) {
    return std::make_shared<base::Dict>(entries);
}

std::string Md5(const std::string& s) {
    return PModule::PEncode::MD5Str(s);
}

class PHttpCtrTest : public nettest::NetTest {
protected:
    PHttpCtrTest() {
        PHttpCtr::ResetMd5CheckKey();
        world.Engine().SetSettings(Dict({{"webTransKey", "salt.example.io"}}));
    }
    ~PHttpCtrTest() override { PHttpCtr::ResetMd5CheckKey(); }

    // The server has seen `attempts` requests and none is in flight any more.
    bool Settled(int attempts, const std::string& path = "/missing") {
        return server.Attempts(path) == attempts && world.Engine().Web().InFlight() == 0;
    }

    PHttpCtr http;
    std::vector<std::pair<int, Value>> results;
    PHttpCtr::StringCb OnText() {
        return [this](int status, const Value& v) { results.emplace_back(status, v); };
    }
};

TEST_F(PHttpCtrTest, FailedAttemptsAreRetriedWithCountdownLinesThenStatusZeroOnce) {
    http.Get(Url("/missing"), OnText(), 0, 2);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_TRUE(Until([&] { return Settled(attempt); }));
        world.Step(PHttpCtr::waitT * 0.5);
        world.Steps(3, 0);
        EXPECT_EQ(server.Attempts("/missing"), attempt) << "the retry waits for waitT";
        world.Step(PHttpCtr::waitT * 0.5);
        const std::string line =
            "PHttpCtr.Get connect timeout retry left count:" + std::to_string(2 - attempt);
        ASSERT_TRUE(Until([&] { return LinesWith(line).size() == 1; }));
    }
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    world.Steps(5, 1.0);
    EXPECT_EQ(server.Attempts("/missing"), 3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, 0);
    EXPECT_TRUE(results[0].second.IsNull());

    // Unreachable, and a time-out of the attempt's own.
    server.Hold("/slow");
    const std::string closed = Closed();
    http.Get(closed, OnText(), 0, 0);
    http.Get(Url("/slow"), OnText(), 3, 0);
    ASSERT_TRUE(Until([&] { return results.size() == 2 && server.Attempts("/slow") == 1; }));
    world.Step(2.5);
    world.Steps(3, 0);
    EXPECT_EQ(results.size(), 2u);
    world.Step(0.5);
    ASSERT_TRUE(Until([&] { return results.size() == 3; }));
    EXPECT_EQ(results[2].first, 0);
    // Each failed attempt says why: the status line, the refusal, the time-out.
    EXPECT_EQ(LinesWith("PHttpCtr " + Url("/missing") + " failed: HTTP/1.1 404 Not Found").size(), 3u);
    EXPECT_EQ(LinesWith("PHttpCtr " + closed + " failed: Couldn't connect").size(), 1u);
    EXPECT_EQ(LinesWith("PHttpCtr " + Url("/slow") + " failed: Request timeout").size(), 1u);

    http.Get(Url("/text"), OnText(), 5, 3);
    ASSERT_TRUE(Until([&] { return results.size() == 4; }));
    EXPECT_EQ(results[3].first, 1);
    EXPECT_EQ(results[3].second.AsString(), "hello");
}

TEST_F(PHttpCtrTest, PostHeaderRules) {
    server.Post("/post",
                [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    struct Case {
        const char* name;
        std::function<void()> send;
        std::string body;
        std::vector<std::pair<std::string, std::string>> present;
        std::vector<std::string> absent;
    };
    auto bytes = std::make_shared<base::Bytes>(base::Bytes{'r', 'a', 'w'});
    std::vector<Case> cases = {
        {"form, no headers",
         [&] {
             http.Post(Url("/post"), Dict({{"b", "2"}, {"a", "x y"}}), OnText(), nullptr, 5, 0);
         },
         "b=2&a=x+y",
         {{"Accept", "application/json"}, {"Content-Type", "application/x-www-form-urlencoded"}},
         {}},
        {"form, empty headers",
         [&] {
             http.Post(Url("/post"), Dict({{"a", "1"}}), OnText(), Dict({}), 5, 0);
         },
         "a=1",
         {},
         {"Accept"}},
        {"json text, no headers",
         [&] { http.Post(Url("/post"), std::string("{\"k\":\"é\"}"), OnText(), nullptr, 5, 0); },
         "{\"k\":\"é\"}",
         {{"Content-Type", "application/json"}},
         {"Accept"}},
        {"json text, own headers",
         [&] {
             http.Post(Url("/post"), std::string("{}"), OnText(), Dict({{"X-Sig", "1"}}), 5, 0);
         },
         "{}",
         {{"X-Sig", "1"}},
         {"Content-Type", "Accept"}},
        {"bytes, headers in order",
         [&] {
             http.Post(Url("/post"), bytes, OnText(), Dict({{"Content-Type", "text/csv"}, {"X-A", "a"}}), 5,
                       0);
         },
         "raw",
         {{"Content-Type", "text/csv"}, {"X-A", "a"}},
         {"Accept"}},
        {"bytes, empty headers",
         [&] { http.Post(Url("/post"), bytes, OnText(), Dict({}), 5, 0); },
         "raw",
         {},
         {"Content-Type", "Accept"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        c.send();
        ASSERT_TRUE(Until([&] { return !results.empty(); }));
        EXPECT_EQ(results[0].first, 1);
        test::SeenRequest seen = server.Last("/post");
        EXPECT_EQ(seen.body, c.body);
        for (auto& [k, v] : c.present) EXPECT_EQ(seen.Header(k), v) << k;
        for (auto& k : c.absent) EXPECT_FALSE(seen.HasHeader(k)) << k;
    }
    EXPECT_THROW(http.Post(Url("/post"), bytes, OnText(), nullptr, 5, 0), HttpError);
    EXPECT_THROW(http.Post(Url("/post"), base::DictPtr(), OnText(), nullptr, 5, 0), HttpError);
}

TEST_F(PHttpCtrTest, TexturesSpritesAndSoundsDecodeAndAFailedDecodeIsRetried) {
    engine::TexturePtr texture;
    int status = -1;
    http.LoadTexture2D(
        Url("/png"), [&](int s, engine::TexturePtr t) { status = s, texture = t; }, 5, 0);
    ASSERT_TRUE(Until([&] { return status >= 0; }));
    ASSERT_EQ(status, 1);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_TRUE(texture->IsReadable());

    engine::SpritePtr sprite;
    status = -1;
    http.LoadSprite(Url("/png"), [&](int s, engine::SpritePtr sp) { status = s, sprite = sp; });
    ASSERT_TRUE(Until([&] { return status >= 0; }));
    ASSERT_EQ(status, 1);
    EXPECT_EQ(sprite->GetRect().width, 3);
    EXPECT_EQ(sprite->GetRect().height, 2);
    EXPECT_EQ(sprite->Pivot().x, 1.5f);
    EXPECT_EQ(sprite->Pivot().y, 1.0f);
    EXPECT_EQ(sprite->PixelsPerUnit(), 100.0f);

    engine::AudioClipPtr clip;
    status = -1;
    http.LoadAudioClip(
        Url("/wav"), [&](int s, engine::AudioClipPtr c) { status = s, clip = c; }, 20, 5, 0);
    ASSERT_TRUE(Until([&] { return status >= 0; }));
    ASSERT_EQ(status, 1);
    EXPECT_EQ(clip->Frames(), 400u);

    // A body that does not decode is a failed attempt: retried, then status 0.
    struct Bad {
        const char* name;
        std::function<void(std::function<void(int)>)> load;
    };
    std::vector<Bad> bad = {{"text as a texture",
                             [&](auto done) {
                                 http.LoadTexture2D(
                                     Url("/text"), [done](int s, engine::TexturePtr) { done(s); }, 5, 1);
                             }},
                            {"text as a sprite",
                             [&](auto done) {
                                 http.LoadSprite(
                                     Url("/text"), [done](int s, engine::SpritePtr) { done(s); }, 5, 1);
                             }},
                            {"wav as ogg", [&](auto done) {
                                 http.LoadAudioClip(
                                     Url("/wav"), [done](int s, engine::AudioClipPtr) { done(s); }, 14, 5, 1);
                             }}};
    for (auto& b : bad) {
        SCOPED_TRACE(b.name);
        std::vector<int> statuses;
        const int before = server.Attempts("/text") + server.Attempts("/wav");
        b.load([&](int s) { statuses.push_back(s); });
        ASSERT_TRUE(Until([&] {
            return server.Attempts("/text") + server.Attempts("/wav") == before + 1 &&
                   world.Engine().Web().InFlight() == 0;
        }));
        world.Step(PHttpCtr::waitT);
        ASSERT_TRUE(Until([&] { return !statuses.empty(); }));
        EXPECT_EQ(server.Attempts("/text") + server.Attempts("/wav"), before + 2);
        EXPECT_EQ(statuses, std::vector<int>{0});
    }
    EXPECT_EQ(LinesWith("PHttpCtr.LoadTexture2D connect timeout retry left count:0").size(), 1u);
    EXPECT_EQ(LinesWith("PHttpCtr.LoadSprite connect timeout retry left count:0").size(), 1u);
    EXPECT_EQ(LinesWith("PHttpCtr.LoadAudioClip connect timeout retry left count:0").size(), 1u);
}

TEST_F(PHttpCtrTest, LoadersRefuseAddressesThatAreNotAbsolute) {
    int calls = 0;
    EXPECT_THROW(http.LoadTexture2D(
                     "png/relative", [&](int, engine::TexturePtr) { ++calls; }, 5, 2),
                 HttpError);
    EXPECT_THROW(http.LoadSprite("", [&](int, engine::SpritePtr) { ++calls; }), HttpError);
    EXPECT_THROW(http.LoadAudioClip(
                     "wav", [&](int, engine::AudioClipPtr) { ++calls; }, 20, 5, 0),
                 HttpError);
    // A space is percent-encoded, not refused.
    server.Answer("/a b.png", 200, test::PngBytes(1, 1), "image/png");
    http.LoadTexture2D(
        Url("/a b.png"), [&](int s, engine::TexturePtr) { calls += 10 * s; }, 5, 0);
    ASSERT_TRUE(Until([&] { return calls > 0; }));
    EXPECT_EQ(calls, 10);

    // The binary loader converts inside its routine and reports null once.
    std::vector<base::BytesPtr> got;
    http.LoadBinary(
        "not/absolute", [&](base::BytesPtr b) { got.push_back(b); }, "", 5, 3);
    world.Steps(5, 1.0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0]);
}

TEST_F(PHttpCtrTest, LoadBinaryWritesThroughAStagedFile) {
    test::TempDir dir;
    std::vector<base::BytesPtr> got;
    auto cb = [&](base::BytesPtr b) { got.push_back(b); };
    const std::string dest = dir / "new/folder/file.bin";
    http.LoadBinary(Url("/text"), cb, dest, 5, 0);
    ASSERT_TRUE(Until([&] { return got.size() == 1; }));
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(std::string(got[0]->begin(), got[0]->end()), "hello");
    EXPECT_EQ(test::ReadFile(dest), "hello");
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir / "new/folder"))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"file.bin"});

    // Replaces what is there; no destination hands the bytes only.
    http.LoadBinary(Url("/object"), cb, dest, 5, 0);
    http.LoadBinary(Url("/png"), cb, "", 5, 0);
    ASSERT_TRUE(Until([&] { return got.size() == 3; }));
    EXPECT_EQ(test::ReadFile(dest), "{\"a\":1,\"b\":\"x\"}");

    // A destination that cannot be written is a failure, not a silent success.
    http.LoadBinary(Url("/text"), cb, dir.Path(), 5, 0);
    ASSERT_TRUE(Until([&] { return got.size() == 4; }));
    EXPECT_FALSE(got[3]);

    // Every failed attempt writes the transfer's error text.
    console.Clear();
    http.LoadBinary(Url("/missing"), cb, dest, 5, 1);
    ASSERT_TRUE(Until([&] { return Settled(1); }));
    world.Step(PHttpCtr::waitT);
    ASSERT_TRUE(Until([&] { return got.size() == 5; }));
    EXPECT_EQ(LinesWith("PHttpCtr.LoadBinary connect timeout retry left count:0").size(), 1u);
    EXPECT_FALSE(got[4]);
    EXPECT_EQ(LinesWith("HTTP/1.1 404 Not Found").size(), 2u);
    EXPECT_EQ(test::ReadFile(dest), "{\"a\":1,\"b\":\"x\"}");
}

TEST_F(PHttpCtrTest, DictionarySignature) {
    const std::string salt = "salt.example.io";
    auto empty = PHttpCtr::Md5CheckData(Dict({}));
    EXPECT_EQ(empty->Get("CheckStr").AsString(), Md5(salt));

    auto form =
        Dict({{"Tags", "t"}, {"DID", "d"}, {"Platform", "p"}, {"ClientVersion", "1.0"}, {"Skip", Value()}});
    PHttpCtr::Md5CheckData(form);
    const std::string first = Md5("1.0dpt" + salt);
    EXPECT_EQ(form->Get("CheckStr").AsString(), first);
    EXPECT_EQ(form->Size(), 6u);
    // Signing again covers the first check value too ("CheckStr" sorts before "ClientVersion").
    PHttpCtr::Md5CheckData(form);
    const std::string second = Md5(first + "1.0dpt" + salt);
    EXPECT_EQ(form->Get("CheckStr").AsString(), second);
    // Keys sort by character code: upper case before lower case.
    EXPECT_EQ(PHttpCtr::Md5CheckData(Dict({{"b", "1"}, {"B", "2"}, {"a", "3"}}))->Get("CheckStr").AsString(),
              Md5("231" + salt));

    PHttpCtr::SetMd5CheckKey("other-salt", "Sig");
    auto later = PHttpCtr::Md5CheckData(Dict({{"x", "1"}}));
    EXPECT_EQ(later->Get("Sig").AsString(), Md5("1other-salt"));
    EXPECT_FALSE(later->Contains("CheckStr"));
    EXPECT_EQ(form->Get("CheckStr").AsString(), second);
    EXPECT_THROW(PHttpCtr::Md5CheckData(base::DictPtr()), HttpError);
}

TEST_F(PHttpCtrTest, UrlSignature) {
    const std::string salt = "salt.example.io";
    EXPECT_EQ(PHttpCtr::Md5CheckData(std::string("http://h.test/p?b=2&a=1")),
              "http://h.test/p?a=1&b=2&CheckStr=" + Md5("12" + salt));
    // Values as they stand, undecoded.
    EXPECT_EQ(PHttpCtr::Md5CheckData(std::string("/p?k=a%20b")),
              "/p?k=a%20b&CheckStr=" + Md5("a%20b" + salt));

    // The splitting stays as the server expects it, with a warning for what it cuts.
    console.Clear();
    EXPECT_EQ(PHttpCtr::Md5CheckData(std::string("/p?t=YWI=&u=1")),
              "/p?t=YWI&u=1&CheckStr=" + Md5("YWI1" + salt));
    EXPECT_EQ(LinesWith("holds \"=\"").size(), 1u);
    EXPECT_EQ(PHttpCtr::Md5CheckData(std::string("/p?a=1?b=2")), "/p?a=1&CheckStr=" + Md5("1" + salt));
    EXPECT_EQ(LinesWith("second \"?\"").size(), 1u);

    for (const char* bad : {"/p", "/p?", "/p?a", "/p?a=1&b", "/p?a=1&", "/p?a=1&a=2"}) {
        EXPECT_THROW(PHttpCtr::Md5CheckData(std::string(bad)), HttpError) << bad;
    }
    // The salt never shows in the log.
    EXPECT_TRUE(LinesWith(salt).empty());
}

TEST_F(PHttpCtrTest, TheSaltComesFromTheSettings) {
    world.Engine().SetSettings(Dict({}));
    console.Clear();
    EXPECT_EQ(PHttpCtr::Md5CheckData(Dict({{"a", "1"}}))->Get("CheckStr").AsString(), Md5("1"));
    world.Engine().SetSettings(Dict({{"webTransKey", "k2.example.org"}}));
    EXPECT_EQ(PHttpCtr::WebTransKey(), "k2.example.org");
    PHttpCtr::SetMd5CheckKey("given", "CheckStr");
    EXPECT_EQ(PHttpCtr::WebTransKey(), "given");
}

TEST_F(PHttpCtrTest, RetryRecordsKeepTheirArgumentsAcrossAttempts) {
    server.Post("/flaky", [&](const httplib::Request& req, httplib::Response& res) {
        res.status = server.Attempts("/flaky") < 3 ? 500 : 200;
        res.set_content(req.body, "text/plain");
    });
    http.Post(Url("/flaky"), Dict({{"k", "v"}}), OnText(), Dict({{"X-T", "1"}}), 5, 4);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Until([&] { return Settled(i + 1, "/flaky"); }));
        world.Step(PHttpCtr::waitT);
        ASSERT_TRUE(Until([&] {
            return LinesWith("PHttpCtr.Post connect timeout retry left count:" + std::to_string(3 - i))
                       .size() == 1;
        }));
    }
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results[0].first, 1);
    EXPECT_EQ(results[0].second.AsString(), "k=v");
    EXPECT_EQ(server.Last("/flaky").Header("X-T"), "1");
    EXPECT_EQ(server.Attempts("/flaky"), 3);
}

}  // namespace
