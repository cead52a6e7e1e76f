/*
 * Binds PUICtr's setters for rich texts, images, button sprites and sounds, and a few getters, to
 * the type registry under the name PModule.PUICtr. The lambdas turn engine references into plain
 * pointers with Get(), forward the other arguments in the order PUICtr expects and return its
 * result. The work itself is done in PUICtr; what is settled here is the names, the overloads and
 * the default values. One builder chain carries all entries, and a flag makes later calls do
 * nothing.
 */
#include "scene/ui/UiSetterTypes.h"

#include "base/Bind.h"
#include "engine/object/TypeBinding.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

void RegisterUiSetterTypes() {
    static bool done = false;
    if (done) return;
    // Set before the builder runs, so that a second call, even a nested one, adds no second set of
    // overloads.
    done = true;
    using U = PUICtr;
    using NodeRef = engine::Ref<engine::Node>;
    using Opt = std::optional<std::string>;
    // A default-constructed Value serves as the null default. A default list fills the last
    // parameters: ChangeTextTmp on a component has six parameters and four defaults, so cpnt and
    // text must be passed, though text is an optional and may be null.
    const base::Value null;
    base::ClassBuilder<U>("PModule.PUICtr", base::TypeKind::Singleton)
        .Static("GetImage", [](NodeRef root, std::string name) { return U::GetImage(root.Get(), name); },
                {null})
        .Params({"rootNode", "nodeName"})
        .Static("GetAudio", [](NodeRef root, std::string name) { return U::GetAudio(root.Get(), name); },
                {null})
        .Params({"rootNode", "nodeName"})
        .Static("GetSpriteSize", [](engine::SpritePtr s) { return U::GetSpriteSize(s); })
        .Params({"sprite"})
        .Static("ChangeTextTmp",
                [](engine::Ref<engine::RichText> cpnt, Opt text, Opt font, Opt mat, U::RichTextCb cb,
                   U::PercentCb pc) { return U::ChangeTextTmp(cpnt.Get(), text, font, mat, cb, pc); },
                {null, null, null, null})
        .Params({"cpnt", "text", "fontName", "mat", "cb", "percentCb"})
        .Static("ChangeTextTmp",
                [](NodeRef root, std::string name, Opt text, Opt font, Opt mat, U::RichTextCb cb,
                   U::PercentCb pc) { return U::ChangeTextTmp(root.Get(), name, text, font, mat, cb, pc); },
                {null, null, null, null})
        .Params({"rootNode", "nodeName", "text", "fontName", "mat", "cb", "percentCb"})
        .Static("ChangeImage",
                [](engine::Ref<engine::Image> img, engine::SpritePtr s, bool resize, bool repivot) {
                    // The ChangeImage entries share one name and differ in their argument types:
                    // an image or a node first, then a sprite or a file name.
                    return U::ChangeImage(img.Get(), s, resize, repivot);
                },
                {true, false})
        .Params({"img", "s", "resize", "repivot"})
        .Static("ChangeImage",
                [](NodeRef t, engine::SpritePtr s, bool resize, bool repivot) {
                    return U::ChangeImage(t.Get(), s, resize, repivot);
                },
                {true, false})
        .Params({"t", "s", "resize", "repivot"})
        .Static("ChangeImage",
                [](engine::Ref<engine::Image> img, std::string fileName, int resType, Opt suffix, bool resize,
                   U::ImageCb cb, U::PercentCb pc, bool repivot) {
                    // Six defaults for eight parameters: a call with img and fileName alone passes
                    // resType 1, no suffix, resize true, no callbacks and repivot false. Here
                    // repivot comes after the callbacks, not right after resize as in the sprite
                    // forms.
                    return U::ChangeImage(img.Get(), fileName, resType, suffix, resize, cb, pc, repivot);
                },
                {1, null, true, null, null, false})
        .Params({"img", "fileName", "resType", "suffix", "resize", "cb", "percentCb", "repivot"})
        .Static("ChangeImage",
                [](NodeRef t, std::string fileName, int resType, Opt suffix, bool resize, U::ImageCb cb,
                   U::PercentCb pc, bool repivot) {
                    return U::ChangeImage(t.Get(), fileName, resType, suffix, resize, cb, pc, repivot);
                },
                {1, null, true, null, null, false})
        .Params({"t", "fileName", "resType", "suffix", "resize", "cb", "percentCb", "repivot"})
        .Static("ChangeImageByName",
                [](NodeRef root, std::string name, std::string fileName, int resType, Opt suffix, bool resize,
                   U::ImageCb cb, U::PercentCb pc, bool repivot) {
                    // The node name adds a parameter in front, but defaults count from the end, so
                    // they still begin at resType.
                    return U::ChangeImageByName(root.Get(), name, fileName, resType, suffix, resize, cb, pc,
                                                repivot);
                },
                {1, null, true, null, null, false})
        .Params(
            {"rootNode", "nodeName", "fileName", "resType", "suffix", "resize", "cb", "percentCb", "repivot"})
        .Static("ChangeBtnImg",
                [](NodeRef t, std::string f1, Opt f2, Opt f3, int resType, Opt suffix) {
                    // An omitted fileName2 or fileName3 arrives as an empty optional, distinct
                    // from an empty string. Both stand before resType, so a caller that passes
                    // arguments by position must give them to reach it.
                    return U::ChangeBtnImg(t.Get(), f1, f2, f3, resType, suffix);
                },
                {null, null, 1, null})
        .Params({"t", "fileName1", "fileName2", "fileName3", "resType", "suffix"})
        .Static("ChangeBtnImgByName",
                [](NodeRef root, std::string name, std::string f1, Opt f2, Opt f3, int resType, Opt suffix) {
                    return U::ChangeBtnImgByName(root.Get(), name, f1, f2, f3, resType, suffix);
                },
                {null, null, 1, null})
        .Params({"rootNode", "nodeName", "fileName1", "fileName2", "fileName3", "resType", "suffix"})
        .Static("ChangeAudio",
                [](NodeRef t, std::string name, std::string fileName, int resType, U::AudioCb cb,
                   U::PercentCb pc) { return U::ChangeAudio(t.Get(), name, fileName, resType, cb, pc); },
                {1, null, null})
        .Params({"t", "nodeName", "fileName", "resType", "cb", "percentCb"});
}

}  // namespace PModule
