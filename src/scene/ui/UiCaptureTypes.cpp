/*
 * Binds the screen capture, blur, screenshot and web image helpers of PUICtr to scripts under the
 * class name PModule.PUICtr. Each entry is a small lambda that forwards its arguments, unwrapping
 * node references where the helper takes a node. The braces after a lambda hold defaults for its
 * last parameters, and Params names the parameters in lambda order.
 */
#include "scene/ui/UiCaptureTypes.h"

#include "base/Bind.h"
#include "engine/object/TypeBinding.h"
#include "res/files/ScriptPaths.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

void RegisterUiCaptureTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using U = PUICtr;
    using NodeRef = engine::Ref<engine::Node>;
    using engine::Vector2;
    using std::string;
    const base::Value null;
    base::ClassBuilder<U>("PModule.PUICtr", base::TypeKind::Singleton)
        .Static("CaptureScreen",
                [](U::TextureCb callback, U::JumpCb uiJump, Vector2 size, Vector2 pos, int type,
                   base::DictPtr data) { U::CaptureScreen(callback, uiJump, size, pos, type, data); },
                {null})
        .Params({"callback", "uiJump", "size", "pos", "type", "data"})
        .Static("GaussianBlur",
                [](engine::AnyTexturePtr t, base::DictPtr data) { return U::GaussianBlur(t, data); })
        .Params({"t", "data"})
        // Scripts save only where they may write.
        .Static("ScreenShoot",
                [](U::TextureCb cb, string savePath, int x, int y, int w, int h) {
                    // An empty path skips ScriptPaths::Write, so the helper still receives it as
                    // empty, which is also what it gets when a script gives no savePath.
                    U::ScreenShoot(cb, savePath.empty() ? savePath : ScriptPaths::Write(savePath), x, y, w,
                                   h);
                },
                {null, string(), 0, 0, 0, 0})
        .Params({"cb", "savePath", "x", "y", "w", "h"})
        .Static("GetSpriteWeb",
                [](string url, U::SpriteCb callback, string relPath, int loadTp, int timeout) {
                    // With only url and callback given, relPath is empty, loadTp is 1 and timeout
                    // is 5.
                    U::GetSpriteWeb(url, callback, relPath, loadTp, timeout);
                },
                {string(), 1, 5})
        .Params({"url", "callback", "relPath", "loadTp", "timeout"})
        .Static("ChangeImageWeb",
                [](NodeRef t, string nodeName, string url, U::ImageCb cb, bool resize, string relPath,
                   int loadTp, int timeout) {
                    // The five defaults start at cb, so t, nodeName and url must be given; resize
                    // is on unless a script switches it off.
                    U::ChangeImageWeb(t.Get(), nodeName, url, cb, resize, relPath, loadTp, timeout);
                },
                {null, true, string(), 1, 5})
        .Params({"t", "nodeName", "url", "cb", "resize", "relPath", "loadTp", "timeout"})
        .Static("CreateImageWeb",
                [](string url, NodeRef parent, U::SpriteResultCb callback) {
                    U::CreateImageWeb(url, parent.Get(), callback);
                },
                {null, null})
        .Params({"url", "parent", "callback"})
        .Static("Base64ToSprite", [](string base64) { return U::Base64ToSprite(base64); })
        .Params({"base64"});
}

}  // namespace PModule
