/*
 * Checks screen captures, screenshots, blurring, Base64 pictures and web images against a real
 * renderer and a loopback HTTP server. A test pattern stores each pixel's coordinates in its
 * colour, so a captured texture itself tells which rectangle it came from. Captures are queued and
 * answered at the end of a frame, and file writes and downloads finish some frames later, so tests
 * step the world before looking at results. The web tests add the server underneath the capture
 * fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/PMTDispatcher.h"
#include "engine/io/FileUtil.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "res/codec/Base64.h"
#include "res/files/PFileCtr.h"
#include "scene/SceneFixture.h"
#include "scene/ui/PUICtr.h"
#include "support/HttpFixture.h"

namespace {

using engine::PixelRect;
using engine::Rgba8;
using engine::Vector2;
using PModule::PUICtr;

// Paints every screen pixel with its own coordinates (low bits in red and green, high bits in
// blue) and `mark` in alpha, so a read says where it came from and when it was drawn.
struct CoordinatePattern : engine::DrawSource {
    std::uint8_t mark = 255;
    void CollectForCamera(const engine::Camera&, std::vector<engine::DrawItem>&) override {}
    // One overlay item is enough, since Draw fills the whole target. Nothing is collected for
    // cameras.
    void CollectOverlay(std::vector<engine::DrawItem>& out) override { out.push_back({this, nullptr, 0, 0}); }
    void Draw(const engine::DrawItem&, engine::DrawView& view) override {
        engine::Texture& px = view.Target().Pixels();
        for (int y = 0; y < px.Height(); ++y)
            for (int x = 0; x < px.Width(); ++x) px.SetPixel(x, y, At(x, y, mark));
    }
    // Blue holds the high bits, three for x and five for y, which covers screens up to 2048 ×
    // 8192. Pixel (300, 860) becomes red 44, green 92 and blue 1 | (3 << 3) = 25; Source reads it
    // back as 44 + 256 and 92 + 768.
    static Rgba8 At(int x, int y, std::uint8_t mark) {
        return Rgba8(static_cast<std::uint8_t>(x & 255), static_cast<std::uint8_t>(y & 255),
                     static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 3)), mark);
    }
};

// The screen rectangle a texture of the pattern was read from.
PixelRect Source(const engine::Texture& t) {
    auto where = [](Rgba8 c, int& x, int& y) {
        x = c.r | ((c.b & 7) << 8);
        y = c.g | ((c.b >> 3) << 8);
    };
    // Only two opposite corners are decoded. If the texture were scaled, their distance would no
    // longer match its size, which the two checks below catch.
    int x0, y0, x1, y1;
    where(t.GetPixel(0, 0), x0, y0);
    where(t.GetPixel(t.Width() - 1, t.Height() - 1), x1, y1);
    EXPECT_EQ(x1 - x0 + 1, t.Width()) << "the read is one whole rectangle";
    EXPECT_EQ(y1 - y0 + 1, t.Height());
    return {x0, y0, t.Width(), t.Height()};
}

std::string Str(PixelRect r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

// A 1080 × 1920 screen showing the pattern, the blur shader in the catalog, and the dispatcher
// that brings file writes back to the main thread.
struct CaptureTest : scenetest::SceneFixture {
    CoordinatePattern pattern;
    CaptureTest() {
        // Made before any test asks for a saved screenshot, whose callback depends on it.
        PModule::PSltCtr::Slt<PModule::PMTDispatcher>();
        world.Engine().Screen().width = 1080;
        world.Engine().Screen().height = 1920;
        R().AddSource(&pattern);
        engine::PackSpec spec;
        spec.bundles.push_back(
            {"fx", "fx.bundle", false, {test::Entry("shader_gaussian_blur.shader", "blur")}, false});
        world.Engine().Assets().AddCatalogFile(test::PackInto(dir / "cat", spec));
    }
    // The renderer holds a plain pointer to the member, and members die before the base class with
    // its world, so the pattern has to be taken out here.
    ~CaptureTest() override { R().RemoveSource(&pattern); }
    engine::Renderer& R() { return world.Engine().Service<engine::Renderer>(); }
    // Asks the file class for the path, so tests look in the same folder that relative names are
    // resolved against.
    std::string Persistent(const std::string& rel) {
        return PModule::PSltCtr::Slt<PModule::PFileCtr>()->GetPersistentDataPath(rel);
    }
};

TEST_F(CaptureTest, CapturesAreCentredMovedAndKeptOnTheScreen) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Size and offset from the centre, then the rectangle expected. For 300 × 200 the corner is
    // (1080 - 300) / 2 = 390 and (1920 - 200) / 2 = 860; an offset of 10.7, -20 moves it to 400,
    // 840. An offset that is not a number counts as 0, and such a size takes the screen's.
    struct Case {
        double w, h, x, y;
        const char* rect;
    } cases[] = {
        {300, 200, 0, 0, "390,860,300,200"},
        {300.9, 200.5, 10.7, -20, "400,840,300,200"},  // truncated
        {0, 0, 0, 0, "0,0,1080,1920"},                 // a zero side takes the screen's
        {-5, 200, 0, 0, "0,860,1080,200"},
        {5000, 1e12, 0, 0, "0,0,1080,1920"},       // cut to the screen
        {300, 200, 2000, -5000, "780,0,300,200"},  // moved back onto it
        {nan, 100, nan, 0, "0,910,1080,100"},
    };
    std::vector<std::string> got(std::size(cases)), order;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The callbacks run in the later Step, when the loop is over, so the index is captured by
        // value and the result lists by reference.
        PUICtr::CaptureScreen(
            [&got, &order, i](engine::AnyTexturePtr t) {
                order.push_back("cb");
                ASSERT_TRUE(t);
                EXPECT_EQ(t->Kind(), engine::TextureKind::Plain2D) << "any type but 0 is not blurred";
                got[i] = Str(Source(*t));
            },
            [&order] { order.push_back("jump"); }, Vector2(static_cast<float>(c.w), static_cast<float>(c.h)),
            Vector2(static_cast<float>(c.x), static_cast<float>(c.y)), 1, nullptr);
    }
    EXPECT_TRUE(order.empty()) << "nothing is read before the end of the frame";
    world.Step();
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(got[i], cases[i].rect) << "case " << i;
    // An interface jump comes first and a callback last, so no caller gets its picture before the
    // first jump has run.
    EXPECT_EQ(order.front(), "jump");
    EXPECT_EQ(order.back(), "cb");
    EXPECT_EQ(R().FramesDrawn(), 1u) << "every read of the frame shares one drawing";

    PUICtr::CaptureScreen(
        nullptr, [] {}, {1, 1}, {0, 0}, 1);
    world.Step();
    // A missing callback is reported in the log and the frame goes on.
    EXPECT_TRUE(Logged("PUICtr.CaptureScreen: callback and uiJump are required"));
}

TEST_F(CaptureTest, TheFrameIsReadAtItsEndAndTheInterfaceJumpsAfterTheRead) {
    engine::AnyTexturePtr captured, after;
    // The mark dates the read: 255 would mean the moment of the call, 7 the end of the frame, and
    // 9 a read after the jump.
    PUICtr::CaptureScreen([&](engine::AnyTexturePtr t) { captured = t; },
                          [&] {
                              pattern.mark = 9;  // what the interface shows next
                              // Asked for from inside the end-of-frame work, so this request must
                              // join the next frame and not the one being handled.
                              PUICtr::ScreenShoot([&](engine::AnyTexturePtr t) { after = t; });
                          },
                          {8, 8}, {0, 0}, 1);
    pattern.mark = 7;  // later in the same frame
    world.Step();
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->GetPixel(3, 3).a, 7);
    EXPECT_FALSE(after) << "a screenshot asked for after the read waits for the next frame's end";
    world.Step();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->GetPixel(3, 3).a, 9);
}

TEST_F(CaptureTest, ScreenshotsTakeTheirRectangleOrTheWholeScreen) {
    // Here x and y are the corner itself, not an offset from the centre. A zero or negative side
    // takes the screen's, and the corner is then moved so that the rectangle fits: height 0 gives
    // 1920, which forces y from 20 to 0, and x 2000 with width 100 becomes 980.
    struct Case {
        int x, y, w, h;
        const char* rect;
    } cases[] = {
        {0, 0, 0, 0, "0,0,1080,1920"},        {10, 20, 300, 400, "10,20,300,400"},
        {10, 20, 300, 0, "10,0,300,1920"},    {-50, -50, 100, 100, "0,0,100,100"},
        {2000, 0, 100, 100, "980,0,100,100"}, {0, 0, 100000, -3, "0,0,1080,1920"},
    };
    std::vector<std::string> got(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        PUICtr::ScreenShoot([&got, i](engine::AnyTexturePtr t) { got[i] = t ? Str(Source(*t)) : "null"; }, "",
                            cases[i].x, cases[i].y, cases[i].w, cases[i].h);
    world.Step();
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(got[i], cases[i].rect) << "case " << i;
}

TEST_F(CaptureTest, ScreenshotsAreSavedByTheirExtensionBeforeTheCallback) {
    struct Case {
        const char* name;
        const char* format;  // "" writes nothing
    } cases[] = {{"shot.PNG", "png"}, {"shot.jpg", "jpg"}, {"shot.Tga", "tga"}, {"shot.bmp", ""}};
    for (const Case& c : cases) {
        const std::string path = dir / c.name;
        // The callback replaces this with what it finds, so the test can tell a late answer from a
        // wrong one.
        std::string seen = "not called";
        PUICtr::ScreenShoot(
            [&](engine::AnyTexturePtr t) {
                std::string bytes;
                // The file is read inside the callback, which proves that it was complete by the
                // time the caller was told.
                seen = !t ? "no texture" : engine::ReadWholeFile(path, bytes) ? bytes : "no file";
            },
            path, 100, 200, 16, 8);
        SCOPED_TRACE(c.name);
        const std::string fmt = c.format;
        world.Step();
        // With no writer for the extension there is nothing to wait for, so a single step has to
        // bring the callback.
        if (fmt.empty()) {
            EXPECT_EQ(seen, "no file") << "called back at the frame's end, with nothing written";
            continue;
        }
        world.StepUntil([&] { return seen != "not called"; }, 20, 0);
        // More than 18 bytes rules out the short marker texts and makes the TGA header reads below
        // stay inside the data.
        ASSERT_GT(seen.size(), 18u) << seen;
        const auto* b = reinterpret_cast<const std::uint8_t*>(seen.data());
        if (fmt == "tga") {
            EXPECT_TRUE(b[2] == 2 || b[2] == 10) << "true-colour TGA";
            // A TGA header keeps width and height as little-endian 16-bit values at bytes 12 and
            // 14. The picture is not decoded, so these fields are what is checked.
            EXPECT_EQ(b[12] | (b[13] << 8), 16);
            EXPECT_EQ(b[14] | (b[15] << 8), 8);
            continue;
        }
        auto decoded = engine::Texture2D::Decode({b, seen.size()});
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Width(), 16);
        EXPECT_EQ(decoded->Height(), 8);
        // Only PNG keeps the exact colours; JPG is lossy, so its coordinates could not be decoded
        // and just the size is compared.
        if (fmt == "png") {
            EXPECT_EQ(Str(Source(*decoded)), "100,200,16,8") << "the pixels as read";
        }
    }
}

TEST_F(CaptureTest, BlurDownSamplesAndBlursByHandKnownPixels) {
    // One white pixel on black, 9 × 9.
    auto dot = std::make_shared<engine::Texture2D>(9, 9);
    // The black is opaque, so a blur that also averages alpha has to leave it at 255.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) dot->SetPixel(x, y, {0, 0, 0, 255});
    dot->SetPixel(4, 4, {255, 255, 255, 255});
    // Scripts pass the same keys, so the spelling "blueSize" is part of the interface and has to
    // stay.
    auto cfg = [](int blur, int down, int rounds) {
        return base::MakeDict({{"blueSize", blur}, {"downSample", down}, {"iterations", rounds}});
    };

    auto copy = PUICtr::GaussianBlur(dot, cfg(1, 1, 0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Pixels(), dot->Pixels()) << "no rounds: the copy itself";

    auto once = PUICtr::GaussianBlur(dot, cfg(1, 1, 1));
    ASSERT_TRUE(once);
    // (1 6 15 20 15 6 1) / 64 across, then down, each rounded: 255·20/64 → 80 → 80·20/64 → 25.
    EXPECT_EQ(once->GetPixel(4, 4).r, 25);
    EXPECT_EQ(once->GetPixel(5, 4).r, 19);  // 255·15/64 → 60 → 60·20/64 → 19
    EXPECT_EQ(once->GetPixel(4, 4).a, 255);
    // The weights reach three pixels to each side and the corner is four away from the dot, so one
    // round leaves it black.
    EXPECT_EQ(once->GetPixel(0, 0).r, 0);

    // The radius grows by "blueSize" each round: the second round reaches farther.
    auto twice = PUICtr::GaussianBlur(dot, cfg(3, 1, 2));
    // This pixel lies four columns from the dot, out of reach for one round at radius 1.
    EXPECT_GT(twice->GetPixel(0, 4).r, 0);

    // Each side is divided by the factor: 1080 / 4 = 270 and 1920 / 4 = 480. Zero and negative
    // factors act as 1, and a side never falls below one pixel, as 9 / 100 shows.
    struct Size {
        int w, h, down, outW, outH;
    } sizes[] = {{1080, 1920, 4, 270, 480}, {9, 9, 0, 9, 9}, {9, 9, -3, 9, 9}, {9, 9, 100, 1, 1}};
    for (const Size& s : sizes) {
        auto src = std::make_shared<engine::Texture2D>(s.w, s.h);
        auto out = PUICtr::GaussianBlur(src, cfg(1, s.down, 0));
        ASSERT_TRUE(out);
        EXPECT_EQ(out->Width(), s.outW) << s.down;
        EXPECT_EQ(out->Height(), s.outH) << s.down;
    }
    auto quarter = PUICtr::GaussianBlur(dot, cfg(1, 3, 0));
    auto scaled = std::make_shared<engine::RenderTexture>(3, 3);
    engine::Blit(dot.get(), scaled.get());
    // With no rounds the result has to equal a plain Blit to 3 × 3, since 9 / 3 = 3, pixel for
    // pixel.
    EXPECT_EQ(quarter->Pixels(), scaled->Pixels()) << "the down-sampled copy";

    // Two billion rounds would keep the test from ever ending if the count were taken as given.
    EXPECT_TRUE(PUICtr::GaussianBlur(dot, cfg(1, 1, 2000000000))) << "rounds are bounded";
    EXPECT_EQ(PUICtr::GaussianBlur(dot, nullptr)->Pixels(), dot->Pixels()) << "no settings: a copy";
    EXPECT_FALSE(PUICtr::GaussianBlur(nullptr, cfg(1, 1, 1)));
}

TEST_F(CaptureTest, ScriptsCaptureBlurAndSaveByTheNamesTheyKnow) {
    const std::string file = Persistent("shots/lua.png");
    // Tables with x and y stand for the vectors, and type 0 asks for the blurred capture. Saving
    // the screenshot takes longest, so its callback is the one waited for.
    Run("PUICtr = PModule.PUICtr\n"
        "got = {}\n"
        "PUICtr.CaptureScreen(function(t) got.w, got.h = t.width, t.height end,"
        "  function() got.jumped = true end, {x = 300, y = 200}, {x = 0, y = 0}, 0,"
        "  {blueSize = 1, downSample = 2, iterations = 1})\n"
        "PUICtr.ScreenShoot(function(t) got.shot = t.width end, '" +
        file + "', 0, 0, 4, 4)\n");
    EXPECT_TRUE(world.StepUntil([&] { return Eval("got.shot ~= nil").AsBool(); }, 20, 0));
    // Half of 300 × 200, because "downSample" is 2.
    EXPECT_EQ(Eval("got.w").AsInt(), 150);
    EXPECT_EQ(Eval("got.h").AsInt(), 100);
    EXPECT_TRUE(Eval("got.jumped").AsBool());
    EXPECT_TRUE(std::filesystem::exists(file));

    std::string error;
    // Run on the Lua state directly, since the script is expected to fail and its error text is
    // needed.
    EXPECT_FALSE(Lua()->luaState->Run("PUICtr.ScreenShoot(nil, '/etc/pm-shot.png')", "=test", &error));
    EXPECT_FALSE(error.empty()) << "scripts write only where they may";
    // A missing texture comes back as nil and raises no error.
    Run("b = PUICtr.GaussianBlur(nil, {})");
    EXPECT_TRUE(Eval("b == nil").AsBool());
}

TEST_F(CaptureTest, Base64TextBecomesASpriteOrNothingWithTheErrorLine) {
    const std::string png = test::PngBytes(6, 4, 0, 255, 0, 255);
    const std::string good =
        PModule::Base64Encode({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
    // The decoded picture fills the whole sprite, and the pivot is in pixels: half of 6 × 4 is (3,
    // 2).
    auto s = PUICtr::Base64ToSprite(good);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetRect(), engine::Rect(0, 0, 6, 4));
    EXPECT_EQ(s->Pivot(), Vector2(3, 2)) << "pivot at the centre";
    EXPECT_EQ(s->Texture()->GetPixel(5, 3).g, 255);

    const std::string notImage = PModule::Base64Encode({reinterpret_cast<const std::uint8_t*>("hello"), 5});
    // Four ways to fail: characters outside the alphabet, sound Base64 of something that is no
    // picture, empty text, and a picture cut off after seven characters.
    for (const std::string& bad :
         {std::string("not base64 at all!"), notImage, std::string(), good.substr(0, 7)}) {
        // Cleared for each case, so the line found below comes from this input and not from an
        // earlier one.
        console.Clear();
        EXPECT_FALSE(PUICtr::Base64ToSprite(bad)) << bad;
        EXPECT_TRUE(Logged("Base64ToSprite Error")) << bad;
    }
}

// The loopback server outlives the engine's connections: it is made first and goes last.
struct ServerFirst {
    test::HttpFixture server;
};

// C++ builds bases in the order listed and destroys them in reverse, so the order of these two
// must not change.
struct WebImageTest : ServerFirst, CaptureTest {
    WebImageTest() {
        server.Answer("/a.png", 200, test::PngBytes(3, 2, 0, 0, 255, 255), "image/png");
        server.Answer("/junk.png", 200, "not a picture", "image/png");
        std::string huge = test::PngBytes(1, 1, 255, 0, 0, 255);
        const char side[4] = {0x00, 0x00, 0x27, 0x10};  // 10000 × 10000 in the header only
        // In a PNG the width starts at byte 16 and the height at byte 20, both big-endian; 0x2710
        // is 10000. The body still holds one pixel, so only the claimed size is large.
        std::memcpy(&huge[16], side, 4);
        std::memcpy(&huge[20], side, 4);
        server.Answer("/huge.png", 200, huge, "image/png");
    }
    // Runs GetSpriteWeb to its answer: "null", or the sprite's size.
    std::string Fetch(const std::string& url, const std::string& relPath, int loadTp) {
        // An answer is never an empty string, because a missing sprite gives "null", so empty
        // means that the callback has not run yet.
        std::string got;
        PUICtr::GetSpriteWeb(
            url,
            [&got](engine::SpritePtr s) {
                got = s ? std::to_string(static_cast<int>(s->GetRect().width)) + "x" +
                              std::to_string(static_cast<int>(s->GetRect().height))
                        : "null";
            },
            relPath, loadTp);
        EXPECT_TRUE(world.StepUntil([&] { return !got.empty(); }, 20, 0));
        return got;
    }
    bool Exists(const std::string& rel) { return std::filesystem::exists(Persistent(rel)); }
};

TEST_F(WebImageTest, LoadTypesReadTheCacheFileDownloadAndWriteIt) {
    EXPECT_EQ(Fetch(server.Url("/a.png"), "", 1), "3x2");
    // The server's count shows whether an answer came over the network or from the file. It rises
    // to 2 for the missing file below and then has to stay there.
    EXPECT_EQ(server.Attempts("/a.png"), 1);

    // Local first: a missing file downloads and then writes the file.
    EXPECT_EQ(Fetch(server.Url("/a.png"), "img/a.png", 3), "3x2");
    EXPECT_EQ(server.Attempts("/a.png"), 2);
    // The sprite is handed over without waiting for the file, so the file gets its own wait before
    // the cached reads.
    EXPECT_TRUE(world.StepUntil([&] { return Exists("img/a.png"); }, 20, 0));
    // ... and a file that is there makes no request.
    EXPECT_EQ(Fetch(server.Url("/a.png"), "img/a.png", 3), "3x2");
    EXPECT_EQ(Fetch(server.Url("/a.png"), "img/a.png", 2), "3x2");
    EXPECT_EQ(server.Attempts("/a.png"), 2);

    // Local only: nothing there is null, and no name is null at once.
    EXPECT_EQ(Fetch(server.Url("/a.png"), "img/none.png", 2), "null");
    // No step lies between the call and the check, so the callback has to run inside GetSpriteWeb.
    std::string at = "not yet";
    PUICtr::GetSpriteWeb(
        server.Url("/a.png"), [&](engine::SpritePtr s) { at = s ? "sprite" : "null"; }, "", 2);
    EXPECT_EQ(at, "null");
    EXPECT_EQ(server.Attempts("/a.png"), 2);

    // A name of another extension is not written; the download still counts.
    EXPECT_EQ(Fetch(server.Url("/a.png"), "img/a.gif", 1), "3x2");
    // A few more frames give a wrongly started write time to show up before its absence is
    // checked.
    world.Steps(3);
    EXPECT_FALSE(Exists("img/a.gif"));
}

TEST_F(WebImageTest, BadAddressesPicturesAndCacheNamesGiveNullAndLeaveNothing) {
    const std::string local = dir / "secret.png";
    // A real picture stands at this path, so null for the first two cases comes from refusing the
    // address and not from a missing file.
    test::WriteFile(local, test::PngBytes(2, 2, 255, 0, 0, 255));
    struct Case {
        std::string url, relPath;
        int loadTp;
    } cases[] = {
        {"file://" + local, "", 1},
        {local, "", 1},
        {"ftp://127.0.0.1/a.png", "", 3},
        {"", "", 1},
        {server.Url("/junk.png"), "", 1},
        {server.Url("/huge.png"), "", 1},
        {server.Url("/missing.png"), "", 1},
        {server.Url("/a.png"), "../../escape.png", 2},  // a cache name out of the folder reads nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fetch(c.url, c.relPath, c.loadTp), "null") << c.url << " " << c.relPath;
    EXPECT_TRUE(Logged("only http and https addresses are loaded"));

    // Downloads well, but a name that leaves the folder is never written.
    EXPECT_EQ(Fetch(server.Url("/a.png"), "../../escape.png", 3), "3x2");
    world.Steps(3);
    // Going up from the data folder could land in either of these places, so both are checked.
    EXPECT_FALSE(std::filesystem::exists(dir / "data/escape.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.png"));
}

TEST_F(WebImageTest, ImagesOfNodesTakeWebSpritesAndNewNodesShowThem) {
    auto root = engine::Node::Create("Root");
    root->AddComponent<engine::RectTransform>();
    auto child = engine::Node::Create("Pic", root.get());
    auto img = child->AddComponent<engine::Image>();
    // A start size unlike the picture's 3 × 2 makes both the resizing and its absence visible.
    img->GetRectTransform()->SetSizeDelta({50, 50});

    PUICtr::ChangeImageWeb(root.get(), "Pic", server.Url("/a.png"));
    EXPECT_TRUE(world.StepUntil([&] { return img->GetSprite() != nullptr; }, 20, 0)) << "no cb needed";
    EXPECT_EQ(img->GetRectTransform()->GetSizeDelta(), Vector2(3, 2)) << "resized by default";

    std::vector<std::string> heard;
    auto note = [&heard](engine::Ref<engine::Image> i) { heard.push_back(i ? "image" : "null"); };
    PUICtr::ChangeImageWeb(root.get(), "Nobody", server.Url("/a.png"), note);
    EXPECT_EQ(heard, std::vector<std::string>{"null"}) << "no image: null at once";
    // Set back to 50 × 50, because the first request has already resized the image.
    img->GetRectTransform()->SetSizeDelta({50, 50});
    PUICtr::ChangeImageWeb(root.get(), "Pic", server.Url("/a.png"), note, false);
    // Resizing is left at its default here, but a failed picture must not touch the size, so 50 ×
    // 50 still holds at the end.
    PUICtr::ChangeImageWeb(root.get(), "Pic", server.Url("/junk.png"), note);
    EXPECT_TRUE(world.StepUntil([&] { return heard.size() == 3; }, 20, 0));
    // The two downloads may finish in either order, so the answers are counted and not compared
    // one by one.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "image"), 1);
    EXPECT_EQ(img->GetRectTransform()->GetSizeDelta(), Vector2(50, 50)) << "resize false keeps the size";

    std::vector<std::pair<int, bool>> made;
    // Records the status beside whether a sprite came: 1 goes with a sprite, 0 with none.
    auto record = [&made](int status, engine::SpritePtr s) { made.emplace_back(status, s != nullptr); };
    PUICtr::CreateImageWeb(server.Url("/a.png"), root.get(), record);
    PUICtr::CreateImageWeb(server.Url("/missing.png"), root.get(), record);
    PUICtr::CreateImageWeb("file:///etc/hostname", root.get(), record);
    EXPECT_TRUE(world.StepUntil([&] { return made.size() == 3; }, 20, 0));
    // Sorted because the order of the three answers is not fixed; the failures with status 0 come
    // first.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::pair<int, bool>>{{0, false}, {0, false}, {1, true}}));
    // "Pic" was there already, so the new node is the second child. The two failed requests leave
    // no empty node behind.
    ASSERT_EQ(root->GetChildCount(), 2u) << "one node made, for the one picture";
    engine::Node* shown = root->GetChild(1);
    auto showing = shown->GetComponent<engine::Image>();
    ASSERT_TRUE(showing);
    EXPECT_EQ(showing->GetSprite()->GetRect().width, 3);
    EXPECT_EQ(shown->GetComponent<engine::RectTransform>()->GetSizeDelta(), Vector2(3, 2));
}

}  // namespace
