// The UI helper library's setters of sliced filled images, sprite renderers and materials, and
// its creators of small nodes: assets named by file load through the resource manager, at once
// without a callback, else asynchronously with the handler applying the asset and calling back.

#include <cmath>

#include "core/EngineExt.h"
#include "core/PSltCtr.h"
#include "engine/assets/Assets.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/PUICtrLoad.h"
#include "scene/ui/widgets/SlicedFilledImage.h"

namespace PModule {

namespace {

using engine::Node;
using engine::SpritePtr;

bool Live(const engine::Object* o) {
    return o && o->IsLive();
}

using uiload::LoadLater;
using uiload::LoadNow;

// Takes the size from the sprite, so the sprite must be chosen before this is called. Nodes
// without a rect transform are left alone.
void SizeToSprite(Node* n, const SpritePtr& s) {
    if (auto rt = n ? n->GetComponent<engine::RectTransform>() : nullptr)
        rt->SetSizeDelta(PUICtr::GetSpriteSize(s));
}

// The sprite's pivot is divided by its rect size to get the fraction a rect transform uses: a
// pivot of (16, 8) on a 64 by 32 sprite becomes (0.25, 0.25). Sprites with an empty rect are
// skipped, which avoids a division by zero.
void Repivot(Node* n, const SpritePtr& s) {
    auto rt = n && s ? n->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Rect r = s ? s->GetRect() : engine::Rect{};
    if (rt && r.width > 0 && r.height > 0) rt->SetPivot({s->Pivot().x / r.width, s->Pivot().y / r.height});
}

// Depth-first search: the node itself, then each child's whole subtree in sibling order. Inactive
// children are passed over with all below them, but the starting node is not tested for being
// active.
engine::SpriteRenderer* FirstRenderer(Node* t) {
    if (!Live(t)) return nullptr;
    if (auto own = t->GetComponent<engine::SpriteRenderer>()) return own.get();
    for (std::size_t i = 0; i < t->GetChildCount(); ++i) {
        Node* c = t->GetChild(i);
        if (!Live(c) || !c->ActiveInTree()) continue;
        if (auto* r = FirstRenderer(c)) return r;
    }
    return nullptr;
}

// A node made at run time: under the parent at its origin, unrotated and unscaled.
std::shared_ptr<Node> NewNode(Node* parent, const std::optional<std::string>& layer) {
    auto n = Node::Create("New Node", Live(parent) ? parent : nullptr);
    n->SetLocalPosition({0, 0, 0});
    n->SetLocalRotation(engine::Quaternion::identity);
    n->SetLocalScale({1, 1, 1});
    if (layer && !layer->empty()) {
        const int id = engine::LayerNames::LayerOf(*layer);
        // A layer name without a match gives a negative id, and the node then keeps the layer it
        // was created with.
        if (id >= 0) n->SetLayer(id);
    }
    return n;
}

// Expects a live node, since it tests only the children before descending. Unlike FirstRenderer it
// does not skip inactive ones, so hidden parts have the new colour when they are shown.
void ColorAll(Node* n, engine::Color c) {
    if (auto mr = n->GetComponent<engine::MeshRenderer>())
        if (const auto& m = mr->GetMaterial()) m->SetColor(engine::Material::kMainColor, c);
    if (auto sr = n->GetComponent<engine::SpriteRenderer>()) sr->color = c;
    for (std::size_t i = 0; i < n->GetChildCount(); ++i)
        if (Node* child = n->GetChild(i); Live(child)) ColorAll(child, c);
}

}  // namespace

// With a callback, the returned image only tells that the target was found; the sprite arrives
// later. Without one, a null result means that the image or the sprite is missing, and a failed
// load leaves the old sprite in place.
SlicedFilledImage* PUICtr::ChangeImageSF(Node* t, const std::string& nodeName, const std::string& fileName,
                                         int resType, const std::optional<std::string>& suffix, bool resize,
                                         ImageSFCb cb, PercentCb percentCb) {
    SlicedFilledImage* img = GetImageSF(t, nodeName);
    if (!img) return nullptr;
    const std::string sub = suffix.value_or("");
    auto apply = [resize](SlicedFilledImage* i, const SpritePtr& s) {
        i->SetSprite(s);
        if (resize) SizeToSprite(i->GetNode(), s);
    };
    if (cb) {
        // The image may be destroyed while the load runs, so the handler keeps a reference and
        // looks the image up again instead of holding the raw pointer. It also copies cb, because
        // cb is still needed below if no load starts.
        auto ref = engine::Ref<SlicedFilledImage>::FromRaw(img);
        auto handler = [ref, cb, apply](SpritePtr s) {
            SlicedFilledImage* i = ref.Get();
            if (i && s) {
                apply(i, s);
                cb(ref);
            } else {
                cb(nullptr);
            }
        };
        if (!LoadLater<engine::Sprite>(fileName, resType, sub, handler, std::move(percentCb))) cb(nullptr);
        return img;
    }
    auto s = LoadNow<engine::Sprite>(fileName, resType, sub);
    if (!s) return nullptr;
    apply(img, s);
    return img;
}

engine::SpriteRenderer* PUICtr::ChangeSprRender(engine::SpriteRenderer* img, const std::string& fileName,
                                                int resType, const std::optional<std::string>& suffix,
                                                SprRenderCb cb, PercentCb percentCb) {
    // The other overloads pass on whatever their search finds, null included, so this test also
    // reports their failed lookups to the callback.
    if (!Live(img)) {
        if (cb) cb(nullptr);
        return nullptr;
    }
    const std::string sub = suffix.value_or("");
    if (cb) {
        auto ref = engine::Ref<engine::SpriteRenderer>::FromRaw(img);
        // Either the load failed or the renderer died in the meantime: both reach the callback as
        // null, and the sprite is set before a successful call.
        auto handler = [ref, cb](SpritePtr s) {
            engine::SpriteRenderer* r = ref.Get();
            if (r && s) {
                r->SetSprite(s);
                cb(ref);
            } else {
                cb(nullptr);
            }
        };
        if (!LoadLater<engine::Sprite>(fileName, resType, sub, handler, std::move(percentCb))) cb(nullptr);
        return img;
    }
    auto s = LoadNow<engine::Sprite>(fileName, resType, sub);
    if (!s) return nullptr;
    img->SetSprite(s);
    return img;
}

engine::SpriteRenderer* PUICtr::ChangeSprRender(Node* t, const std::string& fileName, int resType,
                                                const std::optional<std::string>& suffix, SprRenderCb cb,
                                                PercentCb percentCb) {
    return ChangeSprRender(FirstRenderer(t), fileName, resType, suffix, std::move(cb), std::move(percentCb));
}

// Looks for the renderer on the named node alone, whereas the overload taking a node also searches
// its active descendants.
engine::SpriteRenderer* PUICtr::ChangeSprRenderByName(Node* rootNode, const std::string& nodeName,
                                                      const std::string& fileName, int resType,
                                                      const std::optional<std::string>& suffix,
                                                      SprRenderCb cb, PercentCb percentCb) {
    Node* n = Live(rootNode) ? EngineExt::GetNodeFromChild(rootNode, nodeName) : nullptr;
    auto r = n ? n->GetComponent<engine::SpriteRenderer>() : nullptr;
    return ChangeSprRender(r.get(), fileName, resType, suffix, std::move(cb), std::move(percentCb));
}

void PUICtr::ChangeMRenderSprite(Node* t, const std::string& sprName) {
    auto mr = Live(t) ? t->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!mr) return;
    auto s = LoadNow<engine::Sprite>(sprName, 1);
    if (!s) return;
    // The material gets the sprite's texture as a whole; the sprite's own rect within that texture
    // is not carried over.
    if (const auto& m = mr->GetMaterial()) m->SetTexture(engine::Material::kMainTexture, s->Texture());
}

// Each successful switch gives the image a newly made material. Turning grey off therefore
// installs the default UI material and does not bring back a custom one the image had before. The
// image is returned even if the grey shader did not load.
engine::Image* PUICtr::GreyImage(engine::Image* img, bool isGrey) {
    if (!Live(img)) return nullptr;
    if (isGrey) {
        // A shader that does not load leaves the image's material as it is.
        if (auto shader = LoadNow<engine::Shader>("shader_ui_grey.shader", 1))
            img->SetMaterial(std::make_shared<engine::Material>(shader->ProgramName()));
    } else {
        img->SetMaterial(std::make_shared<engine::Material>("UI/Default"));
    }
    return img;
}

engine::Image* PUICtr::GreyImageByName(Node* rootNode, const std::string& nodeName, bool isGrey) {
    return GreyImage(GetImage(rootNode, nodeName), isGrey);
}

void PUICtr::ImageRepeatAdjust(engine::Image* img, float wTotal, float wSingle) {
    // Sizes that are no positive numbers would give no multiplier worth having.
    if (!Live(img) || !(wTotal > 0) || !(wSingle > 0) || !std::isfinite(wTotal) || !std::isfinite(wSingle))
        return;
    // Rounds to a whole number of repeats, at least one. For a total of 100 and a single width of
    // 30, 3.33 becomes 3 and the multiplier 90 / 100 = 0.9; 30 / 0.9 is 33.3, and three of those
    // fill 100. A total of 10 would round to 0 repeats and is raised to 1, giving 3.
    double n = std::nearbyint(static_cast<double>(wTotal) / wSingle);
    if (n < 1) n = 1;
    img->SetPixelsPerUnitMultiplier(static_cast<float>(n * wSingle / wTotal));
}

void PUICtr::ImageRepeatAdjust(Node* rootNode, const std::string& nodeName, float wTotal, float wSingle) {
    ImageRepeatAdjust(GetImage(rootNode, nodeName), wTotal, wSingle);
}

// Supplies the live node that ColorAll relies on.
void PUICtr::ChangeColorRecursive(Node* t, engine::Color c) {
    if (Live(t)) ColorAll(t, c);
}

// ---- creators ----

engine::Ref<Node> PUICtr::CreateImage(const std::string& fileName, Node* parent, int resType,
                                      const std::optional<std::string>& suffix, NodeCb cb,
                                      PercentCb percentCb, bool addCanvas, bool repivot,
                                      const std::optional<std::string>& layer) {
    // The parent is held as a reference and resolved when the node is built. If it has gone by the
    // end of an asynchronous load, NewNode gets null and makes the node without a parent.
    auto parentRef = NodeRef::FromRaw(parent);
    auto build = [parentRef, addCanvas, repivot, layer](const SpritePtr& s) {
        auto n = NewNode(parentRef.Get(), layer);
        auto img = n->AddComponent<engine::Image>();
        img->SetSprite(s);
        img->raycastTarget = false;
        // Size and pivot both derive from the sprite, so they are set only once it has loaded; no
        // node is created for a failed load.
        SizeToSprite(n.get(), s);
        if (addCanvas) n->AddComponent<engine::Canvas>();
        if (repivot) Repivot(n.get(), s);
        return n;
    };
    const std::string sub = suffix.value_or("");
    if (cb) {
        // With a callback the node is handed over through it alone, and the function itself
        // returns an empty reference. The local pointer n holds the node until the callback has
        // returned.
        auto handler = [cb, build](SpritePtr s) {
            if (!s) return cb(nullptr);
            auto n = build(s);
            cb(NodeRef::FromRaw(n.get()));
        };
        if (!LoadLater<engine::Sprite>(fileName, resType, sub, handler, std::move(percentCb))) cb(nullptr);
        return {};
    }
    auto s = LoadNow<engine::Sprite>(fileName, resType, sub);
    return s ? engine::Ref<Node>(build(s)) : engine::Ref<Node>();
}

// Follows the same two paths as CreateImage, but the node needs no rect size: the renderer just
// receives the sprite. A null result is normal when a callback was given and means a failed load
// otherwise.
std::shared_ptr<Node> PUICtr::CreateSprRender(const std::string& fileName, Node* parent, int resType,
                                              const std::optional<std::string>& suffix, NodeCb cb,
                                              PercentCb percentCb, const std::optional<std::string>& layer) {
    auto parentRef = NodeRef::FromRaw(parent);
    auto build = [parentRef, layer](const SpritePtr& s) {
        auto n = NewNode(parentRef.Get(), layer);
        n->AddComponent<engine::SpriteRenderer>()->sprite = s;
        return n;
    };
    const std::string sub = suffix.value_or("");
    if (cb) {
        auto handler = [cb, build](SpritePtr s) {
            if (!s) return cb(nullptr);
            auto n = build(s);
            cb(NodeRef::FromRaw(n.get()));
        };
        if (!LoadLater<engine::Sprite>(fileName, resType, sub, handler, std::move(percentCb))) cb(nullptr);
        return nullptr;
    }
    auto s = LoadNow<engine::Sprite>(fileName, resType, sub);
    return s ? build(s) : nullptr;
}

namespace {

// Shared by the plain and the rich text creators; T must be a component that takes a font, a text
// and an alignment. The font is the only asset loaded, and without it no node is made.
template <class T>
std::shared_ptr<Node> CreateTextNode(const std::string& fontName, const std::string& text, Node* parent,
                                     int resType, PUICtr::NodeCb cb, PUICtr::PercentCb percentCb,
                                     engine::TextAlign anchor) {
    auto parentRef = PUICtr::NodeRef::FromRaw(parent);
    // The text is captured by value, since the caller's string may be gone when an asynchronous
    // load ends.
    auto build = [parentRef, text, anchor](const engine::FontPtr& font) {
        auto n = NewNode(parentRef.Get(), std::nullopt);
        auto t = n->AddComponent<T>();
        t->SetFont(font);
        t->SetText(text);
        t->SetAlignment(anchor);
        return n;
    };
    if (cb) {
        auto handler = [cb, build](engine::FontPtr f) {
            if (!f) return cb(nullptr);
            auto n = build(f);
            cb(PUICtr::NodeRef::FromRaw(n.get()));
        };
        if (!LoadLater<engine::Font>(fontName, resType, "", handler, std::move(percentCb))) cb(nullptr);
        return nullptr;
    }
    auto f = LoadNow<engine::Font>(fontName, resType);
    return f ? build(f) : nullptr;
}

}  // namespace

std::shared_ptr<Node> PUICtr::CreateText(const std::string& fileName, const std::string& text, Node* parent,
                                         int resType, NodeCb cb, PercentCb percentCb) {
    return CreateTextNode<engine::Text>(fileName, text, parent, resType, std::move(cb), std::move(percentCb),
                                        engine::TextAlign::Center);
}

// The unnamed int is accepted for the callers' sake and has no effect on the result.
std::shared_ptr<Node> PUICtr::CreateTextTmp(const std::string& fontName, const std::string& text,
                                            Node* parent, int, int resType, NodeCb cb, PercentCb percentCb) {
    // One rich-text kind here: the world kind draws the same text.
    return CreateTextNode<engine::RichText>(fontName, text, parent, resType, std::move(cb),
                                            std::move(percentCb), engine::TextAlign::Center);
}

// The callback here runs at each click, not when creation is done as in the other creators. The
// sprites load before the function returns, so the button comes back complete.
std::shared_ptr<Node> PUICtr::CreateBtnImg(NodeCb callback,
                                           const std::optional<std::vector<std::string>>& fileNames,
                                           int resType) {
    auto n = NewNode(nullptr, std::nullopt);
    auto img = n->AddComponent<engine::Image>();
    auto button = n->AddComponent<engine::Button>();
    // The listener is stored in the button, which belongs to this node. Capturing n itself would
    // let the node keep itself alive, so a reference made from the raw pointer is captured
    // instead.
    auto ref = NodeRef::FromRaw(n.get());
    button->OnClick().Add([ref, callback] {
        if (callback) callback(ref);
    });
    button->transition = engine::Transition::SpriteSwap;
    button->targetGraphic = engine::Ref<engine::Graphic>(img);
    if (!fileNames) return n;
    const auto& f = *fileNames;
    std::vector<SpritePtr> s;
    // A failed load still takes its slot as null, which keeps the later names at their positions.
    for (const auto& name : f) s.push_back(LoadNow<engine::Sprite>(name, resType));
    engine::StateSprites states;
    // The names stand for normal, pressed, disabled and highlighted, in that order, and missing
    // ones fall back. With two names, highlighted uses the first, while pressed and disabled share
    // the second; with one name all states use it. An empty list or more than four names sets no
    // sprite at all.
    if (!s.empty() && s.size() <= 4) {
        img->SetSprite(s[0]);
        states.highlighted = s.size() == 4 ? s[3] : s[0];
        states.pressed = s.size() >= 2 ? s[1] : s[0];
        states.disabled = s.size() >= 3 ? s[2] : states.pressed;
    }
    // Measures the sprite the image now holds, so this must come after the normal sprite is set.
    SizeToSprite(n.get(), img->GetSprite());
    button->stateSprites = states;
    return n;
}

}  // namespace PModule
