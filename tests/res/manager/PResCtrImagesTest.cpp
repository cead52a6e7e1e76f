/*
 * Checks saving textures as image files and loading image files as sprites, either within the call
 * or through a callback that comes frames later. One picture of 3 × 2 pixels serves throughout:
 * encoded as PNG it feeds the loads, as a texture it feeds the saves, and the image library
 * decodes what was saved, so loader and saver are not judged by each other alone. The row order
 * ties these forms together, since files start with the top row and textures with the bottom one.
 * The fixture records logged lines, which tell a refusal that warns from one that stays silent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "res/FileTestSupport.h"
#include "res/ResTypes.h"
#include "res/manager/PResCtr.h"

namespace {

using engine::Rgba8;
using PModule::PResCtr;
using PModule::PSltCtr;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

using SpritePtr = std::shared_ptr<engine::Sprite>;

// Rows as an image file stores them, top first: red green blue over white black grey.
const Rgba8 kTopFirst[6] = {{255, 0, 0, 255},     {0, 255, 0, 255}, {0, 0, 255, 255},
                            {255, 255, 255, 255}, {0, 0, 0, 255},   {128, 128, 128, 64}};

std::string PngOfRows() {
    std::string out;
    // Writes into the string through its pointer, passed as the context. The figures at the end
    // are width 3, height 2, 4 channels and a row length of 3 × 4 = 12 bytes, as the colours lie
    // packed without padding.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            // Appending keeps the result right however many pieces the encoder hands over.
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
        },
        &out, 3, 2, 4, kTopFirst, 3 * 4);
    return out;
}

// The same picture as a texture (row 0 at the bottom).
engine::TexturePtr TextureOfRows() {
    auto t = std::make_shared<engine::Texture2D>(3, 2);
    for (int x = 0; x < 3; ++x) {
        // Turns the rows over: for x = 1 the green of the top row goes to (1, 1) and the black of
        // the bottom row, entry 3 + 1 = 4, to (1, 0).
        t->SetPixel(x, 1, kTopFirst[x]);
        t->SetPixel(x, 0, kTopFirst[3 + x]);
    }
    return t;
}

// A file decoded by the image library itself, rows top first; empty when it does not decode.
struct Decoded {
    int w = 0, h = 0;
    std::vector<Rgba8> px;
};
Decoded DecodeFile(const std::string& path) {
    Decoded d;
    int c = 0;
    // Asks for 4 channels whatever the file holds, so that each pixel fills one Rgba8; c merely
    // receives the file's own count.
    unsigned char* p = stbi_load(path.c_str(), &d.w, &d.h, &c, 4);
    if (!p) return d;
    const auto* first = reinterpret_cast<const Rgba8*>(p);
    // The pixels are copied before the library's buffer is released on the next line.
    d.px.assign(first, first + static_cast<std::size_t>(d.w) * static_cast<std::size_t>(d.h));
    stbi_image_free(p);
    return d;
}

// The file service's world (the player's folders in a temporary folder, the main-thread
// dispatcher) with the manager.
struct LocalImages : filetest::FileFixture {
    test::ConsoleCapture console;
    std::shared_ptr<PResCtr> res;

    LocalImages() {
        PModule::RegisterCoreTypes();
        PModule::RegisterResTypes();
        res = PSltCtr::Slt<PResCtr>();
    }
    ~LocalImages() override {
        Drain();
        res.reset();
    }

    std::string Persistent(const std::string& rel = {}) {
        return PSltCtr::Slt<PModule::PFileCtr>()->GetPersistentDataPath(rel);
    }
    int Logged(const std::string& part) const {
        int n = 0;
        // Adds one for each line that contains the text, however often it occurs within that line.
        for (const auto& l : console.Lines()) n += l.find(part) != std::string::npos;
        return n;
    }

    // The routine form's answers: every sprite it was called with.
    struct Answers {
        std::vector<SpritePtr> got;
        // The callback keeps a pointer to this object, which must stay alive and in place until
        // the load has answered. A null sprite is recorded as well, so an answer of none differs
        // from no answer.
        PResCtr::Cb<engine::Sprite> Cb() {
            return [this](SpritePtr s) { got.push_back(std::move(s)); };
        }
    };
    std::vector<SpritePtr> LoadThroughRoutine(const std::string& path) {
        Answers a;
        // With a callback the direct result is null, even for a good file; the sprite comes
        // through the callback alone.
        EXPECT_EQ(PResCtr::LoadSpriteLocal(path, a.Cb()), nullptr);
        EXPECT_TRUE(w.StepUntil([&] { return !a.got.empty(); })) << path;
        // Two more frames, so that a second callback would show up in the returned list.
        w.Steps(2);
        return a.got;
    }
};

// The pivot is in pixels, not in fractions of the size: the centre of 3 × 2 is (1.5, 1). A failed
// ASSERT leaves this helper but not the test that called it.
void ExpectThePicture(const SpritePtr& s, engine::Vector2 pivotInPixels) {
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetRect().x, 0);
    EXPECT_EQ(s->GetRect().y, 0);
    EXPECT_EQ(s->GetRect().width, 3);
    EXPECT_EQ(s->GetRect().height, 2);
    EXPECT_EQ(s->Pivot().x, pivotInPixels.x);
    EXPECT_EQ(s->Pivot().y, pivotInPixels.y);
    const auto& t = s->Texture();
    ASSERT_EQ(t->Width(), 3);
    ASSERT_EQ(t->Height(), 2);
    EXPECT_EQ(t->Pixels(), TextureOfRows()->Pixels());
}

TEST_F(LocalImages, AFileLoadsAsTheWholePictureCentredAtOnceAndFromTheCornerLater) {
    const std::string path = dir / "pics/rows.png";
    test::WriteFile(path, PngOfRows());
    SpritePtr now = PResCtr::LoadSpriteLocal(path);
    ExpectThePicture(now, {1.5f, 1.0f});

    Answers later;
    EXPECT_EQ(PResCtr::LoadSpriteLocal(path, later.Cb()), nullptr);
    EXPECT_TRUE(later.got.empty());  // the read finishes in a later frame
    ASSERT_TRUE(w.StepUntil([&] { return !later.got.empty(); }));
    w.Steps(2);
    ASSERT_EQ(later.got.size(), 1u);
    // The two forms place the pivot differently: the direct load centres it, the callback form
    // puts it at the corner. Callers that switch from one to the other get a shifted picture.
    ExpectThePicture(later.got[0], {0.0f, 0.0f});

    // Nothing is cached: each load makes its own texture.
    EXPECT_NE(later.got[0]->Texture(), now->Texture());
    // The first sprite is still held here, so the new texture cannot reuse its address and the
    // comparison of pointers means something.
    EXPECT_NE(PResCtr::LoadSpriteLocal(path)->Texture(), now->Texture());
    EXPECT_EQ(Logged("FilePathError"), 0);
}

TEST_F(LocalImages, FilesThatAreMissingUnreadableOrNotPicturesGiveNone) {
    const std::string png = PngOfRows();
    // A header that claims 20000 × 100 pixels, wider than decoded images may be, with nothing
    // behind it.
    std::string huge = png.substr(0, 33);
    // A PNG begins with 8 signature bytes and a 25-byte header chunk, 33 in all, in which width
    // and height sit at offset 16 as big-endian numbers: 4E20 is 20000 and 64 is 100. The explicit
    // length 8 is needed because the text contains zero bytes.
    huge.replace(16, 8, std::string("\0\0\x4E\x20\0\0\0\x64", 8));
    test::WriteFile(dir / "text.png", "this is not a picture");
    test::WriteFile(dir / "cut.png", png.substr(0, png.size() / 2));
    test::WriteFile(dir / "huge.png", huge);
    test::WriteFile(dir / "empty.png", "");
    struct Case {
        std::string path;
        // A path with no file behind it is silent, while a file that exists but cannot be read or
        // decoded warns.
        bool warns;
    } cases[] = {
        {dir / "missing.png", false},
        {dir.Path(), false},  // a folder is not a file
        {dir / "text.png", true},
        {dir / "cut.png", true},
        {dir / "huge.png", true},
        {dir / "empty.png", true},
        // Reading at offset 0 of the process's own memory fails with an I/O error; unlike a
        // permission, it binds the superuser too.
        {"/proc/self/mem", true},
    };
    for (const Case& c : cases) {
        // Cleared before each form, as each logs under its own name and is expected to warn at
        // most once.
        console.Clear();
        EXPECT_EQ(PResCtr::LoadSpriteLocal(c.path), nullptr) << c.path;
        EXPECT_EQ(Logged("PResCtr.LoadSpriteSolo FilePathError: "), c.warns ? 1 : 0) << c.path;
        console.Clear();
        const auto got = LoadThroughRoutine(c.path);
        EXPECT_EQ(got, std::vector<SpritePtr>{nullptr}) << c.path;  // exactly once
        EXPECT_EQ(Logged("PResCtr.LoadSpriteLocalCrt FilePathError: "), c.warns ? 1 : 0) << c.path;
    }
}

TEST_F(LocalImages, TheExtensionChoosesTheFormatWithoutRegardToCase) {
    const auto tex = TextureOfRows();
    const std::vector<Rgba8> topFirst(std::begin(kTopFirst), std::end(kTopFirst));
    struct Case {
        const char* name;
        // TGA has no leading signature to look for, so its text is empty and the check below
        // passes for any content.
        const char* magic;  // the file's first bytes
        bool exact;         // lossless
    } written[] = {
        {"a.png", "\x89PNG", true},
        {"b.PNG", "\x89PNG", true},
        {"c.jpg", "\xFF\xD8\xFF", false},
        {"d.TgA", "", true},
    };
    for (bool inBackground : {false, true}) {
        // The test does not create these folders, so saving has to.
        const std::string folder = dir / (inBackground ? "later" : "now");
        for (const Case& c : written) {
            const std::string path = folder + "/" + c.name;
            int done = 0;
            // An empty callback selects the write that is finished on return; a real one selects
            // the background write.
            PResCtr::SaveImagePath(tex, path, inBackground ? PResCtr::DoneCb([&] { ++done; }) : nullptr);
            if (inBackground) {
                EXPECT_EQ(done, 0) << path;
                ASSERT_TRUE(w.StepUntil([&] { return done > 0; })) << path;
                w.Steps(2);
                EXPECT_EQ(done, 1) << path;
            }
            ASSERT_TRUE(fs::exists(path)) << path;
            // With a start position of 0, rfind can match just at the very beginning, so this is a
            // test for a prefix.
            EXPECT_EQ(test::ReadFile(path).rfind(c.magic, 0), 0u) << path;
            const Decoded d = DecodeFile(path);
            EXPECT_EQ(d.w, 3) << path;
            EXPECT_EQ(d.h, 2) << path;
            // JPEG alters the colours, so for that format the size and the first bytes have to do.
            if (c.exact) {
                EXPECT_EQ(d.px, topFirst) << path;
            }
        }
        // Written as nothing; with a callback, it is called at once.
        for (const char* name : {"e.jpeg", "f.bmp", "png", "g.png.txt", "h.png/picture"}) {
            const std::string path = folder + "/" + name;
            int done = 0;
            PResCtr::SaveImagePath(tex, path, inBackground ? PResCtr::DoneCb([&] { ++done; }) : nullptr);
            EXPECT_EQ(done, inBackground ? 1 : 0) << path;
            w.Steps(2);
            EXPECT_FALSE(fs::exists(path)) << path;
        }
    }
    // An extension that is not supported is skipped silently, unlike a texture that cannot be
    // saved.
    EXPECT_EQ(Logged("FilePathError"), 0);
}

TEST_F(LocalImages, ASavedPictureLoadsBackTheSame) {
    const auto tex = TextureOfRows();
    int done = 0;
    // The leading slash does not make the path absolute: the file ends up under the persistent
    // folder, in shots.
    PResCtr::SaveImagePersistentDataPath(tex, "/shots/rows.tga", [&] { ++done; });
    // Without a callback the file is complete on return, so the wait below is for the TGA alone.
    PResCtr::SaveImagePersistentDataPath(tex, "shots/rows.png");
    ASSERT_TRUE(w.StepUntil([&] { return done > 0; }));
    ASSERT_TRUE(fs::exists(Persistent("shots/rows.tga")));
    ExpectThePicture(PResCtr::LoadSpriteLocal(Persistent("shots/rows.png")), {1.5f, 1.0f});
}

TEST_F(LocalImages, TexturesWithoutPicturesWriteNothingAndWarn) {
    auto destroyed = TextureOfRows();
    // The shared pointer stays non-null after this, so the save has to notice a destroyed texture
    // by other means than a null check.
    engine::DestroyImmediate(destroyed.get());
    auto unreadable = TextureOfRows();
    unreadable->SetReadable(false);
    struct Case {
        const char* what;
        engine::AnyTexturePtr tex;
        const char* reason;
    } cases[] = {
        {"render target", std::make_shared<engine::RenderTexture>(3, 2), "not a two-dimensional texture"},
        {"none", nullptr, "not a two-dimensional texture"},
        {"destroyed", destroyed, "no pixels"},
        {"unreadable", unreadable, "no pixels"},
        {"empty", std::make_shared<engine::Texture2D>(), "no pixels"},
    };
    const std::string old = "the earlier picture";
    // Files already stand at both targets, so a save that opened or emptied its file before
    // checking the texture would be caught.
    test::WriteFile(dir / "kept.png", old);
    test::WriteFile(Persistent("kept.png"), old);
    for (const Case& c : cases) {
        console.Clear();
        PResCtr::SaveImagePath(c.tex, dir / "kept.png");
        PResCtr::SaveImagePersistentDataPath(c.tex, "kept.png");
        int done = 0;
        PResCtr::SaveImagePath(c.tex, dir / "kept.png", [&] { ++done; });
        EXPECT_EQ(done, 1) << c.what;  // no write was started
        w.Steps(2);
        EXPECT_EQ(test::ReadFile(dir / "kept.png"), old) << c.what;
        EXPECT_EQ(test::ReadFile(Persistent("kept.png")), old) << c.what;
        const auto lines = console.Lines();
        // Must hold before the lines are indexed. Their order is that of the three calls above,
        // each of which warns under its own name.
        ASSERT_EQ(lines.size(), 3u) << c.what;
        EXPECT_THAT(lines[0], HasSubstr("PResCtr.SaveImagePath FilePathError: ")) << c.what;
        EXPECT_THAT(lines[1], HasSubstr("PResCtr.SaveImagePersistentDataPath FilePathError: ")) << c.what;
        EXPECT_THAT(lines[2], HasSubstr("PResCtr.SaveImageCrt FilePathError: ")) << c.what;
        for (const auto& l : lines) EXPECT_THAT(l, HasSubstr(c.reason)) << c.what;
    }
}

TEST_F(LocalImages, EmptyPathsDoNothingAndPathsLeavingThePersistentFolderAreRefused) {
    const auto tex = TextureOfRows();
    int done = 0;
    PResCtr::SaveImagePath(tex, "", [&] { ++done; });
    PResCtr::SaveImagePersistentDataPath(tex, "", [&] { ++done; });
    PResCtr::SaveImagePersistentDataPath(tex, "");
    w.Steps(3);
    // With an empty path not even the callback comes, whereas a texture that cannot be saved or an
    // unsupported extension calls it at once. Code waiting for the callback has to rule out empty
    // paths itself.
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(console.Lines().empty());

    const std::string base = Persistent();
    // The second path enters a folder and then climbs two levels, ending one above the base. The
    // third differs from the accepted "/shots/rows.tga" by one more slash, and must not reach the
    // root of the file system either.
    for (const char* rel : {"../outside.png", "shots/../../outside.png", "//outside.png"}) {
        console.Clear();
        PResCtr::SaveImagePersistentDataPath(tex, rel);
        EXPECT_EQ(Logged("PResCtr.SaveImagePersistentDataPath FilePathError: "), 1) << rel;
        done = 0;
        PResCtr::SaveImagePersistentDataPath(tex, rel, [&] { ++done; });
        ASSERT_TRUE(w.StepUntil([&] { return done > 0; })) << rel;
        w.Steps(2);
        EXPECT_EQ(done, 1) << rel;
        // One refusal from each of the two saves, as the console was last cleared at the top of
        // the loop.
        EXPECT_EQ(Logged("SafePath refused"), 2) << rel;
        EXPECT_FALSE(fs::exists(fs::path(base).parent_path() / "outside.png")) << rel;
        EXPECT_FALSE(fs::exists("/outside.png")) << rel;
    }
    // Once the singletons are torn down there is no persistent folder: a warning, the callback.
    PModule::PSltCtr::DestroySltAll();
    console.Clear();
    done = 0;
    PResCtr::SaveImagePersistentDataPath(tex, "late.png", [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Logged("PResCtr.SaveImagePersistentDataPath FilePathError: no file service"), 1);
}

TEST_F(LocalImages, AFailedWriteWarnsOrStillEndsTheBackgroundSave) {
    const auto tex = TextureOfRows();
    // A plain file in the folder's place makes the write fail whatever rights the process has.
    test::WriteFile(dir / "blocker", "a file where a folder should be");
    PResCtr::SaveImagePath(tex, dir / "blocker/a.png");
    EXPECT_EQ(Logged("PResCtr.SaveImagePath FilePathError: "), 1);
    int done = 0;
    PResCtr::SaveImagePath(tex, dir / "blocker/a.png", [&] { ++done; });
    ASSERT_TRUE(w.StepUntil([&] { return done > 0; }));
    w.Steps(2);
    // In the background form the callback says that the save has ended, not that it worked; the
    // failure shows in the log alone.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Logged("WriteBinaryAsync error:"), 1);
    EXPECT_EQ(test::ReadFile(dir / "blocker"), "a file where a folder should be");
}

TEST_F(LocalImages, ScriptsSaveAndLoadThroughTheRegisteredOperations) {
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("PModule.PResCtr");
    ASSERT_NE(t, nullptr);
    // The C++ functions are static, but scripts find them as instance methods and pass the manager
    // as the receiver.
    base::Value self(std::static_pointer_cast<base::Object>(res));
    auto method = [&](const char* name) {
        auto m = t->FindMethods(name, base::Bind::Instance | base::Bind::Public);
        // Exactly one public method per name is expected, so registering an overload under one of
        // these names fails here.
        EXPECT_EQ(m.size(), 1u) << name;
        return m.at(0);
    };
    using V = std::vector<base::Value>;
    int saved = 0;
    auto onSaved = base::MakeFunction([&](std::span<const base::Value>) { ++saved; });
    method("SaveImagePersistentDataPath")
        ->Invoke(self, V{base::Value(TextureOfRows()), "s/rows.png", onSaved});
    ASSERT_TRUE(w.StepUntil([&] { return saved > 0; }));

    const std::string path = Persistent("s/rows.png");
    // Leaving the callback out selects the direct load, hence the centred pivot; with a function
    // the result is null and the pivot sits at the corner.
    ExpectThePicture(method("LoadSpriteLocal")->Invoke(self, V{path}).As<engine::Sprite>(), {1.5f, 1.0f});
    SpritePtr later;
    auto onLoaded =
        base::MakeFunction([&](std::span<const base::Value> a) { later = a[0].As<engine::Sprite>(); });
    EXPECT_TRUE(method("LoadSpriteLocal")->Invoke(self, V{path, onLoaded}).IsNull());
    ASSERT_TRUE(w.StepUntil([&] { return later != nullptr; }));
    ExpectThePicture(later, {0.0f, 0.0f});
    // Looks these up without calling them; it checks that each is registered once.
    for (const char* name : {"SaveImagePath", "SaveImageCrt", "LoadSpriteLocalCrt"}) method(name);
}

}  // namespace
