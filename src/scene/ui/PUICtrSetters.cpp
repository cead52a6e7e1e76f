// The UI helper library's setters of rich texts, images, button sprites and sounds: assets named
// by file are loaded through the resource manager, at once without a callback, else
// asynchronously with the handler applying the asset and then calling back.

#include "scene/ui/PUICtr.h"

#include "core/EngineExt.h"
#include "core/PSltCtr.h"
#include "engine/anim/AudioClip.h"
#include "engine/anim/SoundSource.h"
#include "engine/render/Material.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/PUICtrLoad.h"

namespace PModule {

namespace {

// Covers both a null pointer and an object destroyed while a pointer to it was kept.
bool Live(const engine::Object* o) {
    return o && o->IsLive();
}

// Looks on rootNode itself for an empty name, else on the named child. Null stands alike for a
// dead root, a missing child and a missing component, so callers check just the result. The
// pointer is borrowed; handlers that run later hold an engine::Ref instead.
template <class T>
T* OwnCpnt(engine::Node* rootNode, const std::string& nodeName) {
    if (!Live(rootNode)) return nullptr;
    engine::Node* n = nodeName.empty() ? rootNode : EngineExt::GetNodeFromChild(rootNode, nodeName);
    return Live(n) ? n->GetComponent<T>().get() : nullptr;
}

using uiload::LoadLater;
using uiload::LoadNow;

// A clip put on a source: a playing source goes on at its time when the new clip is long
// enough, else from the start when it loops; a source that does not play only takes the clip.
void ApplyClip(engine::SoundSource& src, const engine::AudioClipPtr& clip) {
    if (!src.IsPlaying()) {
        src.SetClip(clip);
        return;
    }
    // The time is read before the swap, as it must be the old clip's. A source at 3 s goes on from
    // 3 s in a clip of 5 s; with a clip of 2 s it starts over if it loops, and otherwise gets no
    // Play call.
    const float at = src.GetTime();
    src.SetClip(clip);
    if (clip && at < clip->Length()) {
        src.SetTime(at);
        src.Play();
    } else if (src.loop) {
        src.Play();
    }
}

}  // namespace

// ---- getters ----

engine::Image* PUICtr::GetImage(engine::Node* rootNode, const std::string& nodeName) {
    return OwnCpnt<engine::Image>(rootNode, nodeName);
}

engine::SoundSource* PUICtr::GetAudio(engine::Node* rootNode, const std::string& nodeName) {
    return OwnCpnt<engine::SoundSource>(rootNode, nodeName);
}

// A null sprite counts as 1 by 1, which ChangeImage then uses when it resizes. Otherwise a sprite
// of 0.64 by 0.32 gives 64 by 32.
engine::Vector2 PUICtr::GetSpriteSize(const engine::SpritePtr& sprite) {
    if (!sprite) return {1, 1};
    engine::Vector2 size = sprite->Size();
    return {size.x * 100, size.y * 100};
}

// ---- rich texts ----

engine::RichText* PUICtr::ChangeTextTmp(engine::RichText* cpnt, const std::optional<std::string>& text,
                                        const std::optional<std::string>& fontName,
                                        const std::optional<std::string>& mat, RichTextCb cb,
                                        PercentCb percentCb) {
    // A null or destroyed text ends here, before anything is loaded and without a call to cb.
    if (!Live(cpnt)) return nullptr;
    // An absent text keeps the shown one, while an empty string clears it. The text changes at
    // once, even when its font is loaded later.
    if (text) cpnt->SetText(*text);
    // An empty font or material name counts the same as an absent one.
    const bool hasFont = fontName && !fontName->empty();
    const bool hasMat = mat && !mat->empty();
    // A load may finish after the text is gone, so the handlers keep this reference and resolve it
    // again when they run, instead of using the raw pointer.
    auto ref = engine::Ref<engine::RichText>::FromRaw(cpnt);
    if (hasFont) {
        if (!cb) {
            // A font that does not load leaves the text's own.
            if (auto font = LoadNow<engine::Font>(*fontName, 1)) cpnt->SetFont(font);
            return cpnt;
        }
        // Copied because mat refers to the caller's string, which may no longer exist when the
        // handler runs.
        std::string material = hasMat ? *mat : std::string();
        // The font goes first because the material is put on whatever font the text holds by then.
        // The callback comes at the end of the chain: after the font when no material was named,
        // else after the material. It is called even when an asset came back null, so it does not
        // prove that the font or material was applied.
        LoadLater<engine::Font>(
            *fontName, 1, "",
            [ref, cb, material, percentCb](std::shared_ptr<engine::Font> font) {
                engine::RichText* t = ref.Get();
                if (t && font) t->SetFont(font);
                if (material.empty()) {
                    cb(ref);
                    return;
                }
                LoadLater<engine::Material>(
                    material, 1, "",
                    [ref, cb](std::shared_ptr<engine::Material> m) {
                        if (engine::RichText* t = ref.Get(); t && m)
                            if (auto f = t->GetFont()) f->textMaterial = m;
                        cb(ref);
                    },
                    percentCb);
            },
            percentCb);
        return cpnt;
    }
    if (hasMat) {
        if (!cb) {
            // A material that does not load, or a text without a font, leaves everything as it
            // was.
            if (auto m = LoadNow<engine::Material>(*mat, 1))
                if (auto f = cpnt->GetFont()) f->textMaterial = m;
            return cpnt;
        }
        // The callback gets the reference whether or not the material arrived and the text still
        // exists, so it has to resolve the reference itself.
        LoadLater<engine::Material>(
            *mat, 1, "",
            [ref, cb](std::shared_ptr<engine::Material> m) {
                if (engine::RichText* t = ref.Get(); t && m) t->SetMaterial(m);
                cb(ref);
            },
            std::move(percentCb));
    }
    return cpnt;
}

// A text that is not found needs no check here: the overload above returns nullptr for it.
engine::RichText* PUICtr::ChangeTextTmp(engine::Node* rootNode, const std::string& nodeName,
                                        const std::optional<std::string>& text,
                                        const std::optional<std::string>& fontName,
                                        const std::optional<std::string>& mat, RichTextCb cb,
                                        PercentCb percentCb) {
    return ChangeTextTmp(GetTextTmp(rootNode, nodeName), text, fontName, mat, std::move(cb),
                         std::move(percentCb));
}

// ---- images ----

engine::Image* PUICtr::ChangeImage(engine::Image* img, const engine::SpritePtr& s, bool resize,
                                   bool repivot) {
    if (!Live(img)) return nullptr;
    img->SetSprite(s);
    auto rect = img->GetNode()->GetComponent<engine::RectTransform>();
    // With resize set, a null sprite shrinks the rectangle to 1 by 1, while the pivot below is
    // left alone without a sprite.
    if (rect && resize) rect->SetSizeDelta(GetSpriteSize(s));
    if (rect && repivot && s) {
        // The sprite's pivot is turned into a fraction of its rectangle: 16, 48 in 64 by 64
        // becomes 0.25, 0.75. A side of zero skips the step, which keeps the division valid.
        engine::Rect r = s->GetRect();
        if (r.width > 0 && r.height > 0) rect->SetPivot({s->Pivot().x / r.width, s->Pivot().y / r.height});
    }
    return img;
}

// The empty name picks the component on t itself; a missing one arrives as null in the overload
// above, which returns nullptr.
engine::Image* PUICtr::ChangeImage(engine::Node* t, const engine::SpritePtr& s, bool resize, bool repivot) {
    return ChangeImage(OwnCpnt<engine::Image>(t, ""), s, resize, repivot);
}

// With a callback the outcome arrives there, as a reference on success and null otherwise; the
// returned img only says that the image was live when asked. Without one the sprite is loaded
// before returning, and nullptr means that the image was not changed.
engine::Image* PUICtr::ChangeImage(engine::Image* img, const std::string& fileName, int resType,
                                   const std::optional<std::string>& suffix, bool resize, ImageCb cb,
                                   PercentCb percentCb, bool repivot) {
    if (!Live(img)) {
        if (cb) cb(nullptr);
        return nullptr;
    }
    const std::string sub = suffix.value_or("");
    if (cb) {
        auto ref = engine::Ref<engine::Image>::FromRaw(img);
        auto handler = [ref, cb, resize, repivot](std::shared_ptr<engine::Sprite> s) {
            // The image may have gone during the load. In that case, or without a sprite, the
            // callback gets null rather than a reference that leads nowhere.
            engine::Image* i = ref.Get();
            if (i && s) {
                ChangeImage(i, s, resize, repivot);
                cb(ref);
            } else {
                cb(nullptr);
            }
        };
        // When LoadLater returns false the callback hears null right here, before this method
        // returns.
        if (!LoadLater<engine::Sprite>(fileName, resType, sub, handler, std::move(percentCb))) cb(nullptr);
        return img;
    }
    auto s = LoadNow<engine::Sprite>(fileName, resType, sub);
    return s ? ChangeImage(img, s, resize, repivot) : nullptr;
}

engine::Image* PUICtr::ChangeImage(engine::Node* t, const std::string& fileName, int resType,
                                   const std::optional<std::string>& suffix, bool resize, ImageCb cb,
                                   PercentCb percentCb, bool repivot) {
    return ChangeImage(OwnCpnt<engine::Image>(t, ""), fileName, resType, suffix, resize, std::move(cb),
                       std::move(percentCb), repivot);
}

engine::Image* PUICtr::ChangeImageByName(engine::Node* rootNode, const std::string& nodeName,
                                         const std::string& fileName, int resType,
                                         const std::optional<std::string>& suffix, bool resize, ImageCb cb,
                                         PercentCb percentCb, bool repivot) {
    return ChangeImage(GetImage(rootNode, nodeName), fileName, resType, suffix, resize, std::move(cb),
                       std::move(percentCb), repivot);
}

// ---- button sprites ----

engine::Button* PUICtr::ChangeBtnImg(engine::Node* t, const std::string& fileName1,
                                     const std::optional<std::string>& fileName2,
                                     const std::optional<std::string>& fileName3, int resType,
                                     const std::optional<std::string>& suffix) {
    // A non-null result also proves that t is live, which the next line relies on. The image has
    // already changed when a missing Button then makes the call return nullptr.
    if (!ChangeImage(t, fileName1)) return nullptr;
    auto button = t->GetComponent<engine::Button>();
    if (!button) return nullptr;
    const std::string sub = suffix.value_or("");
    engine::SpritePtr s1 = LoadNow<engine::Sprite>(fileName1, resType, sub);
    engine::SpritePtr s2 = fileName2 ? LoadNow<engine::Sprite>(*fileName2, resType, sub) : nullptr;
    // The fallbacks have to run in this order, since the third sprite may take over a second that
    // was itself replaced. With just the first file all four states show s1; with two files they
    // show s1, s2, s1, s2.
    if (!s2) s2 = s1;
    engine::SpritePtr s3 = fileName3 ? LoadNow<engine::Sprite>(*fileName3, resType, sub) : nullptr;
    if (!s3) s3 = s2;
    button->stateSprites = {s1, s2, s1, s3};
    return button.get();
}

engine::Button* PUICtr::ChangeBtnImgByName(engine::Node* rootNode, const std::string& nodeName,
                                           const std::string& fileName1,
                                           const std::optional<std::string>& fileName2,
                                           const std::optional<std::string>& fileName3, int resType,
                                           const std::optional<std::string>& suffix) {
    // As with the other setters, no name means the root itself.
    engine::Node* n = nodeName.empty() ? rootNode : EngineExt::GetNodeFromChild(rootNode, nodeName);
    // A dead root and a child that is not found both end here, so ChangeBtnImg gets a live node.
    if (!Live(n)) return nullptr;
    return ChangeBtnImg(n, fileName1, fileName2, fileName3, resType, suffix);
}

// ---- sounds ----

engine::SoundSource* PUICtr::ChangeAudio(engine::Node* t, const std::string& nodeName,
                                         const std::string& fileName, int resType, AudioCb cb,
                                         PercentCb percentCb) {
    engine::SoundSource* src = GetAudio(t, nodeName);
    if (!src) return nullptr;
    if (cb) {
        auto ref = engine::Ref<engine::SoundSource>::FromRaw(src);
        // The clip is applied on arrival, so ApplyClip goes by whether the source plays, and at
        // what time, at that moment and not when the load was asked for.
        auto handler = [ref, cb](std::shared_ptr<engine::AudioClip> clip) {
            engine::SoundSource* s = ref.Get();
            if (s && clip) {
                ApplyClip(*s, clip);
                cb(ref);
            } else {
                cb(nullptr);
            }
        };
        if (!LoadLater<engine::AudioClip>(fileName, resType, "", handler, std::move(percentCb))) cb(nullptr);
        return src;
    }
    auto clip = LoadNow<engine::AudioClip>(fileName, resType);
    // A failed load returns before ApplyClip, so the source keeps its old clip and goes on playing
    // if it was.
    if (!clip) return nullptr;
    ApplyClip(*src, clip);
    return src;
}

}  // namespace PModule
