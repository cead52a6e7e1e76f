// The UI helper library's pictures made at run time: screen captures and screenshots read at the
// end of a frame, the blur of a capture, sprites from the web (with a cache file below the
// persistent folder) and sprites from Base64 text.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/assets/Assets.h"
#include "engine/object/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/ui/RectTransform.h"
#include "engine/web/WebRequest.h"
#include "net/http/PHttpCtr.h"
#include "res/codec/Base64.h"
#include "res/files/PFileCtr.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

namespace {

using engine::PixelRect;
using engine::SpritePtr;

// Rounds of blur beyond this change nothing a player could see, and a script's typo must not
// hold the main thread for minutes.
constexpr int kMaxBlurRounds = 64;

// One axis of a screen rectangle kept on the screen: a length of 0 or less (or no number) takes
// the screen's, a longer one is cut to it, and the start moves so the span stays on the screen.
void FitAxis(double start, double length, int screen, int& outStart, int& outLength) {
    const double len = std::isfinite(length) ? std::trunc(length) : 0;
    outLength = len <= 0 || len > screen ? screen : static_cast<int>(len);
    const double at = std::isfinite(start) ? std::trunc(start) : 0;
    outStart = static_cast<int>(std::clamp(at, 0.0, static_cast<double>(screen - outLength)));
}

engine::Renderer* ScreenRenderer() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? &e->Service<engine::Renderer>() : nullptr;
}

// The pixels of a screen rectangle as a new texture; null when there is no screen to read.
engine::TexturePtr ReadScreen(double x, double y, double w, double h, bool centred) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    engine::Renderer* renderer = ScreenRenderer();
    if (!e || !renderer) return nullptr;
    const int sw = e->Screen().width, sh = e->Screen().height;
    if (sw <= 0 || sh <= 0) return nullptr;
    PixelRect r;
    FitAxis(0, w, sw, r.x, r.width);
    FitAxis(0, h, sh, r.y, r.height);
    // A centred rectangle starts half the spare room in, then moves by the offset.
    if (centred) {
        x += (sw - r.width) / 2;
        y += (sh - r.height) / 2;
    }
    FitAxis(x, r.width, sw, r.x, r.width);
    FitAxis(y, r.height, sh, r.y, r.height);
    auto tex = std::make_shared<engine::Texture2D>(r.width, r.height);
    std::vector<engine::Rgba8> px;
    if (tex->Width() != r.width || !renderer->ReadScreenPixels(r, px) ||
        !tex->SetPixels(0, 0, r.width, r.height, px))
        return nullptr;
    tex->Apply();
    return tex;
}

int IntField(const base::DictPtr& data, const char* key) {
    const base::Value* v = data ? data->Find(key) : nullptr;
    return v ? v->AsInt() : 0;
}

// The program of the blur shader asset; the engine's own blur when the asset is not there.
std::string BlurProgram() {
    auto res = PSltCtr::Slt<PResCtr>(true);
    auto shader = res ? res->LoadRes<engine::Shader>("shader_gaussian_blur.shader", 1) : nullptr;
    return shader ? shader->ProgramName() : engine::ShaderLibrary::kBlur;
}

bool IsWebAddress(const std::string& url) {
    std::string address;
    if (!engine::WebRequest::ToAbsoluteAddress(url, address)) return false;
    std::string scheme = address.substr(0, address.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

// The cache file's full path; empty without a name or for one that would leave the persistent
// folder (the join logs that).
std::string CachePath(const std::string& relPath) {
    if (relPath.empty()) return {};
    auto files = PSltCtr::Slt<PFileCtr>();
    return files ? files->GetPersistentDataPath(relPath) : std::string();
}

void WebLoad(const std::string& url, const PUICtr::SpriteCb& callback, const std::string& relPath,
             int timeout) {
    if (!IsWebAddress(url)) {
        PDebug::LogWarning("PUICtr.GetSpriteWeb: only http and https addresses are loaded: " +
                           url.substr(0, url.find('?')));
        callback(nullptr);
        return;
    }
    auto http = PSltCtr::Slt<PHttpCtr>();
    if (!http) return callback(nullptr);
    // The cache is written only below the persistent folder.
    const bool cache = !CachePath(relPath).empty();
    try {
        http->LoadSprite(
            url,
            [callback, relPath, cache](int status, SpritePtr s) {
                if (status != 1 || !s) return callback(nullptr);
                callback(s);
                if (cache && s->Texture()) PResCtr::SaveImagePersistentDataPath(s->Texture(), relPath, [] {});
            },
            timeout, 0);
    } catch (const std::exception& e) {
        PDebug::LogWarning(std::string("PUICtr.GetSpriteWeb: ") + e.what());
        callback(nullptr);
    }
}

}  // namespace

// ---- captures ----

void PUICtr::CaptureScreen(TextureCb callback, JumpCb uiJump, engine::Vector2 size, engine::Vector2 pos,
                           int type, const base::DictPtr& data) {
    if (!callback || !uiJump) {
        PDebug::LogError("PUICtr.CaptureScreen: callback and uiJump are required");
        return;
    }
    auto crt = PSltCtr::Slt<PCoroutineCtr>();
    if (crt)
        crt->StartCRT(CaptureScreenRoutine(std::move(callback), std::move(uiJump), size, pos, type, data));
}

engine::Routine PUICtr::CaptureScreenRoutine(TextureCb callback, JumpCb uiJump, engine::Vector2 size,
                                             engine::Vector2 pos, int type, base::DictPtr data) {
    co_await engine::WaitForEndOfFrame{};
    engine::AnyTexturePtr tex = ReadScreen(pos.x, pos.y, size.x, size.y, true);
    uiJump();
    if (tex && type == 0) tex = GaussianBlur(tex, data);
    callback(tex);
}

void PUICtr::ScreenShoot(TextureCb cb, const std::string& savePath, int x, int y, int w, int h) {
    auto crt = PSltCtr::Slt<PCoroutineCtr>();
    if (!crt) return;
    crt->WaitForEndOfFrame([cb, savePath, x, y, w, h](std::uint32_t) {
        // With neither side above 0 every length takes the screen's and every start goes to 0.
        engine::TexturePtr tex = ReadScreen(x, y, w, h, false);
        if (savePath.empty() || !tex) {
            if (cb) cb(tex);
            return;
        }
        PResCtr::SaveImagePath(tex, savePath, [cb, tex] {
            if (cb) cb(tex);
        });
    });
}

engine::RenderTexturePtr PUICtr::GaussianBlur(const engine::AnyTexturePtr& t, const base::DictPtr& data) {
    if (!t || !t->IsLive() || t->Width() <= 0 || t->Height() <= 0) return nullptr;
    const int growth = IntField(data, "blueSize");
    const int downSample = std::max(1, IntField(data, "downSample"));
    const int rounds = std::clamp(IntField(data, "iterations"), 0, kMaxBlurRounds);
    const int w = std::max(1, t->Width() / downSample), h = std::max(1, t->Height() / downSample);
    auto result = std::make_shared<engine::RenderTexture>(w, h, 0);
    auto first = engine::RenderTexture::AcquirePooled(w, h, 0);
    if (!first) return nullptr;
    engine::Blit(t.get(), first.get());
    engine::Material material(BlurProgram());
    for (int i = 0; i < rounds; ++i) {
        auto second = engine::RenderTexture::AcquirePooled(w, h, 0);
        material.SetFloat(engine::ShaderLibrary::kBlurSize,
                          1.0f + static_cast<float>(i) * static_cast<float>(growth));
        engine::Blit(first.get(), second.get(), material, 0);
        engine::Blit(second.get(), first.get(), material, 1);
        engine::RenderTexture::ReleasePooled(second);
    }
    engine::Blit(first.get(), result.get());
    engine::RenderTexture::ReleasePooled(first);
    return result;
}

// ---- web images ----

void PUICtr::GetSpriteWeb(const std::string& url, SpriteCb callback, const std::string& relPath, int loadTp,
                          int timeout) {
    if (!callback) {
        PDebug::LogError("PUICtr.GetSpriteWeb: callback is required");
        return;
    }
    if (loadTp != 2 && loadTp != 3) return WebLoad(url, callback, relPath, timeout);
    const std::string path = CachePath(relPath);
    if (path.empty()) {
        if (loadTp == 2) return callback(nullptr);
        return WebLoad(url, callback, relPath, timeout);
    }
    PResCtr::LoadSpriteLocal(path, [url, callback, relPath, loadTp, timeout](SpritePtr s) {
        if (s || loadTp == 2) return callback(s);
        WebLoad(url, callback, relPath, timeout);
    });
}

void PUICtr::ChangeImageWeb(engine::Node* t, const std::string& nodeName, const std::string& url, ImageCb cb,
                            bool resize, const std::string& relPath, int loadTp, int timeout) {
    engine::Image* image = GetImage(t, nodeName);
    if (!image) {
        if (cb) cb(nullptr);
        return;
    }
    auto ref = engine::Ref<engine::Image>::FromRaw(image);
    GetSpriteWeb(
        url,
        [ref, cb, resize](SpritePtr s) {
            engine::Image* img = ref.Get();
            if (!s || !img) {
                if (cb) cb(nullptr);
                return;
            }
            ChangeImage(img, s, resize, false);
            if (cb) cb(ref);
        },
        relPath, loadTp, timeout);
}

void PUICtr::CreateImageWeb(const std::string& url, engine::Node* parent, SpriteResultCb callback) {
    auto done = [callback](int status, SpritePtr s) {
        if (callback) callback(status, std::move(s));
    };
    auto http = PSltCtr::Slt<PHttpCtr>();
    if (!http || !IsWebAddress(url)) {
        if (http) PDebug::LogWarning("PUICtr.CreateImageWeb: only http and https addresses are loaded");
        return done(0, nullptr);
    }
    const bool hadParent = parent != nullptr;
    auto parentRef = NodeRef::FromRaw(parent);
    try {
        http->LoadSprite(
            url,
            [done, hadParent, parentRef](int status, SpritePtr s) {
                engine::Node* p = parentRef.Get();
                // A parent that went away while the image was on its way takes no node.
                if (status != 1 || !s || (hadParent && !p)) return done(0, nullptr);
                auto n = engine::Node::Create("New Node");
                if (p) n->SetParent(p, false);
                auto img = n->AddComponent<engine::Image>();
                img->SetSprite(s);
                if (auto rt = n->GetComponent<engine::RectTransform>()) rt->SetSizeDelta(GetSpriteSize(s));
                done(1, s);
            },
            5, 0);
    } catch (const std::exception& e) {
        PDebug::LogWarning(std::string("PUICtr.CreateImageWeb: ") + e.what());
        done(0, nullptr);
    }
}

SpritePtr PUICtr::Base64ToSprite(const std::string& base64) {
    try {
        const base::Bytes bytes = Base64Decode(base64);
        auto tex = std::make_shared<engine::Texture2D>(1, 1);
        std::string error;
        if (!tex->DecodeInPlace(bytes, &error)) throw std::runtime_error(error);
        auto sprite = engine::Sprite::Create(
            tex, {0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())}, {0.5f, 0.5f});
        if (!sprite) throw std::runtime_error("the picture makes no sprite");
        return sprite;
    } catch (const std::exception& e) {
        PDebug::LogError(std::string("Base64ToSprite Error") + e.what());
        return nullptr;
    }
}

}  // namespace PModule
