/*
 * Registers two independent sets of UI components: the layout group with its items, margin record
 * and direction enum, and the links that tie a source text or image to bound targets. The entries
 * unwrap references and forward to the components, which do the layout and the copying.
 * RegisterGroupLinkTypes is the only function visible outside and runs both sets once.
 */
#include "scene/ui/widgets/GroupLinkTypes.h"

#include "engine/object/TypeBinding.h"
#include "scene/ui/widgets/PImageLink.h"
#include "scene/ui/widgets/PTextLink.h"
#include "scene/ui/widgets/PVerHorGroup.h"

namespace PModule {

namespace {

using NodeRef = engine::Ref<engine::Node>;
using RectRef = engine::Ref<engine::RectTransform>;

void RegisterGroup() {
    // The numbers are written out by hand and start at 1, so 0 has no name. They have to match the
    // C++ enum's values: a direction added there stays without a name until it is listed here too.
    base::RegisterEnum<PVerHorGroupDirection>(
        "PModule.PVerHorGroupDirection",
        {{"HorizontalLeft", 1}, {"VerticalTop", 2}, {"HorizontalRight", 3}, {"VerticalBottom", 4}});
    using M = PVerHorGroupMargin;
    base::ClassBuilder<M>("PModule.PVerHorGroupMargin", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("left", &M::left)
        .Field("right", &M::right)
        .Field("top", &M::top)
        .Field("bottom", &M::bottom);
    using G = PVerHorGroup;
    // m_Margin is read and written as a whole copy. Changing left on the value that was read does
    // not reach the group: read the margin, change it, then assign it back. The setter only stores
    // the value and does not call Rebuid. Method names are lookup strings, so callers must use
    // Rebuid as it is spelled here.
    engine::ComponentClass<G>("PModule.PVerHorGroup")
        .Base<engine::Component>()
        .Field("target", &G::target)
        .Field("m_TargetIsParent", &G::m_TargetIsParent)
        .Field("m_Direction", &G::m_Direction)
        .Field("m_Padding", &G::m_Padding)
        .Property(
            "m_Margin", [](G& g) { return g.m_Margin; }, [](G& g, M m) { g.m_Margin = m; })
        .Field("m_TargetMinWidth", &G::m_TargetMinWidth)
        .Field("m_TargetMaxWidth", &G::m_TargetMaxWidth)
        .Field("m_TargetMinHeight", &G::m_TargetMinHeight)
        .Field("m_TargetMaxHeight", &G::m_TargetMaxHeight)
        .Field("rect", &G::rect, false)
        .Field("targetBoundsOrigin", &G::targetBoundsOrigin, false)
        .Field("targetPosOrigin", &G::targetPosOrigin, false)
        .Field("items", &G::items, false)
        .Method("Rebuid", &G::Rebuid)
        .Method("InitChildren", &G::InitChildren)
        .Params({"reset"})
        .Method("InitBoundOri", &G::InitBoundOri)
        .Method("AddChild", [](G& g, NodeRef t) { g.AddChild(t.Get()); })
        .Params({"t"})
        .Method("RemoveChild", [](G& g, NodeRef t) { return g.RemoveChild(t.Get()); })
        .Params({"t"})
        .Method("FindChildIndex", [](G& g, NodeRef t) { return g.FindChildIndex(t.Get()); })
        .Params({"t"})
        .Method("SetPadding", &G::SetPadding)
        .Params({"v"})
        .Method("SetPaddingX", &G::SetPaddingX)
        .Params({"v"})
        .Method("SetPaddingY", &G::SetPaddingY)
        .Params({"v"});
    using I = PVerHorItem;
    // The C++ method returns a raw pointer, which FromRaw wraps into a reference so that the
    // registry can hand it out. The size limits are plain fields; writing one does not call
    // RebuildParent.
    engine::ComponentClass<I>("PModule.PVerHorItem")
        .Base<engine::Component>()
        .Field("m_MaxWidth", &I::m_MaxWidth)
        .Field("m_MaxHeight", &I::m_MaxHeight)
        .Field("m_MinWidth", &I::m_MinWidth)
        .Field("m_MinHeight", &I::m_MinHeight)
        .Field("rect", &I::rect, false)
        .Field("group", &I::group, false)
        .Method("GetRectTrasnform", [](I& i) { return RectRef::FromRaw(i.GetRectTrasnform()); })
        .Method("RebuildParent", &I::RebuildParent);
}

void RegisterLinks() {
    using T = PTextLink;
    using TextRef = engine::Ref<engine::Text>;
    using RichRef = engine::Ref<engine::RichText>;
    // Each bind and unbind name has two entries, one for a node and one for the component itself,
    // and the argument type decides. Plain texts and rich texts have separate names, BindText and
    // BindTmp, but share the single Refresh.
    engine::ComponentClass<T>("PModule.PTextLink")
        .Base<engine::Component>()
        .Field("sourceText", &T::sourceText, false)
        .Field("sourceRichText", &T::sourceRichText, false)
        .Field("sourceKind", &T::sourceKind, false)
        .Field("texts1", &T::texts1, false)
        .Field("texts2", &T::texts2, false)
        .Method("BindText", [](T& l, NodeRef n) { return l.BindText(n.Get()); })
        .Params({"node"})
        .Method("BindText", [](T& l, TextRef t) { return l.BindText(t.Get()); })
        .Params({"text"})
        .Method("UnbindText", [](T& l, NodeRef n) { return l.UnbindText(n.Get()); })
        .Params({"node"})
        .Method("UnbindText", [](T& l, TextRef t) { return l.UnbindText(t.Get()); })
        .Params({"text"})
        .Method("BindTmp", [](T& l, NodeRef n) { return l.BindTmp(n.Get()); })
        .Params({"node"})
        .Method("BindTmp", [](T& l, RichRef t) { return l.BindTmp(t.Get()); })
        .Params({"text"})
        .Method("UnbindTmp", [](T& l, NodeRef n) { return l.UnbindTmp(n.Get()); })
        .Params({"node"})
        .Method("UnbindTmp", [](T& l, RichRef t) { return l.UnbindTmp(t.Get()); })
        .Params({"text"})
        .Method("Refresh", &T::Refresh);

    using L = PImageLink;
    using ImageRef = engine::Ref<engine::Image>;
    using RendererRef = engine::Ref<engine::SpriteRenderer>;
    // Images and sprite renderers are kept in separate lists with a refresh call each, so after a
    // change that concerns both, both calls are needed. Unbinding by node is UnbindImage, while
    // unbinding by image is bound as UnbindText, after the C++ method it calls.
    engine::ComponentClass<L>("PModule.PImageLink")
        .Base<engine::Component>()
        .Field("sourceImage", &L::sourceImage, false)
        .Field("sourceRect", &L::sourceRect, false)
        .Field("sourceRenderer", &L::sourceRenderer, false)
        .Field("sourceRendererRect", &L::sourceRendererRect, false)
        .Field("images", &L::images, false)
        .Field("renders", &L::renders, false)
        .Field("sizeType", &L::sizeType)
        .Method("BindImage", [](L& l, NodeRef n) { return l.BindImage(n.Get()); })
        .Params({"node"})
        .Method("BindImage", [](L& l, ImageRef i) { return l.BindImage(i.Get()); })
        .Params({"image"})
        .Method("UnbindImage", [](L& l, NodeRef n) { return l.UnbindImage(n.Get()); })
        .Params({"node"})
        .Method("UnbindText", [](L& l, ImageRef i) { return l.UnbindText(i.Get()); })
        .Params({"image"})
        .Method("BindSpriteRenderer", [](L& l, NodeRef n) { return l.BindSpriteRenderer(n.Get()); })
        .Params({"node"})
        .Method("BindSpriteRenderer", [](L& l, RendererRef r) { return l.BindSpriteRenderer(r.Get()); })
        .Params({"renderer"})
        .Method("UnbindSpriteRenderer", [](L& l, NodeRef n) { return l.UnbindSpriteRenderer(n.Get()); })
        .Params({"node"})
        .Method("UnbindSpriteRenderer", [](L& l, RendererRef r) { return l.UnbindSpriteRenderer(r.Get()); })
        .Params({"renderer"})
        .Method("RefreshImages", &L::RefreshImages)
        .Method("RefreshRenders", &L::RefreshRenders);
}

}  // namespace

void RegisterGroupLinkTypes() {
    static bool done = false;
    if (done) return;
    // Set first, so that repeated or nested calls do not register the classes again.
    done = true;
    RegisterGroup();
    RegisterLinks();
}

}  // namespace PModule
