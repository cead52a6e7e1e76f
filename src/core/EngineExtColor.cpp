/*
 * Tints the nodes that RecursivelyChildren visits from a root, and can put their former colours
 * back. ColorTarget picks one component per node and gives it a common way to read, write and
 * tint. With rollback on, each colour is noted before it is tinted, in a record stored on the
 * root's PNodeBdlBase, so the undo has to start from the same root. A tint made without rollback
 * leaves no note of what it replaced.
 */
#include <unordered_map>

#include "base/Bind.h"
#include "core/EngineExt.h"
#include "core/PNodeBdlBase.h"
#include "engine/anim/SkeletonColorTarget.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace PModule {

namespace {

using engine::Color;
using engine::Node;

// The colours a tint replaced, by instance id of the node, kept on the tinted tree's root.
class ColorRollbackRecord : public base::Object {
public:
    std::unordered_map<std::int32_t, Color> colors;
};

// The one colour of a node that tints change.
class ColorTarget {
public:
    // The first component found wins and the rest stay null. A node with both a Graphic and a
    // CanvasGroup is tinted through the Graphic, and its group alpha is left alone.
    explicit ColorTarget(Node* n) {
        if ((graphic_ = n->GetComponent<engine::Graphic>())) return;
        if ((group_ = n->GetComponent<engine::CanvasGroup>())) return;
        if ((sprite_ = n->GetComponent<engine::SpriteRenderer>())) return;
        if ((skeleton_ = n->GetComponent<engine::SkeletonColorTarget>())) return;
        mesh_ = n->GetComponent<engine::MeshRenderer>();
    }
    explicit operator bool() const { return graphic_ || group_ || sprite_ || skeleton_ || mesh_; }

    // A canvas group's colour is its alpha alone.
    Color Get() const {
        // Test the object as a bool before calling this or Set: with no component found, the last
        // branch would dereference a null mesh_.
        if (graphic_) return graphic_->GetColor();
        if (group_) return Color(0, 0, 0, group_->alpha);
        if (sprite_) return sprite_->color;
        if (skeleton_) return skeleton_->GetSkeletonColor();
        return mesh_->GetMaterial()->GetMainColor();
    }
    void Set(Color c) {
        if (graphic_)
            graphic_->SetColor(c);
        else if (group_)
            group_->alpha = c.a;
        else if (sprite_)
            sprite_->color = c;
        else if (skeleton_)
            skeleton_->SetSkeletonColor(c);
        else
            mesh_->GetMaterial()->SetMainColor(c);
    }
    void Tint(Color tint, bool multiply) {
        if (group_) {
            // With alpha 0.8 and a tint alpha of 0.5, multiplying gives 0.4 and replacing gives
            // 0.5; the tint's red, green and blue have no effect here.
            group_->alpha = multiply ? group_->alpha * tint.a : tint.a;
            return;
        }
        Set(multiply ? Get() * tint : tint);
    }

private:
    std::shared_ptr<engine::Graphic> graphic_;
    std::shared_ptr<engine::CanvasGroup> group_;
    std::shared_ptr<engine::SpriteRenderer> sprite_;
    std::shared_ptr<engine::SkeletonColorTarget> skeleton_;
    std::shared_ptr<engine::MeshRenderer> mesh_;
};

const std::string& Key() {
    return PNodeBdlBase::CustomDataKey::EngineExt_ColorRollback;
}

// Gives null when the root holds no record. Tinting and checking pass false for remove, and only
// the rollback passes true.
std::shared_ptr<ColorRollbackRecord> RecordOf(PNodeBdlBase& bundle, bool remove) {
    base::Value v;
    if (!bundle.TryGetCustomData(Key(), v, remove)) return nullptr;
    return v.As<ColorRollbackRecord>();
}

}  // namespace

void EngineExt::RecursivelyChildrenColor(Node* root, Color color, bool rollback, bool isMulti) {
    if (!Live(root)) return;
    if (!rollback) {
        RecursivelyChildren(root, [&](Node* n) {
            if (ColorTarget t(n); t) t.Tint(color, isMulti);
        });
        return;
    }
    auto bundle = root->GetComponent<PNodeBdlBase>();
    if (!bundle) bundle = root->AddComponent<PNodeBdlBase>();
    if (!bundle) return;
    auto record = RecordOf(*bundle, false);
    if (!record) record = std::make_shared<ColorRollbackRecord>();
    RecursivelyChildren(root, [&](Node* n) {
        ColorTarget t(n);
        if (!t) return;
        // Has to run before Tint, or the tinted colour would be saved. try_emplace keeps an
        // existing entry: a white node tinted red and then blue, both with rollback, still has
        // white on record, so one rollback undoes both.
        record->colors.try_emplace(n->GetObjectId(), t.Get());
        t.Tint(color, isMulti);
    });
    // When no visited node had anything to tint, nothing is stored, so a root without a record
    // still reports false from CheckRecursivelyChildrenColor.
    if (!record->colors.empty()) bundle->SetCustomData(Key(), base::Value(record), true);
}

void EngineExt::RecursivelyChildrenColorRollback(Node* root) {
    if (!Live(root)) return;
    auto bundle = root->GetComponent<PNodeBdlBase>();
    if (!bundle) return;
    auto record = RecordOf(*bundle, true);
    if (!record) return;
    RecursivelyChildren(root, [&](Node* n) {
        ColorTarget t(n);
        if (!t) return;
        auto it = record->colors.find(n->GetObjectId());
        // Nodes with no entry, such as ones added under the root after the tint, keep their
        // present colour.
        if (it != record->colors.end()) t.Set(it->second);
    });
}

bool EngineExt::CheckRecursivelyChildrenColor(Node* root) {
    if (!Live(root)) return false;
    auto bundle = root->GetComponent<PNodeBdlBase>();
    return bundle && RecordOf(*bundle, false) != nullptr;
}

void RegisterEngineExtColorTypes() {
    using NodeRef = engine::Ref<Node>;
    base::ClassBuilder<EngineExt>("PModule.EngineExt", base::TypeKind::Static)
        .Static("RecursivelyChildrenColor",
                [](NodeRef root, Color color, bool rollback, bool isMulti) {
                    EngineExt::RecursivelyChildrenColor(root.Get(), color, rollback, isMulti);
                })
        .Params({"root", "color", "rollback", "isMulti"})
        .Static("RecursivelyChildrenColorRollback",
                [](NodeRef root) { EngineExt::RecursivelyChildrenColorRollback(root.Get()); })
        .Params({"root"})
        .Static("CheckRecursivelyChildrenColor",
                [](NodeRef root) { return EngineExt::CheckRecursivelyChildrenColor(root.Get()); })
        .Params({"root"});
}

}  // namespace PModule
