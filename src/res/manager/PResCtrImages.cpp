/*
 * Turns image files into sprites and textures into image files. Loading reads the bytes and
 * decodes them into a texture that a sprite then covers; saving picks an encoder from the file
 * extension, encodes in memory and writes the result. Each public operation runs blocking when no
 * callback is passed, and as a routine that polls a file task once a frame when there is one.
 * Encoding and blocking file errors travel as exceptions up to the public methods and the save
 * routine, which log them as warnings. The last method registers the operations for scripts.
 */
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "base/Bind.h"
#include "core/PDebug.h"
#include "core/PNodeScheduleBdl.h"
#include "core/PSltCtr.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "res/files/PFileCtr.h"
#include "res/files/ScriptPaths.h"
#include "res/manager/PResCtr.h"

namespace PModule {

namespace {

// None means that nothing is to be written; the save paths test for it before they encode.
enum class ImageFormat { None, Png, Jpg, Tga };

// Chosen by the file name's extension in lower case; ".jpeg" and a name without a dot are none.
ImageFormat FormatOf(const std::string& filePath) {
    const std::string name = PFileCtr::GetFileName(filePath);
    // The last dot counts, so "shot.old.PNG" yields ".PNG" and, after lowering, Png. A name that
    // ends in a dot yields "." and falls through to None.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return ImageFormat::None;
    std::string ext = name.substr(dot);
    // std::tolower is undefined for negative values, so the characters go in as unsigned char; a
    // plain char above 127 could be negative.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".png") return ImageFormat::Png;
    if (ext == ".jpg") return ImageFormat::Jpg;
    if (ext == ".tga") return ImageFormat::Tga;
    return ImageFormat::None;
}

// The file's bytes of the texture; raises for a texture that is not a two-dimensional one with
// pixels, so that no empty or broken file is written in its place.
base::BytesPtr Encode(const engine::AnyTexturePtr& tex, ImageFormat format) {
    // The cast is made only after Kind() has confirmed the type; a null texture stops at the first
    // test and ends in the same exception as a wrong kind.
    const auto* plain = tex && tex->Kind() == engine::TextureKind::Plain2D
                            ? static_cast<const engine::Texture2D*>(tex.get())
                            : nullptr;
    if (!plain) throw std::invalid_argument("the texture is not a two-dimensional texture");
    std::vector<std::uint8_t> bytes;
    switch (format) {
        case ImageFormat::Png:
            bytes = plain->EncodePng();
            break;
        case ImageFormat::Jpg:
            bytes = plain->EncodeJpeg();
            break;
        case ImageFormat::Tga:
            bytes = plain->EncodeTga();
            break;
        // Leaves the bytes empty, so a None that got this far would end in the exception below.
        case ImageFormat::None:
            break;
    }
    // Covers the three encoders at once: an empty result from whichever one ran counts as failure.
    if (bytes.empty())
        throw std::invalid_argument("the texture has no pixels to encode (destroyed, unreadable or empty)");
    return base::MakeBytes(std::move(bytes));
}

// Encodes and writes at once; what the encoding or the write raises reaches the caller.
void WriteNow(const engine::AnyTexturePtr& tex, ImageFormat format, const std::string& path) {
    // Tested before the texture is looked at, so an unsupported extension is a silent no-op even
    // with a null texture.
    if (format == ImageFormat::None) return;
    // Encode runs while the arguments are evaluated, so a texture that cannot be encoded throws
    // before the write is entered and an existing file at the path stays as it was.
    PFileCtr::WriteBinary(path, Encode(tex, format));
}

// A sprite over the whole picture; none, with the reason logged under `what`, for bytes that do
// not decode.
std::shared_ptr<engine::Sprite> SpriteOf(const base::Bytes& bytes, engine::Vector2 pivot, const char* what,
                                         const std::string& path) {
    // The 1 by 1 size is only a start; the sprite's rectangle is taken from Width() and Height()
    // after decoding.
    auto tex = std::make_shared<engine::Texture2D>(1, 1);
    std::string error;
    if (!tex->DecodeInPlace(bytes, &error)) {
        PDebug::LogWarning(what, path + ": " + error);
        return nullptr;
    }
    return engine::Sprite::Create(
        tex, {0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())}, pivot);
}

constexpr const char* kLoadError = "PResCtr.LoadSpriteSolo FilePathError: {0}";
constexpr const char* kLoadCrtError = "PResCtr.LoadSpriteLocalCrt FilePathError: {0}";
constexpr const char* kSaveCrtError = "PResCtr.SaveImageCrt FilePathError: {0}";

}  // namespace

// With a callback the return value is null and the sprite arrives through the callback alone.
// Without one the file is read on the spot, and null stands for a missing, unreadable or
// undecodable image. The direct form uses the pivot (0.5, 0.5), the routine (0, 0).
std::shared_ptr<engine::Sprite> PResCtr::LoadSpriteLocal(const std::string& path, Cb<engine::Sprite> cb) {
    if (cb) {
        Start(LoadSpriteLocalCrt(path, std::move(cb)));
        return nullptr;
    }
    try {
        base::BytesPtr bytes = PFileCtr::ReadBinary(path);
        if (!bytes) return nullptr;
        return SpriteOf(*bytes, {0.5f, 0.5f}, kLoadError, path);
    } catch (const std::exception& e) {
        PDebug::LogWarning(kLoadError, e.what());
        return nullptr;
    }
}

// The parameters are taken by value because the routine lives on across frames, after the caller's
// own strings may be gone. The callback is called once at the end, with null if the read or the
// decoding failed.
engine::Routine PResCtr::LoadSpriteLocalCrt(std::string path, Cb<engine::Sprite> cb) {
    PFileTaskPtr task = PFileCtr::ReadBinaryAsync(path);
    while (!task->IsCompleted()) co_await engine::NextFrame{};
    std::shared_ptr<engine::Sprite> sprite;
    // The failure is tested first, so the result is read only from a task that finished without
    // error.
    if (task->HasFailed())
        PDebug::LogWarning(kLoadCrtError, task->Error());
    else if (base::BytesPtr bytes = task->Result().AsBytes())
        sprite = SpriteOf(*bytes, {0.0f, 0.0f}, kLoadCrtError, path);
    if (cb) cb(sprite);
}

// An empty path returns before the callback is considered, so nothing is written and nothing is
// called. Otherwise a callback selects the routine, and its absence the blocking write.
void PResCtr::SaveImagePath(const engine::AnyTexturePtr& tex, const std::string& filePath, DoneCb cb) {
    if (filePath.empty()) return;
    if (cb) {
        Start(SaveImageCrt(tex, filePath, std::move(cb)));
        return;
    }
    try {
        WriteNow(tex, FormatOf(filePath), filePath);
    } catch (const std::exception& e) {
        PDebug::LogWarning("PResCtr.SaveImagePath FilePathError: {0}", e.what());
    }
}

void PResCtr::SaveImagePersistentDataPath(const engine::AnyTexturePtr& tex, const std::string& filePathRel,
                                          DoneCb cb) {
    if (filePathRel.empty()) return;
    auto files = PSltCtr::Slt<PFileCtr>();
    if (!files) {  // the singletons are being torn down: no folder to write to
        PDebug::LogWarning("PResCtr.SaveImagePersistentDataPath FilePathError: {0}", "no file service");
        if (cb) cb();
        return;
    }
    // A relative path that leaves the folder joins to empty text (logged), which no write takes.
    if (cb) {
        // The joined path is built here, before the routine starts, so the routine itself no
        // longer needs the file service for it.
        Start(SaveImageCrt(tex, files->GetPersistentDataPath(filePathRel), std::move(cb)));
        return;
    }
    try {
        // The format comes from the relative path, so for an unsupported extension the full path
        // is not even built.
        const ImageFormat format = FormatOf(filePathRel);
        if (format != ImageFormat::None) WriteNow(tex, format, files->GetPersistentDataPath(filePathRel));
    } catch (const std::exception& e) {
        PDebug::LogWarning("PResCtr.SaveImagePersistentDataPath FilePathError: {0}", e.what());
    }
}

// Encoding is done in one go inside the routine, and only the file write is spread over frames.
// The texture and the path are held by value for that time.
engine::Routine PResCtr::SaveImageCrt(engine::AnyTexturePtr tex, std::string filePath, DoneCb cb) {
    // Stays null when the format is unsupported or the encoding threw; then there is nothing to
    // wait for and the callback follows directly.
    PFileTaskPtr task;
    if (const ImageFormat format = FormatOf(filePath); format != ImageFormat::None) {
        try {
            task = PFileCtr::WriteBinaryAsync(filePath, Encode(tex, format));
        } catch (const std::exception& e) {
            PDebug::LogWarning(kSaveCrtError, e.what());
        }
    }
    // A failed write is logged by the file service; the callback only says the save is over.
    if (task)
        while (!task->IsCompleted()) co_await engine::NextFrame{};
    if (cb) cb();
}

// Binds the static operations to script names. The names given to Params follow the order of the
// lambda's parameters after the instance, so both must change together.
void PResCtr::RegisterImageTypes() {
    using C = PResCtr;
    using base::Value;
    using std::string;
    using SpriteCb = C::Cb<engine::Sprite>;
    auto routine = [](engine::Routine r) { return std::make_shared<PRoutineObj>(std::move(r)); };
    base::ClassBuilder<C>("PModule.PResCtr", base::TypeKind::Singleton)
        .Method("LoadSpriteLocal",
                [](C&, string path, SpriteCb cb) { return C::LoadSpriteLocal(ScriptPaths::Read(path), cb); },
                {Value()})
        .Params({"path", "cb"})
        .Method("SaveImagePath",
                [](C&, engine::AnyTexturePtr tex, string filePath, DoneCb cb) {
                    // Script paths pass through ScriptPaths before they reach the C++ method:
                    // Write for saving, Read for loading.
                    C::SaveImagePath(tex, ScriptPaths::Write(filePath), std::move(cb));
                },
                {Value()})
        .Params({"tex", "filePath", "cb"})
        .Method("SaveImagePersistentDataPath",
                [](C&, engine::AnyTexturePtr tex, string filePathRel, DoneCb cb) {
                    // The relative path goes on unchanged, because the called method joins it to
                    // the persistent data folder itself.
                    C::SaveImagePersistentDataPath(tex, filePathRel, std::move(cb));
                },
                {Value()})
        .Params({"tex", "filePathRel", "cb"})
        .Method("LoadSpriteLocalCrt",
                [routine](C&, string path, SpriteCb cb) {
                    return routine(C::LoadSpriteLocalCrt(ScriptPaths::Read(path), std::move(cb)));
                },
                {Value()})
        .Params({"path", "cb"})
        .Method(
            "SaveImageCrt",
            [routine](C&, engine::AnyTexturePtr tex, string filePath, DoneCb cb) {
                return routine(C::SaveImageCrt(std::move(tex), ScriptPaths::Write(filePath), std::move(cb)));
            },
            {Value()})
        .Params({"tex", "filePath", "cb"});
}

}  // namespace PModule
