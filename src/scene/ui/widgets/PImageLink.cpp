/*
 * Mirrors the sprite of one source to a list of bound targets. Awake picks the source on its own
 * node and subscribes to its change event, whose callback runs RefreshImages or RefreshRenders
 * over the whole list, while the Bind methods bring a new target up to date at once. OnDestroy
 * removes the subscriptions. Membership of both lists is managed through LinkTargets, and entries
 * that no longer resolve are skipped during a refresh.
 */
#include "scene/ui/widgets/PImageLink.h"

#include "engine/object/Node.h"
#include "scene/ui/widgets/LinkTargets.h"

namespace PModule {

// An image takes precedence: on a node with both, the sprite renderer is not watched. The
// callbacks capture a Ref instead of this, so a late call resolves to null and does nothing. The
// refresh after subscribing covers targets bound before Awake, when there was no source to copy
// from.
void PImageLink::Awake() {
    auto self = engine::Ref<PImageLink>::FromRaw(this);
    if (auto image = GetComponent<engine::Image>()) {
        sourceImage = image;
        sourceRect = GetComponent<engine::RectTransform>();
        imageWatch_ = image->MeshDirtied().Add([self] {
            if (PImageLink* l = self.Get()) l->RefreshImages();
        });
        RefreshImages();
    } else if (auto renderer = GetComponent<engine::SpriteRenderer>()) {
        sourceRenderer = renderer;
        sourceRendererRect = GetComponent<engine::RectTransform>();
        rendererWatch_ = renderer->SpriteChanged().Add([self] {
            if (PImageLink* l = self.Get()) l->RefreshRenders();
        });
        RefreshRenders();
    }
}

void PImageLink::OnDestroy() {
    if (imageWatch_)
        if (engine::Image* image = sourceImage.Raw()) image->MeshDirtied().Remove(imageWatch_);
    if (rendererWatch_)
        if (engine::SpriteRenderer* r = sourceRenderer.Raw()) r->SpriteChanged().Remove(rendererWatch_);
    imageWatch_ = rendererWatch_ = 0;
}

void PImageLink::Apply(engine::Image& image) {
    const engine::Image* source = sourceImage.Get();
    // A bound image that is the source itself, or shares its node, would feed its own change back.
    if (!source || &image == source) return;
    image.SetSprite(source->GetSprite());
    // Type 2 copies the source's size delta, type 1 sizes the target through SizeToPixels, and
    // other values leave its size alone.
    if (sizeType == 2) {
        const engine::RectTransform* from = sourceRect.Get();
        engine::RectTransform* to = image.GetRectTransform();
        if (from && to) to->SetSizeDelta(from->GetSizeDelta());
    } else if (sizeType == 1) {
        image.SizeToPixels();
    }
}

void PImageLink::RefreshImages() {
    // Iterates over a copy, because setting a sprite can raise events whose handlers bind or
    // unbind here, which would invalidate the iterators.
    const auto bound = images;
    for (const auto& i : bound)
        if (engine::Image* image = i.Get()) Apply(*image);
}

void PImageLink::RefreshRenders() {
    const engine::SpriteRenderer* source = sourceRenderer.Get();
    if (!source) return;
    const auto bound = renders;
    for (const auto& r : bound)
        if (engine::SpriteRenderer* renderer = r.Get(); renderer && renderer != source)
            renderer->SetSprite(source->sprite);
}

// The image is dereferenced right after Add, so Add's false result must cover null.
bool PImageLink::BindImage(engine::Image* image) {
    if (!LinkTargets::Add(images, image)) return false;
    Apply(*image);
    return true;
}

bool PImageLink::BindImage(engine::Node* node) {
    return BindImage(LinkTargets::On<engine::Image>(node));
}

bool PImageLink::UnbindImage(engine::Node* node) {
    return LinkTargets::Drop(images, LinkTargets::On<engine::Image>(node));
}

bool PImageLink::UnbindText(engine::Image* image) {
    return LinkTargets::Drop(images, image);
}

bool PImageLink::BindSpriteRenderer(engine::SpriteRenderer* renderer) {
    if (!LinkTargets::Add(renders, renderer)) return false;
    if (const engine::SpriteRenderer* source = sourceRenderer.Get(); source && source != renderer)
        renderer->SetSprite(source->sprite);
    return true;
}

bool PImageLink::BindSpriteRenderer(engine::Node* node) {
    return BindSpriteRenderer(LinkTargets::On<engine::SpriteRenderer>(node));
}

bool PImageLink::UnbindSpriteRenderer(engine::SpriteRenderer* renderer) {
    return LinkTargets::Drop(renders, renderer);
}

bool PImageLink::UnbindSpriteRenderer(engine::Node* node) {
    return UnbindSpriteRenderer(LinkTargets::On<engine::SpriteRenderer>(node));
}

}  // namespace PModule
